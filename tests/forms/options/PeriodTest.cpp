// The periodic page: the schedule and date rules a periodic job carries, its first run, the
// checks of the page's fields, the mirroring into the generation-time group and the preview.

#include <cmath>
#include <functional>

#include "DateRuleEntry.h"
#include "OptFixture.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "Text.h"

namespace {

// A one-character marker that begins each packed date range.
const std::string Range(1, '\x04');

// Builds the value expected for a date-range condition: the marker, then the from and to dates in
// storage form.
Variant DateRange(const std::string& from, const std::string& to) {
  return Variant::ArrayOf({Variant(Range), Variant(from), Variant(to)});
}

class PeriodTest : public OptFixture {
 protected:
  // Each test starts on the periodic page with all conditions filled, a start date of 2030/01/10
  // (a Thursday) and the run time 07:05.
  void SetUp() override {
    OptFixture::SetUp();
    FillConditions();
    PressPeriodic();
    Form->meStartDate->SetText("2030/01/10");
    Form->sePeriodHour->SetText("7");
    Form->sePeriodMin->SetText("5");
  }

  // The box is clicked only when unticked, since a click toggles it. The count's enter handler is
  // called before the values are typed, and StoreDynamicEntry after all four are set.
  void SetRule(TBitCheckBox* box, TKwSpinEdit* count, TComboBox* unit, TComboBox* mode, TKwSpinEdit* days,
               int countValue, int unitIndex, int modeIndex, int daysValue) {
    if (!box->GetChecked()) box->Click();
    Form->seDay_B1Enter(count);
    count->SetText(std::to_string(countValue));
    unit->SetItemIndex(unitIndex);
    mode->SetItemIndex(modeIndex);
    days->SetText(std::to_string(daysValue));
    Form->StoreDynamicEntry();
  }

