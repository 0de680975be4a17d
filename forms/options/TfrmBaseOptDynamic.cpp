// The date rules of a periodic job: one entry for each date condition of the report, edited in
// the group of the periodic page, sent with the job and applied to the values of its first run.

#include <algorithm>

#include "DateRuleEntry.h"
#include "SelectPanelAccess.h"
#include "TBitCheckBox.h"
#include "TComboBox.h"
#include "TCustomEdit.h"
#include "TGroupBox.h"
#include "TKwSpinEdit.h"
#include "TPanel.h"
#include "TfrmBaseOpt.h"
#include "Text.h"

namespace {
// A rule number of an editor control: a whole integer clamped to its range, anything else 0.
int RuleNumber(const std::string& input, int low, int high) {
  // Trimmed text must parse as a whole integer, and a number is clamped to [low, high], so with
  // 0..99 the text "150" gives 99. Empty or non-numeric text, trailing characters such as "12a",
  // and values std::stol cannot hold (it throws) all give 0, which is returned without clamping.
  const std::string text = Trim(input);
  try {
    size_t used = 0;
    const long value = std::stol(text, &used);
    // std::stol stops at the first character it cannot use; a used count shorter than the text
    // rejects the whole input.
    if (used != text.size()) return 0;
    return static_cast<int>(std::clamp<long>(value, low, high));
  } catch (const std::exception&) {
    return 0;
  }
}

// True only for a whole integer other than zero: "7" and "-3" pass, while "0", "", "3x" and
// numbers too large for long give false.
bool IsNonZeroInteger(const std::string& input) {
  const std::string text = Trim(input);
  try {
    size_t used = 0;
    return std::stol(text, &used) != 0 && used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

// Splits a comma list, trims each piece and drops empty ones. Looping while start <= size also
// reads the piece after the last comma, with find's npos clamped to size. For "a, ,b," the pieces
// "a", " ", "b" and "" give {"a", "b"}; an empty list gives an empty vector.
std::vector<std::string> NamesOf(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t at = std::min(list.find(',', start), list.size());
    const std::string name = Trim(list.substr(start, at - start));
    if (!name.empty()) names.push_back(name);
    start = at + 1;
  }
  return names;
}
}  // namespace

// ---------------------------------------------------------------- building the entries

void TfrmBaseOpt::AddDynamicEntries(const Variant& captions) {
  // The condition list and DynamicEntries are rebuilt together, and each combo item is added with
  // exactly one entry, so item i names entry i; the editor and PreviewText both index them this
  // way.
  if (!cbocondition) return;
  cbocondition->GetItems()->Clear();
  DynamicEntries.Clear();
  // The editor controls are reset first, so a form with no date conditions keeps no values from an
  // earlier list.
  for (TBitCheckBox* box : {spChangeDate_B, spChangeDate_E, edChangeDate})
    if (box) box->SetChecked(false);
  for (TKwSpinEdit* spin : {seDay_B1, seDay_B2, seDay_E1, seDay_E2, seDay1, seDay2})
    if (spin) spin->SetText("0");
  // Day-date fields are listed before year-month fields, which fixes the item order.
  AddDateFieldEntries(DateFields, false, captions);
  AddDateFieldEntries(YearMonthFields, true, captions);
  const bool any = cbocondition->GetItems()->Count() > 0;
  // With no conditions the editor group is disabled and nothing is selected or loaded.
  if (gbDynamicFields) gbDynamicFields->SetEnabled(any);
  if (!any) return;
  cbocondition->SetItemIndex(0);
  LoadDynamicEntry();
}

// A name turns into entries in one of two ways. A select panel gives one range entry captioned by
// the control. An edit gives one single-date entry for each descriptor whose second element is
// that name, so two matching descriptors give two entries. Names whose component is neither are
// skipped.
void TfrmBaseOpt::AddDateFieldEntries(const std::string& list, bool yearMonth, const Variant& captions) {
  const int concreteCount = OptionCount - BaseOptionCount;
  for (const std::string& name : NamesOf(list)) {
    TComponent* component = FindComponent(name);
    if (SelectPanelAccess::IsSelectPanel(component)) {
      cbocondition->GetItems()->Add(static_cast<TControl*>(component)->GetCaption());
      TDateRuleEntry entry = NewDateRuleEntry(name, true, yearMonth);
      // A year-month condition starts with its begin side counted in months.
      if (yearMonth) entry.Begin.Unit = TDateRuleUnit::Month;
      DynamicEntries.Add(EncodeDateRuleEntry(entry));
      continue;
    }
    if (!dynamic_cast<TCustomEdit*>(component)) continue;
    for (int j = 1; j <= concreteCount && j <= captions.HighBound(); ++j) {
      const Variant& descriptor = captions[j];
      // A descriptor must be an array of at least two elements: the caption at its low bound and
      // the component name after it. Null slots left by PreparePeriodPage fail IsArray and are
      // skipped.
      if (!descriptor.IsArray() || descriptor.HighBound() < descriptor.LowBound() + 1) continue;
      if (VarToStr(descriptor[descriptor.LowBound() + 1]) != name) continue;
      cbocondition->GetItems()->Add(VarToStr(descriptor[descriptor.LowBound()]));
      TDateRuleEntry entry = NewDateRuleEntry(name, false, yearMonth);
      if (yearMonth) entry.Begin.Unit = TDateRuleUnit::Month;
      DynamicEntries.Add(EncodeDateRuleEntry(entry));
    }
  }
}

// Decodes the entries in list order, so index i still matches combo item i. A decoding exception
// is not caught here and reaches the caller.
std::vector<TDateRuleEntry> TfrmBaseOpt::DynamicRuleEntries() const {
  std::vector<TDateRuleEntry> entries;
  for (int i = 0; i < DynamicEntries.Count(); ++i) entries.push_back(DecodeDateRuleEntry(DynamicEntries[i]));
  return entries;
}

// ---------------------------------------------------------------- the editor

bool TfrmBaseOpt::SelectedIsYearMonth() const {
  // False when nothing is selected, the index has no entry, or the entry fails to decode.
  const int index = cbocondition ? cbocondition->GetItemIndex() : -1;
  if (index < 0 || index >= DynamicEntries.Count()) return false;
  try {
    return DecodeDateRuleEntry(DynamicEntries[index]).YearMonth;
  } catch (const std::exception&) {
    return false;
  }
}

void TfrmBaseOpt::ShowEditorPanel(bool range) {
  if (pnSp) pnSp->SetVisible(range);
  if (pnEdit) pnEdit->SetVisible(!range);
}

void TfrmBaseOpt::cboconditionChange(TObject*) { LoadDynamicEntry(); }

void TfrmBaseOpt::LoadDynamicEntry() {
  // Cleared first: ApplyModeRule and the count change handlers store only while DynamicEditing is
  // set, so filling the controls below cannot write a half-loaded side back.
  DynamicEditing = false;
  const int index = cbocondition ? cbocondition->GetItemIndex() : -1;
  if (index < 0 || index >= DynamicEntries.Count()) return;
  try {
    const TDateRuleEntry entry = DecodeDateRuleEntry(DynamicEntries[index]);
    ShowEditorPanel(entry.IsRange);
    if (entry.IsRange) {
      LoadRuleSide(entry.Begin, spChangeDate_B, seDay_B1, cboDay_B1, cboDay_B2, seDay_B2);
      LoadRuleSide(entry.End, spChangeDate_E, seDay_E1, cboDay_E1, cboDay_E2, seDay_E2);
    } else {
      LoadRuleSide(entry.Begin, edChangeDate, seDay1, cboDay1, cboDay2, seDay2);
    }
    // Writing back at once reduces the entry to what the controls hold (clamped numbers, a forced
    // month unit), clears its Position and refreshes the preview.
    StoreDynamicEntry();
  } catch (const std::exception& error) {
    LogError(error.what());
  }
}

void TfrmBaseOpt::LoadRuleSide(const TDateRule& rule, TBitCheckBox* box, TKwSpinEdit* count, TComboBox* unit,
                               TComboBox* mode, TKwSpinEdit* days) {
  if (!box || !count || !unit || !mode || !days) return;
  box->SetChecked(rule.Follows);
  count->SetText(std::to_string(rule.Count));
  // The combo indexes are the enum values. ReadRuleSide reads unit index 1 as Month, and mode
  // indexes 1 and 2 as FirstDay and LastDay.
  unit->SetItemIndex(static_cast<int>(rule.Unit));
  mode->SetItemIndex(static_cast<int>(rule.Mode));
  days->SetText(std::to_string(rule.Days));
  // With byClick false this only sets which controls are enabled for the loaded state, without
  // storing.
  ApplyCheckRule(box, false);
}

TDateRule TfrmBaseOpt::ReadRuleSide(TBitCheckBox* box, TKwSpinEdit* count, TComboBox* unit, TComboBox* mode,
                                    TKwSpinEdit* days) const {
  TDateRule rule;
  if (!box || !count || !unit || !mode || !days) return rule;
  rule.Follows = box->GetChecked();
  rule.Count = RuleNumber(count->GetText(), TDateRule::MinCount, TDateRule::MaxCount);
  // Any other unit index, including -1 for no selection, reads as Week. Any mode index other than
  // 1 or 2 reads as PlusMinus.
  rule.Unit = unit->GetItemIndex() == 1 ? TDateRuleUnit::Month : TDateRuleUnit::Week;
  const int modeIndex = mode->GetItemIndex();
  rule.Mode = modeIndex == 1 ? TDateRuleMode::FirstDay : modeIndex == 2 ? TDateRuleMode::LastDay
                                                                         : TDateRuleMode::PlusMinus;
  rule.Days = RuleNumber(days->GetText(), TDateRule::MinDays, TDateRule::MaxDays);
  return rule;
}

void TfrmBaseOpt::StoreDynamicEntry() {
  const int index = cbocondition ? cbocondition->GetItemIndex() : -1;
  if (index < 0 || index >= DynamicEntries.Count()) return;
  try {
    // Decoding the stored entry keeps its Name, IsRange and YearMonth; only the edited sides are
    // replaced.
    TDateRuleEntry entry = DecodeDateRuleEntry(DynamicEntries[index]);
    if (entry.IsRange) {
      entry.Begin = ReadRuleSide(spChangeDate_B, seDay_B1, cboDay_B1, cboDay_B2, seDay_B2);
      entry.End = ReadRuleSide(spChangeDate_E, seDay_E1, cboDay_E1, cboDay_E2, seDay_E2);
    } else {
      entry.Begin = ReadRuleSide(edChangeDate, seDay1, cboDay1, cboDay2, seDay2);
    }
    // AddPeriodicParts passes the entries through WithOptionPositions with Request[1] before they
    // are sent.
    entry.Position = 0;
    DynamicEntries.Put(index, EncodeDateRuleEntry(entry));
    ShowEditorPanel(entry.IsRange);
  } catch (const std::exception& error) {
    LogError(error.what());
  }
  RefreshPreview();
}

// The controls of a side follow its check box: all of them for a day date, only the count for a
// year-month condition (whose rule is a number of months). The days apply to plus/minus only.
void TfrmBaseOpt::ApplyCheckRule(TBitCheckBox* box, bool byClick) {
  // Maps the box to its side: edChangeDate is the single date, spChangeDate_E the end side, and
  // any other box the begin side.
  const bool endSide = box == spChangeDate_E;
  TKwSpinEdit* count = box == edChangeDate ? seDay1 : endSide ? seDay_E1 : seDay_B1;
  TComboBox* unit = box == edChangeDate ? cboDay1 : endSide ? cboDay_E1 : cboDay_B1;
  TComboBox* mode = box == edChangeDate ? cboDay2 : endSide ? cboDay_E2 : cboDay_B2;
  if (!box || !count || !unit || !mode) return;
  const bool ticked = box->GetChecked();
  const bool yearMonth = SelectedIsYearMonth();
  count->SetEnabled(ticked);
  unit->SetEnabled(ticked && !yearMonth);
  mode->SetEnabled(ticked && !yearMonth);
  // For a year-month condition the end side's unit is forced to Month (index 1) while its unit
  // combo is disabled.
  if (yearMonth && endSide) unit->SetItemIndex(1);
  // The days field follows the new state too. A click then stores the entry; a load does not.
  ApplyModeRule(mode);
  if (byClick) StoreDynamicEntry();
}

void TfrmBaseOpt::ApplyModeRule(TComboBox* mode) {
  TBitCheckBox* box = mode == cboDay2 ? edChangeDate : mode == cboDay_E2 ? spChangeDate_E : spChangeDate_B;
  TKwSpinEdit* days = mode == cboDay2 ? seDay2 : mode == cboDay_E2 ? seDay_E2 : seDay_B2;
  if (!box || !days || !mode) return;
  // The days are editable only for a ticked day-date side in plus/minus mode (index 0).
  days->SetEnabled(box->GetChecked() && !SelectedIsYearMonth() && mode->GetItemIndex() == 0);
  // DynamicEditing is set on entering seDay1 or seDay_B1, and it is cleared by LoadDynamicEntry
  // and PreparePeriodPage.
  if (DynamicEditing) StoreDynamicEntry();
}

void TfrmBaseOpt::spChangeDate_BClick(TObject*) { ApplyCheckRule(spChangeDate_B, true); }

void TfrmBaseOpt::spChangeDate_EClick(TObject*) { ApplyCheckRule(spChangeDate_E, true); }

void TfrmBaseOpt::edChangeDateClick(TObject*) { ApplyCheckRule(edChangeDate, true); }

void TfrmBaseOpt::cboDay2Change(TObject*) { ApplyModeRule(cboDay2); }

void TfrmBaseOpt::cboDay_B2Change(TObject*) { ApplyModeRule(cboDay_B2); }

void TfrmBaseOpt::cboDay_E2Change(TObject*) { ApplyModeRule(cboDay_E2); }

void TfrmBaseOpt::seDay1Change(TObject*) {
  // Only edits made after entering the field are stored, because the flag is off while an entry
  // loads.
  if (DynamicEditing) StoreDynamicEntry();
}

void TfrmBaseOpt::seDay_B1Change(TObject*) {
  if (DynamicEditing) StoreDynamicEntry();
}

void TfrmBaseOpt::seDay1Enter(TObject*) { DynamicEditing = true; }

void TfrmBaseOpt::seDay_B1Enter(TObject*) { DynamicEditing = true; }

void TfrmBaseOpt::seDay_B1Exit(TObject* sender) {
  auto* edit = dynamic_cast<TControl*>(sender);
  // Text that is not a non-zero whole integer becomes "0": "abc" and "" are reset, while "0" and
  // "5" are kept.
  if (edit && !IsNonZeroInteger(edit->GetText()) && edit->GetText() != "0") edit->SetText("0");
}
