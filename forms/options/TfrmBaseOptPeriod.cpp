// The periodic page: the toggle, the cycle style and range, the checks of its fields, the schedule
// of a periodic job and its first run, the mirroring of the first run into the generation-time
// group, and the preview of the coming runs.

#include <cmath>

#include "DateRuleEntry.h"
#include "DateText.h"
#include "DateTime.h"
#include "Format.h"
#include "PeriodFieldCheck.h"
#include "TBitBtn.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TKwRadioButton.h"
#include "TKwSpinEdit.h"
#include "TLabel.h"
#include "TMaskEdit.h"
#include "TMemo.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TSpeedButton.h"
#include "TTabSheet.h"
#include "TfrmBaseOpt.h"
#include "Text.h"

namespace {
// Positions of the day, week and month panels; the hourly panel goes at HourPanelLeft and
// HourPanelTop.
constexpr int StylePanelLeft = 110, StylePanelTop = 13;
constexpr int HourPanelLeft = 103, HourPanelTop = 70;
// Now() counts in days (its floor is a date), so one second is 1/86400 of a day.
constexpr double OneSecond = 1.0 / 86400;

bool Checked(const TKwRadioButton* radio) { return radio && radio->GetChecked(); }

// Leaves an already checked button as it is; a caller that needs the button's handler to run calls
// it directly.
void Select(TKwRadioButton* radio) {
  if (radio && !radio->GetChecked()) radio->SetChecked(true);
}

void SetTextIfChanged(TControl* control, const std::string& text) {
  if (control && control->GetText() != text) control->SetText(text);
}

// "%.2d" pads to at least two digits: 7 gives "07" and 12 stays "12".
std::string TwoDigits(int value) { return Format("%.2d", {Variant(value)}); }
}  // namespace

// ---------------------------------------------------------------- the toggle

void TfrmBaseOpt::btnPeriodClick(TObject*) {
  // On the first periodic turn, the required fields are taken from RequiredSpec and the style
  // panels are placed. The generation-time group is then disabled while MirrorPeriodIntoTime fills
  // it from the schedule.
  try {
    if (pnEdit) pnEdit->SetVisible(false);
    if (btnOk && Showing() && btnOk->CanFocus()) btnOk->SetFocus();
    const bool periodic = IsPeriodic();
    if (tsPeriodOption) tsPeriodOption->SetTabVisible(periodic);
    if (periodic) {
      if (PeriodPageUnprepared) {
        FormRequiredFields = RequiredSpec;
        for (TPanel* panel : {pnDay, pnWeek, pnMonth})
          if (panel) panel->SetBounds(StylePanelLeft, StylePanelTop, panel->GetWidth(), panel->GetHeight());
      }
      PreparePeriodPage();
      if (pgOption && tsPeriodOption) pgOption->SetActivePage(tsPeriodOption);
      if (grpGenTime) grpGenTime->SetEnabled(false);
      // Select does nothing to a checked button, so an already checked rdoExceptTime gets its
      // handler called directly.
      if (Checked(rdoExceptTime))
        rdoExceptTimeClick(rdoExceptTime);
      else
        Select(rdoExceptTime);
      if (edDate && meStartDate) {
        // The generation date starts out as the period's start date.
        CheckDateField(edDate, true);
        edDate->SetText(meStartDate->GetText());
      }
      UpdateOptionRequired(false);
    } else {
      // Leaving periodic mode returns to the first page and re-enables the generation-time group.
      // It also makes rdoQueue current and calls its handler, whether or not Select changed the
      // button.
      if (pgOption && pgOption->PageCount() > 0) pgOption->SetActivePageIndex(0);
      if (grpGenTime) grpGenTime->SetEnabled(true);
      Select(rdoQueue);
      rdoQueueClick(rdoQueue);
    }
  } catch (const std::exception& error) {
    LogError(error.what());
  }
  // Runs even after an exception, so the preview matches whatever state was reached.
  RefreshPreview();
}