  std::string Preview() { return FUi.ReadText("frmZelx01.lblPreview", "Caption"); }
};

// Pressing the toggle shows the page, disables the generation-time group, forces a timed run and
// requires meDay, meStartDate and edDate. Releasing it hides the page, falls back to the queue and
// clears the required list.
TEST_F(PeriodTest, ToggleShowsThePageAndFixesATimedRun) {
  EXPECT_TRUE(Form->tsPeriodOption->GetTabVisible());
  EXPECT_EQ(Form->pgOption->GetActivePage(), Form->tsPeriodOption);
  EXPECT_FALSE(Form->grpGenTime->GetEnabled());
  EXPECT_TRUE(Form->rdoExceptTime->GetChecked());
  EXPECT_EQ(Form->RequiredSpec, "meDay,meStartDate,edDate");

  PressPeriodic();  // released
  EXPECT_FALSE(Form->tsPeriodOption->GetTabVisible());
  EXPECT_TRUE(Form->rdoQueue->GetChecked());
  EXPECT_TRUE(Form->RequiredSpec.empty());
}

// One row per cycle style: how to choose it, the schedule part expected in job[3][2], and the
// first run date in storage form.
struct StyleCase {
  const char* Name;
  std::function<void(TfrmTestOpt&)> Choose;
  Variant Spec;
  const char* FirstRun;
};

TEST_F(PeriodTest, EachCycleStyleSendsItsScheduleAndStartsOnTheFirstRun) {
  const StyleCase cases[] = {
      {"every 3 days",
       [](TfrmTestOpt& f) {
         f.rdoEveryday->Click();
         f.meDay->SetText("3");
       },
       Variant::ArrayOf({Variant(0), Variant("3")}), "20300110"},
      {"every 2 weeks on Friday",
       [](TfrmTestOpt& f) {
         f.rdoEveryWeek->Click();
         f.meWeek->SetText("2");
         // From Thursday 2030-01-10 the expected first run is Friday 2030-01-18.
         f.cboDayofWeek->SetItemIndex(5);
       },
       Variant::ArrayOf({Variant(1), Variant::ArrayOf({Variant("2"), Variant(5)})}), "20300118"},
      {"monthly on day 31 from February",
       [](TfrmTestOpt& f) {
         f.rdoEveryMonth->Click();
         f.rdomonth_1->Click();
         f.meMonth_M1->SetText("1");
         f.meMonth_D->SetText("31");
         // Day 31 in February 2030 falls back to the month's last day, so the first run is
         // 20300228.
         f.meStartDate->SetText("2030/02/10");
       },
       Variant::ArrayOf({Variant(2), Variant::ArrayOf({Variant(0), Variant("1"), Variant("31")})}), "20300228"},
      {"monthly on the first Monday",
       [](TfrmTestOpt& f) {
         f.rdoEveryMonth->Click();
         f.rdomonth_2->Click();
         f.meMonth_M2->SetText("1");
         f.cbo1Month_M2->SetItemIndex(0);
         // The first Monday of January, 2030-01-07, is before the start, so the first run is the
         // first Monday of February, 20300204.
         f.cbo2Month_M2->SetItemIndex(1);
       },
       Variant::ArrayOf({Variant(2), Variant::ArrayOf({Variant(1), Variant("1"), Variant(0), Variant(1)})}),
       "20300204"},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The start date is reset for each case because the monthly day-31 case moves it to February.
    Form->meStartDate->SetText("2030/01/10");
    c.Choose(*Form);
    Form->miOKNoExit->Click();
    ASSERT_FALSE(Server->Jobs.empty());
    const Variant& job = LastJob();
    // A job has five parts: part 0 carries the run fields checked here, and part 3 carries the
    // schedule.
    ASSERT_EQ(job.HighBound(), 4);
    EXPECT_EQ(job[0][9], Variant("r"));
    EXPECT_EQ(job[0][10], Variant(2));
    const double firstRun = YMDStrToDate(c.FirstRun);
    // The run time is the first run date plus 07:05; in the day-31 case, for example, that is
    // 20300228 plus 7 hours 5 minutes.
    EXPECT_DOUBLE_EQ(job[0][11].ToDate(), firstRun + EncodeTime(7, 5, 0, 0));
    EXPECT_EQ(Form->FirstRunDate, c.FirstRun);
    const std::string start = Form->ToStorageDate(Form->meStartDate->GetText());
    EXPECT_EQ(job[3], Variant::ArrayOf({Variant("Y"), Variant("07:05"), c.Spec,
                                        Variant::ArrayOf({Variant(start), Variant(0)})}));
    // The generation-time group shows what was sent.
    EXPECT_EQ(Form->edHour->GetText(), "07");
    EXPECT_EQ(Form->edMin->GetText(), "05");
    // Cleared so that LastJob and the emptiness check see only the next case's job.
    Server->Jobs.clear();
  }
}

TEST_F(PeriodTest, HourlyStyleStartsNowAndItsIntervalIsCheckedAtSubmission) {
  Form->rbEveryHour->Click();
  // Choosing the hourly style puts edEveryHour in place of meDay in the required list.
  EXPECT_EQ(Form->RequiredSpec, "edEveryHour,meStartDate,edDate");
  struct Case {
    const char* Text;
    bool Sent;
  };
  // Intervals from "1.5" up to "999999" are sent. A second point, zero and 1000000 are refused,
  // and the typed text is never altered.
  const Case cases[] = {{"1.5", true}, {"999999", true}, {"1.2.3", false}, {"0", false}, {"1000000", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Dialogs.clear();
    Server->Jobs.clear();
    Form->edEveryHour->SetText(c.Text);
    const double before = Now();
    Form->miOKNoExit->Click();
    ASSERT_EQ(Server->Jobs.size(), c.Sent ? 1u : 0u);
    EXPECT_EQ(Form->edEveryHour->GetText(), c.Text);
    if (!c.Sent) {
      ASSERT_EQ(Dialogs.size(), 1u);
      // With the fixture's default interface code page, the refusal is expected in Chinese.
      EXPECT_TRUE(Dialogs[0].starts_with("周期性设置无效")) << Dialogs[0];
      continue;
    }
    const Variant& job = LastJob();
    // Hourly jobs start from the submission time, so the first run is no earlier than the moment
    // taken before the click.
    EXPECT_GE(job[0][11].ToDate(), before);
    // The hourly schedule is style 3, with the interval sent as a number, for example 1.5.
    EXPECT_EQ(job[3][2], Variant::ArrayOf({Variant(3), Variant(std::stod(c.Text))}));
    EXPECT_EQ(Form->FirstRunDate, "");
  }
  Form->edEveryHour->SetText("");
  Dialogs.clear();
  // With the interval emptied, the required-field check refuses first, with its own message
  // instead of the schedule refusal.
  Form->btnOk->Click();  // required while the hourly style is chosen
  EXPECT_TRUE(Server->Jobs.empty());
  EXPECT_EQ(Dialogs, std::vector<std::string>{"A required condition is empty"});
}

TEST_F(PeriodTest, CycleRangeIsSentByCountOrEndDate) {
  Form->meCycleRang_2->SetText("3");  // typing a count chooses its radio
  EXPECT_TRUE(Form->rbCycleRang_2->GetChecked());
  Form->miOKNoExit->Click();
  // The range part holds the start in storage form, kind 1 and the count as text.
  EXPECT_EQ(LastJob()[3][3], Variant::ArrayOf({Variant("20300110"), Variant(1), Variant("3")}));

  // Typing an end date switches to kind 2, which is sent with the end in storage form.
  Form->meEndDate->SetText("2030/06/30");
  EXPECT_TRUE(Form->rbCycleRang_3->GetChecked());
  Form->miOKNoExit->Click();
  EXPECT_EQ(LastJob()[3][3], Variant::ArrayOf({Variant("20300110"), Variant(2), Variant("20300630")}));
}

TEST_F(PeriodTest, EndBeforeStartIsRefusedOnExitAndAtSubmission) {
  Form->meEndDate->SetText("2030/01/05");
  // The exit handler is called directly. It refuses the end 2030/01/05, which is before the start
  // 2030/01/10, sets ValidationFailed and keeps the text rather than correcting it.
  Form->meEndDateExit(Form->meEndDate);
  EXPECT_TRUE(Form->ValidationFailed);
  EXPECT_EQ(Dialogs, std::vector<std::string>{"退出日期 before 开始日期"});
  EXPECT_EQ(Form->meEndDate->GetText(), "2030/01/05");
  Dialogs.clear();
  // The same check runs again at submission, so a wrong end left in place still blocks the job.
  Form->miOKNoExit->Click();
  EXPECT_TRUE(Server->Jobs.empty());
  EXPECT_EQ(Dialogs, std::vector<std::string>{"退出日期 before 开始日期"});
}

TEST_F(PeriodTest, UnreadableStartDateIsRefusedWithTheStartMessage) {
  // February 30 and month 00 are both unreadable. Each is refused with the start message and left
  // as typed.
  for (const char* start : {"2030/02/30", "2030/00/10"}) {
    SCOPED_TRACE(start);
    Dialogs.clear();
    Form->meStartDate->SetText(start);
    Form->miOKNoExit->Click();
    EXPECT_TRUE(Server->Jobs.empty());
    EXPECT_EQ(Dialogs, std::vector<std::string>{"Bad start [generation time] [check it]"});
    EXPECT_EQ(Form->meStartDate->GetText(), start);
  }
}

// A control, its exit handler, the text typed and the text expected after leaving the control.
struct ExitCase {
  const char* Control;
  void (TfrmBaseOpt::*Handler)(TObject*);
  const char* Typed;
  const char* Kept;
};

TEST_F(PeriodTest, FieldsAreCorrectedWhenLeft) {
  // Counts that are empty, zero or unreadable become 1, and a day of month over 31 becomes 31. An
  // unreadable hour becomes 0, and an hourly interval of zero or empty becomes 1. Rule offsets
  // keep negatives but turn a lone "-" into 0. One handler, meDayExit, serves meDay, meWeek,
  // meMonth_M1 and meCycleRang_2.
  const ExitCase cases[] = {
      {"meDay", &TfrmBaseOpt::meDayExit, "0", "1"},
      {"meDay", &TfrmBaseOpt::meDayExit, "abc", "1"},
      {"meWeek", &TfrmBaseOpt::meDayExit, "", "1"},
      {"meMonth_M1", &TfrmBaseOpt::meDayExit, "-0", "1"},
      {"meCycleRang_2", &TfrmBaseOpt::meDayExit, "x", "1"},
      {"meMonth_D", &TfrmBaseOpt::meMonth_DExit, "45", "31"},
      {"meMonth_D", &TfrmBaseOpt::meMonth_DExit, "abc", "1"},
      {"meMonth_D", &TfrmBaseOpt::meMonth_DExit, "31", "31"},
      {"sePeriodHour", &TfrmBaseOpt::sePeriodHourExit, "x", "0"},
      {"sePeriodMin", &TfrmBaseOpt::sePeriodHourExit, "45", "45"},
      {"edEveryHour", &TfrmBaseOpt::edEveryHourExit, "0", "1"},
      {"edEveryHour", &TfrmBaseOpt::edEveryHourExit, "", "1"},
      {"edEveryHour", &TfrmBaseOpt::edEveryHourExit, "2.5", "2.5"},
      {"seDay_B1", &TfrmBaseOpt::seDay_B1Exit, "-", "0"},
      {"seDay_B2", &TfrmBaseOpt::seDay_B1Exit, "-12", "-12"},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(std::string(c.Control) + " '" + c.Typed + "'");
    auto* control = static_cast<TControl*>(Form->FindComponent(c.Control));
    ASSERT_NE(control, nullptr);
    control->SetText(c.Typed);
    // Each handler is called through its member pointer with the control as sender.
    std::invoke(c.Handler, *Form, control);
    EXPECT_EQ(control->GetText(), c.Kept);
  }
}

TEST_F(PeriodTest, HourlyIntervalTakesDigitsAndOnePoint) {
  struct Case {
    const char* Text;
    char32_t Key;
    bool Taken;
  };
  // A point is taken only after a digit and only when none is present yet. Digits and backspace
  // are taken; letters and other characters are refused.
  const Case cases[] = {{"", U'.', false}, {"1", U'.', true}, {"1.5", U'.', false}, {"1", U'7', true},
                        {"1", U'a', false}, {"1", U'\b', true}, {"1", U'时', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Form->edEveryHour->SetText(c.Text);
    char32_t key = c.Key;
    Form->edEveryHourKeyPress(Form->edEveryHour, key);
    // The handler refuses a key by setting it to 0.
    EXPECT_EQ(key != 0, c.Taken);
  }
}

TEST_F(PeriodTest, DateRulesTravelWithTheJobAndGiveTheFirstRunsValues) {
  Form->rdoEveryMonth->Click();
  Form->meMonth_D->SetText("15");  // first run 2030-01-15
  // The list offers only the three date-type conditions, in caption order, and Name is not among
  // them.
  ASSERT_EQ(Form->cbocondition->GetItems()->Count(), 3);
  EXPECT_EQ(Form->cbocondition->GetItems()->Strings(0), "Order dates");
  EXPECT_EQ(Form->cbocondition->GetItems()->Strings(1), "Document date");
  EXPECT_EQ(Form->cbocondition->GetItems()->Strings(2), "Period");

  // Order dates is a range, so its rule panel pnSp is shown and the single-date panel pnEdit is
  // hidden.
  Form->cbocondition->SetItemIndex(0);
  Form->cboconditionChange(Form->cbocondition);
  EXPECT_TRUE(Form->pnSp->GetVisible());
  EXPECT_FALSE(Form->pnEdit->GetVisible());
  // From the first run 2030-01-15, the begin rule -1,1,1,0 is expected to give 20291201 and the
  // end rule -1,1,2,0 to give 20291231.
  SetRule(Form->spChangeDate_B, Form->seDay_B1, Form->cboDay_B1, Form->cboDay_B2, Form->seDay_B2, -1, 1, 1, 0);
  SetRule(Form->spChangeDate_E, Form->seDay_E1, Form->cboDay_E1, Form->cboDay_E2, Form->seDay_E2, -1, 1, 2, 0);
  Form->cbocondition->SetItemIndex(1);
  Form->cboconditionChange(Form->cbocondition);
  EXPECT_FALSE(Form->pnSp->GetVisible());
  // The rule 0,0,0,2 gives the first run plus two days, 20300117.
  SetRule(Form->edChangeDate, Form->seDay1, Form->cboDay1, Form->cboDay2, Form->seDay2, 0, 0, 0, 2);
  // A year-month condition counts months only.
  Form->cbocondition->SetItemIndex(2);
  Form->cboconditionChange(Form->cbocondition);
  // Each condition keeps its own rule, so the untouched Period condition shows an unticked box.
  EXPECT_FALSE(Form->edChangeDate->GetChecked());
  Form->edChangeDate->Click();
  EXPECT_TRUE(Form->seDay1->GetEnabled());
  EXPECT_FALSE(Form->cboDay1->GetEnabled());
  EXPECT_FALSE(Form->cboDay2->GetEnabled());
  EXPECT_FALSE(Form->seDay2->GetEnabled());
  Form->seDay1Enter(Form->seDay1);
  // Two months back from January 2030 gives 202911.
  Form->seDay1->SetText("-2");

  Form->miOKNoExit->Click();
  Form->miOKNoExit->Click();  // a second submission sends the same
  ASSERT_EQ(Server->Jobs.size(), 2u);
  for (const Variant& job : Server->Jobs) {
    const Variant& values = job[2];
    EXPECT_EQ(values[1], Variant("ACME"));
    EXPECT_EQ(values[2], DateRange("20291201", "20291231"));
    EXPECT_EQ(values[3], Variant("20300117"));
    EXPECT_EQ(values[4], Variant("202911"));
    const Variant& dates = job[4];
    // Part 4 is expected to end at index 3 and to start with the number 3. Each rule text checked
    // here joins its fields with the '\x03' character.
    ASSERT_EQ(dates.HighBound(), 3);
    EXPECT_EQ(dates[0], Variant(3));
    const std::string s(1, '\x03');
    EXPECT_EQ(dates[1], Variant("0" + s + "sp02" + s + "Y" + s + "-1" + s + "1" + s + "1" + s + "0" + s + "Y" + s +
                                "-1" + s + "1" + s + "2" + s + "0" + s + "D" + s + "2"));
    EXPECT_EQ(dates[2],
              Variant("1" + s + "edDate1" + s + "Y" + s + "0" + s + "0" + s + "0" + s + "2" + s + "D" + s + "3"));
  }
  // The rules stay with the page: release and press again, and the selected rule is shown.
  PressPeriodic();
  PressPeriodic();
  EXPECT_TRUE(Form->edChangeDate->GetChecked());
  EXPECT_EQ(Form->seDay1->GetText(), "-2");
}

// The hourly style has no first run date: the rules follow the day the job starts.
TEST_F(PeriodTest, HourlyRulesFollowTheDayOfTheStart) {
  Form->rbEveryHour->Click();
  Form->edEveryHour->SetText("4");
  Form->cbocondition->SetItemIndex(1);
  Form->cboconditionChange(Form->cbocondition);
  SetRule(Form->edChangeDate, Form->seDay1, Form->cboDay1, Form->cboDay2, Form->seDay2, 0, 0, 0, 2);
  Form->miOKNoExit->Click();
  ASSERT_EQ(Server->Jobs.size(), 1u);
  const double start = LastJob()[0][11].ToDate();
  // The +2 day rule counts from the calendar day of the start, taken with floor; a start at
  // 2030-01-10 14:30, for example, gives 20300112.
  EXPECT_EQ(LastJob()[2][3], Variant(DateToYMDStr(std::floor(start) + 2)));
}

TEST_F(PeriodTest, UntickedRulesLeaveTheTypedValues) {
  // Without ticked rules, the typed conditions go out changed only into storage dates.
  Form->miOKNoExit->Click();
  const Variant& values = LastJob()[2];
  EXPECT_EQ(values[2], DateRange("20290101", "20290131"));
  EXPECT_EQ(values[3], Variant("20290215"));
  EXPECT_EQ(values[4], Variant("202905"));
}

TEST_F(PeriodTest, RuleBeyondTheYear9999IsRefused) {
  // One month after 9999/12/01 lies beyond the year 9999, so the job is refused and the preview
  // marks the Document date rule as out of range.
  Form->meStartDate->SetText("9999/12/01");
  Form->cbocondition->SetItemIndex(1);
  Form->cboconditionChange(Form->cbocondition);
  SetRule(Form->edChangeDate, Form->seDay1, Form->cboDay1, Form->cboDay2, Form->seDay2, 1, 1, 0, 0);
  Form->miOKNoExit->Click();
  EXPECT_TRUE(Server->Jobs.empty());
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_TRUE(Dialogs[0].starts_with("变动日期无法算出第一次运行的条件")) << Dialogs[0];
  EXPECT_TRUE(FUi.ReadText("frmZelx01.lblPreview", "Caption").find("Document date: 日期超出范围") != std::string::npos);
}

TEST_F(PeriodTest, PageChangeMirrorsTheFirstRunIntoTheGenerationTime) {
  Form->rdoEveryWeek->Click();
  Form->cboDayofWeek->SetItemIndex(1);  // Monday: 2030-01-14
  // Changing pages copies the first run, Monday 2030-01-14, and the run time into the
  // generation-time fields.
  Form->pgOption->SetActivePage(Form->tsOption2);
  Form->pgOptionChange(Form->pgOption);
  EXPECT_EQ(Form->edDate->GetText(), "2030/01/14");
  EXPECT_EQ(Form->edHour->GetText(), "07");
  EXPECT_EQ(Form->edMin->GetText(), "05");
}

struct PreviewCase {
  const char* Name;
  std::function<void(TfrmTestOpt&, Automation&)> Choose;
  std::vector<std::string> Runs;
};

// The preview lists the runs the schedule gives, honouring its end.
TEST_F(PeriodTest, PreviewListsTheNextRuns) {
  // Without an end, five runs are listed; a count or an end date lists fewer.
  const PreviewCase cases[] = {
      {"every 3 days, three runs",
       [](TfrmTestOpt& f, Automation& ui) {
         f.rdoEveryday->Click();
         f.meDay->SetText("3");
         f.meCycleRang_2->SetText("3");
       },
       {"2030/01/10 07:05", "2030/01/13 07:05", "2030/01/16 07:05"}},
      {"every 2 weeks on Friday",
       [](TfrmTestOpt& f, Automation& ui) {
         f.rdoEveryWeek->Click();
         f.meWeek->SetText("2");
         ui.ChooseItem("frmZelx01.cboDayofWeek", "星期五");
       },
       {"2030/01/18 07:05", "2030/02/01 07:05", "2030/02/15 07:05", "2030/03/01 07:05", "2030/03/15 07:05"}},
      {"monthly on day 31 until March",
       [](TfrmTestOpt& f, Automation& ui) {
         f.rdoEveryMonth->Click();
         // Day 31 falls back to the last day of a shorter month, as with 2030/02/28.
         f.meMonth_D->SetText("31");
         f.meEndDate->SetText("2030/03/31");
       },
       {"2030/01/31 07:05", "2030/02/28 07:05", "2030/03/31 07:05"}},
      {"monthly on the last Friday",
       [](TfrmTestOpt& f, Automation& ui) {
         f.rdoEveryMonth->Click();
         f.rdomonth_2->Click();
         ui.ChooseItem("frmZelx01.cbo1Month_M2", "最后");
         ui.ChooseItem("frmZelx01.cbo2Month_M2", "星期五");
       },
       {"2030/01/25 07:05", "2030/02/22 07:05", "2030/03/29 07:05", "2030/04/26 07:05", "2030/05/31 07:05"}},
  };
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Choose(*Form, FUi);
    // The preview is a heading line followed by one line per run, each ending in "\r\n".
    std::string expected = "下次运行:\r\n";
    for (const std::string& run : c.Runs) expected += run + "\r\n";
    EXPECT_EQ(Preview(), expected);
    // Resets the range to its first radio so this case's count or end date does not limit the next
    // case.
    Form->rbCycleRang_1->Click();
  }
}

TEST_F(PeriodTest, PreviewFollowsEveryChangeAndShowsTheRulesDates) {
  Form->rdoEveryMonth->Click();
  Form->meMonth_D->SetText("15");
  SetRule(Form->spChangeDate_B, Form->seDay_B1, Form->cboDay_B1, Form->cboDay_B2, Form->seDay_B2, -1, 1, 1, 0);
  // From the first run 2030-01-15, the begin rule shows 2029/12/01, and the untouched end is shown
  // as unchanged.
  EXPECT_NE(Preview().find("Order dates: 2029/12/01 ~ (不变)"), std::string::npos) << Preview();
  Form->sePeriodHour->SetText("23");
  // Changing the hour alone updates the listed runs.
  EXPECT_NE(Preview().find("2030/01/15 23:05"), std::string::npos) << Preview();
  Form->meEndDate->SetText("2029/12/31");  // before the start: nothing will run
  // With the end before the start, the preview leads with the invalid-settings reason instead of
  // runs.
  EXPECT_TRUE(Preview().starts_with("下次运行:\r\n周期性设置无效: ")) << Preview();
}

}  // namespace