// ---------------------------------------------------------------- preparing the page

void TfrmBaseOpt::PreparePeriodPage() {
  // FPreparingPage makes IsBusy true, so the change handlers and RefreshPreview ignore the values
  // written below.
  DynamicEditing = false;
  FPreparingPage = true;
  try {
    // Slots 1..max(OptionCount, 1) start as null. Any slot PackOptionCaptions leaves null fails
    // IsArray in AddDateFieldEntries and gives no entry.
    Variant captions = Variant::Array(1, std::max(OptionCount, 1));
    for (int i = 1; i <= captions.HighBound(); ++i) captions[i] = Variant::Null();
    PackOptionCaptions(captions, OptionCount - BaseOptionCount);
    // Only the first preparation sets the list and spin defaults and builds the entries. Later
    // ones keep the user's choices, reload the selected entry and reapply the checked cycle style.
    if (PeriodPageUnprepared) {
      for (TComboBox* list : {cboDayofWeek, cbo1Month_M2, cbo2Month_M2, cboDay_B1, cboDay_B2, cboDay_E1, cboDay_E2,
                              cboDay1, cboDay2})
        if (list) list->SetItemIndex(0);
      for (TKwSpinEdit* spin : {meDay, meWeek, meMonth_M1, meMonth_D, meMonth_M2})
        if (spin) spin->SetText("1");
      AddDynamicEntries(captions);
    }
    if (meStartDate) {
      CheckDateField(meStartDate, true);
      // The start date is reset to today on every preparation; floor drops the time of day.
      meStartDate->SetText(DateToDisplayStr(GetDateFormatType(), GetDateSeparator(), std::floor(Now())));
    }
    if (meEndDate) CheckDateField(meEndDate, true);
    // These are the daily style's required fields; ReapplyCycleStyle replaces them on later
    // preparations.
    PeriodRequiredFields = "meDay,meStartDate";
    if (!PeriodPageUnprepared) {
      LoadDynamicEntry();
      ReapplyCycleStyle();
    }
    // Cleared only after everything above succeeded. After an exception, the next call prepares
    // the page as if for the first time.
    PeriodPageUnprepared = false;
  } catch (const std::exception& error) {
    LogError(error.what());
  }
  FPreparingPage = false;
  // Runs after FPreparingPage is cleared, so the load can refresh the preview. It selects the
  // first condition when conditions exist but none is selected.
  if (cbocondition && cbocondition->GetItems()->Count() > 0 && cbocondition->GetItemIndex() < 0) {
    cbocondition->SetItemIndex(0);
    LoadDynamicEntry();
  }
}

void TfrmBaseOpt::ReapplyCycleStyle() {
  // The checks run in order: week, then hour, then anything other than month falls back to daily.
  // Month reapplies its panel and then the checked month sub-option.
  if (Checked(rdoEveryWeek)) return rdoEveryWeekClick(rdoEveryWeek);
  if (Checked(rbEveryHour)) return rbEveryHourClick(rbEveryHour);
  if (!Checked(rdoEveryMonth)) return rdoEverydayClick(rdoEveryday);
  rdoEveryMonthClick(rdoEveryMonth);
  if (Checked(rdomonth_2))
    rdomonth_2Click(rdomonth_2);
  else
    rdomonth_1Click(rdomonth_1);
}

void TfrmBaseOpt::tsPeriodOptionShow(TObject*) {
  // Grows the form to at least 538 by 424 for the period tab; a larger form keeps its size.
  if (GetHeight() < 424) SetHeight(424);
  if (GetWidth() < 538) SetWidth(538);
}

// ---------------------------------------------------------------- cycle style and range

void TfrmBaseOpt::SelectCycleStyle(TPanel* shown, int left, int top, const std::string& required) {
  // Moves and shows only the chosen panel and hides the other three, so a null panel hides all
  // four. The style's required fields replace the previous ones.
  for (TPanel* panel : {pnDay, pnWeek, pnMonth, pnEveryHour}) {
    if (!panel) continue;
    if (panel == shown) panel->SetBounds(left, top, panel->GetWidth(), panel->GetHeight());
    panel->SetVisible(panel == shown);
  }
  PeriodRequiredFields = required;
  UpdateOptionRequired(true);
  RefreshPreview();
}

void TfrmBaseOpt::rdoEverydayClick(TObject*) {
  SelectCycleStyle(pnDay, StylePanelLeft, StylePanelTop, "meDay,meStartDate");
}

void TfrmBaseOpt::rdoEveryWeekClick(TObject*) {
  SelectCycleStyle(pnWeek, StylePanelLeft, StylePanelTop, "meWeek,meStartDate");
}

void TfrmBaseOpt::rdoEveryMonthClick(TObject*) {
  // The month style's required fields depend on its sub-option: by weekday needs meMonth_M2, by
  // date needs meMonth_M1 and meMonth_D.
  SelectCycleStyle(pnMonth, StylePanelLeft, StylePanelTop,
                   Checked(rdomonth_2) ? "meMonth_M2,meStartDate" : "meMonth_M1,meMonth_D,meStartDate");
}

void TfrmBaseOpt::rbEveryHourClick(TObject*) {
  SelectCycleStyle(pnEveryHour, HourPanelLeft, HourPanelTop, "edEveryHour,meStartDate");
}

void TfrmBaseOpt::rdomonth_1Click(TObject*) {
  PeriodRequiredFields = "meMonth_M1,meMonth_D,meStartDate";
  UpdateOptionRequired(true);
  RefreshPreview();
}

void TfrmBaseOpt::rdomonth_2Click(TObject*) {
  PeriodRequiredFields = "meMonth_M2,meStartDate";
  UpdateOptionRequired(true);
  RefreshPreview();
}

void TfrmBaseOpt::SelectCycleRange(const std::string& required) {
  // The three range buttons add no extra field, the count field, or the end date.
  RangeRequiredFields = required;
  UpdateOptionRequired(true);
  RefreshPreview();
}

void TfrmBaseOpt::rbCycleRang_1Click(TObject*) { SelectCycleRange(""); }

void TfrmBaseOpt::rbCycleRang_2Click(TObject*) { SelectCycleRange("meCycleRang_2"); }

void TfrmBaseOpt::rbCycleRang_3Click(TObject*) { SelectCycleRange("meEndDate"); }

bool TfrmBaseOpt::IsBusy() const { return FPreparingPage || InState(csLoading) || InState(csDestroying); }

void TfrmBaseOpt::meCycleRang_2Change(TObject*) {
  // Ignored while busy, so values written during preparation or loading leave the range choice
  // alone. Otherwise typing a count selects rbCycleRang_2.
  if (IsBusy()) return;
  Select(rbCycleRang_2);
  RefreshPreview();
}

void TfrmBaseOpt::meEndDateChange(TObject*) {
  if (IsBusy()) return;
  Select(rbCycleRang_3);
  RefreshPreview();
}

void TfrmBaseOpt::PeriodFieldChange(TObject*) {
  if (IsBusy()) return;
  RefreshPreview();
}

// ---------------------------------------------------------------- field checks

void TfrmBaseOpt::meDayExit(TObject* sender) {
  // Each Correct* helper returns corrected text, which SetTextIfChanged writes only when it
  // differs.
  if (auto* edit = dynamic_cast<TControl*>(sender)) SetTextIfChanged(edit, CorrectCountText(edit->GetText()));
}

void TfrmBaseOpt::meMonth_DExit(TObject* sender) {
  if (auto* edit = dynamic_cast<TControl*>(sender)) SetTextIfChanged(edit, CorrectMonthDayText(edit->GetText()));
}

void TfrmBaseOpt::sePeriodHourExit(TObject* sender) {
  if (auto* edit = dynamic_cast<TControl*>(sender)) SetTextIfChanged(edit, CorrectTimeText(edit->GetText()));
}

void TfrmBaseOpt::edEveryHourKeyPress(TObject*, char32_t& key) {
  const std::string text = edEveryHour ? edEveryHour->GetText() : std::string();
  // Keys from 0x80 up are rejected before the narrowing cast to char. Other keys are judged
  // against the current text by AcceptHourIntervalKey, and a rejected key is zeroed.
  if (key >= 0x80 || !AcceptHourIntervalKey(text, static_cast<char>(key))) key = 0;
}

void TfrmBaseOpt::edEveryHourExit(TObject*) {
  if (edEveryHour) SetTextIfChanged(edEveryHour, CorrectHourIntervalText(edEveryHour->GetText()));
}

void TfrmBaseOpt::meEndDateExit(TObject*) {
  // Cleared first, so a valid date or a missing control leaves it false. btnInsertClick saves no
  // scheme while it is true.
  ValidationFailed = false;
  if (!meStartDate || !meEndDate || !rbCycleRang_3) return;
  const std::string message =
      CheckEndDate(rbCycleRang_3->GetChecked(), ToStorageDate(meStartDate->GetText()),
                   ToStorageDate(meEndDate->GetText()), rbCycleRang_3->GetCaption(),
                   lblPeriod11 ? lblPeriod11->GetCaption() : std::string());
  if (message.empty()) return;
  ShowMessageCode(message);
  if (Showing() && meEndDate->CanFocus()) meEndDate->SetFocus();
  // Set last: entering the date field again clears the flag.
  ValidationFailed = true;
}

// ---------------------------------------------------------------- the schedule

TPeriodSpec TfrmBaseOpt::PageSpec() {
  TPeriodSpec spec;
  auto index = [](const TComboBox* list) { return list ? list->GetItemIndex() : -1; };
  // The style follows the checked button: hour, week or month, and daily when none of those is
  // checked.
  if (Checked(rbEveryHour)) {
    spec.Style = TCycleStyle::Hours;
    spec.Hours = HourIntervalFromText(Trim(edEveryHour ? edEveryHour->GetText() : std::string()));
  } else if (Checked(rdoEveryWeek)) {
    spec.Style = TCycleStyle::Weeks;
    spec.Every = meWeek->GetValue();
    spec.Weekday = index(cboDayofWeek);
  } else if (Checked(rdoEveryMonth)) {
    spec.Style = TCycleStyle::Months;
    spec.ByWeekday = Checked(rdomonth_2);
    // Every takes the count of the checked month variant. MonthDay, Ordinal and Weekday are filled
    // whichever variant is checked.
    spec.Every = spec.ByWeekday ? meMonth_M2->GetValue() : meMonth_M1->GetValue();
    spec.MonthDay = meMonth_D->GetValue();
    spec.Ordinal = index(cbo1Month_M2);
    spec.Weekday = index(cbo2Month_M2);
  } else {
    spec.Style = TCycleStyle::Days;
    spec.Every = meDay->GetValue();
  }
  // In these files, every caller of PageSpec or PageSchedule catches the exceptions they raise.
  CheckPeriodSpec(spec);
  return spec;
}

TPeriodSchedule TfrmBaseOpt::PageSchedule() {
  TPeriodSchedule schedule;
  // A missing hour or minute control gives 0.
  schedule.Hour = sePeriodHour ? sePeriodHour->GetValue() : 0;
  schedule.Minute = sePeriodMin ? sePeriodMin->GetValue() : 0;
  schedule.Spec = PageSpec();
  TCycleRange& range = schedule.Range;
  range.Start = meStartDate ? ToStorageDate(meStartDate->GetText()) : std::string();
  // When neither the count nor the end-date range is checked, End keeps its default.
  if (Checked(rbCycleRang_2)) {
    range.End = TCycleEnd::AfterCount;
    range.Count = meCycleRang_2 ? meCycleRang_2->GetValue() : 1;
  } else if (Checked(rbCycleRang_3)) {
    range.End = TCycleEnd::OnDate;
    range.EndDate = meEndDate ? ToStorageDate(meEndDate->GetText()) : std::string();
  }
  CheckSchedule(schedule);
  return schedule;
}

void TfrmBaseOpt::BuildPeriodSpec() {
  // A field the page cannot give yet (an hourly interval being typed) leaves PeriodSpec unset;
  // the submission checks the whole schedule again.
  try {
    PeriodSpec = EncodePeriodSpec(PageSpec());
  } catch (const std::exception&) {
    PeriodSpec = Variant();
  }
}

std::string TfrmBaseOpt::PageFirstRunDate() {
  try {
    // Any exception gives an empty date.
    return ::FirstRunDate(meStartDate ? ToStorageDate(meStartDate->GetText()) : std::string(), PageSpec());
  } catch (const std::exception&) {
    return {};
  }
}

bool TfrmBaseOpt::AddPeriodicParts() {
  // The end-date check of meEndDateExit runs again here, so an end date the user never left still
  // stops the job.
  if (meStartDate && meEndDate && rbCycleRang_3) {
    const std::string message =
        CheckEndDate(rbCycleRang_3->GetChecked(), ToStorageDate(meStartDate->GetText()),
                     ToStorageDate(meEndDate->GetText()), rbCycleRang_3->GetCaption(),
                     lblPeriod11 ? lblPeriod11->GetCaption() : std::string());
    if (!message.empty()) {
      ShowMessageCode(message);
      return false;
    }
  }
  Variant schedule;
  try {
    schedule = EncodeSchedule(PageSchedule());
  } catch (const std::exception& error) {
    RefuseWith("sBadSchedule", "周期性设置无效, 作业没有提交: ", error.what());
    return false;
  }
  try {
    // Entries get their positions from Request[1], and their rules are applied to Request[2] for
    // the run day. Request then becomes five elements: Request[0], Request[1], the changed values,
    // the encoded schedule and the encoded entries.
    const std::vector<TDateRuleEntry> entries = WithOptionPositions(DynamicRuleEntries(), Request[1]);
    // The hourly style has no first run date: its first run is on the day the job starts.
    const std::string runDay = FirstRunDate.empty() ? DateToYMDStr(Request[0][11].ToDate()) : FirstRunDate;
    Variant values = ApplyDynamicDates(Request[2], entries, runDay);
    Request = Variant::ArrayOf({Request[0], Request[1], values, schedule, EncodeDynamicDates(entries)});
    return true;
  } catch (const std::exception& error) {
    RefuseWith("sBadDateRule", "变动日期无法算出第一次运行的条件, 作业没有提交: ", error.what());
    return false;
  }
}

// ---------------------------------------------------------------- mirroring and preview

void TfrmBaseOpt::pgOptionChange(TObject* sender) {
  TfrmBaseGene::pgOptionChange(sender);
  // The base handling runs first; in periodic mode the generation-time fields are then refilled
  // from the schedule.
  if (IsPeriodic()) MirrorPeriodIntoTime();
}

void TfrmBaseOpt::MirrorPeriodIntoTime() {
  // PeriodSpec and the first run date are worked out before the control checks, so PeriodSpec is
  // refreshed even when the time fields are missing.
  BuildPeriodSpec();
  const std::string firstRun = PageFirstRunDate();
  if (!edDate || !edHour || !edMin) return;
  CheckDateField(edDate, true);
  // Hourly schedules use the current date, hour and minute. The others use the first run date and
  // the schedule's hour and minute.
  if (Checked(rbEveryHour)) {
    const DateTimeParts now = DecodeDateTime(Now());
    edDate->SetText(DateToDisplayStr(GetDateFormatType(), GetDateSeparator(), std::floor(Now())));
    edHour->SetText(TwoDigits(now.Hour));
    edMin->SetText(TwoDigits(now.Minute));
    return;
  }
  edDate->SetText(DisplayDate(firstRun));
  if (sePeriodHour) edHour->SetText(TwoDigits(sePeriodHour->GetValue()));
  if (sePeriodMin) edMin->SetText(TwoDigits(sePeriodMin->GetValue()));
}

std::string TfrmBaseOpt::DisplayDate(const std::string& ymd) {
  // A six-character yyyymm value gets day 01 appended so that it converts to a date and shows as a
  // year-month. Anything else is read as a full yyyymmdd date.
  if (ymd.size() == 6)
    return YearMonthToDisplayStr(GetDateFormatType(), GetDateSeparator(), YMDStrToDate(ymd + "01"));
  return DateToDisplayStr(GetDateFormatType(), GetDateSeparator(), YMDStrToDate(ymd));
}

void TfrmBaseOpt::RefreshPreview() {
  // Does nothing while busy, so no preview is computed during page preparation or form loading.
  if (!lblPreview || IsBusy()) return;
  lblPreview->SetCaption(PreviewText());
}

std::string TfrmBaseOpt::PreviewText() {
  const std::string lineBreak = "\r\n";
  std::string text = FormText("TfrmBaseOpt", "sPreviewRuns", "下次运行:") + lineBreak;
  std::vector<double> runs;
  try {
    const double now = Now();
    // An exception from the schedule replaces the run list with the invalid-settings text and its
    // message.
    runs = NextRunMoments(PageSchedule(), now, now - OneSecond, PreviewRuns);
  } catch (const std::exception& error) {
    return text + FormText("TfrmBaseOpt", "sPreviewInvalid", "周期性设置无效: ") + error.what();
  }
  if (runs.empty()) return text + FormText("TfrmBaseOpt", "sPreviewNoRun", "不再运行");
  for (double run : runs) {
    const DateTimeParts parts = DecodeDateTime(run);
    text += DisplayDate(DateToYMDStr(run)) + " " + TwoDigits(parts.Hour) + ":" + TwoDigits(parts.Minute) + lineBreak;
  }
  // Date rules are previewed against the first listed run. Year-month conditions use its first six
  // characters (yyyymm), and day conditions use the whole date.
  const std::string runDay = DateToYMDStr(runs.front());
  std::string rules;
  const std::vector<TDateRuleEntry> entries = DynamicRuleEntries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const TDateRuleEntry& entry = entries[i];
    // Entries with no following side are left out of the preview.
    if (!entry.Begin.Follows && !(entry.IsRange && entry.End.Follows)) continue;
    const std::string base = entry.YearMonth ? runDay.substr(0, 6) : runDay;
    // The caption is the combo item with the same index, since AddDynamicEntries adds them in
    // pairs. The entry name is used when the combo has fewer items.
    const std::string caption = cbocondition && static_cast<int>(i) < cbocondition->GetItems()->Count()
                                    ? cbocondition->GetItems()->Strings(static_cast<int>(i))
                                    : entry.Name;
    auto side = [&](const TDateRule& rule) {
      if (!rule.Follows) return FormText("TfrmBaseOpt", "sPreviewKept", "(不变)");
      return DisplayDate(ApplyDateRule(rule, base));
    };
    // A rule that fails is reported on its own line, and the remaining entries are still listed.
    try {
      rules += caption + ": " + side(entry.Begin) + (entry.IsRange ? " ~ " + side(entry.End) : std::string()) +
               lineBreak;
    } catch (const std::exception& error) {
      rules += caption + ": " + FormText("TfrmBaseOpt", "sPreviewBadRule", "日期超出范围 ") + error.what() + lineBreak;
    }
  }
  if (rules.empty()) return text;
  return text + FormText("TfrmBaseOpt", "sPreviewRules", "第一次运行的日期条件:") + lineBreak + rules;
}
