// The job the option layer submits: run modes and start, recipients, the server's answers, the
// OK modes and the form's result, and the required fields of the option pages.

#include <clocale>

#include "OptFixture.h"
#include "RemoteDispatch.h"
#include "TLabel.h"
#include "TPopupMenu.h"
#include "TPanel.h"
#include "Text.h"

namespace {

class JobTest : public OptFixture {
 protected:
  void SetUp() override {
    OptFixture::SetUp();
    FillConditions();
  }
};

TEST_F(JobTest, InitializeAsksRightsAndKeepsTheServerKind) {
  ASSERT_EQ(Server->PowerRequests.size(), 1u);
  EXPECT_EQ(Server->PowerRequests[0],
            Variant::ArrayOf({Variant("demo.db"), Variant("user1"), Variant("ZELX01"), Variant("")}));
  EXPECT_EQ(Form->ServerSqlType, 2);
  EXPECT_EQ(Form->EnvCount, 12);
  EXPECT_FALSE(Form->tsPeriodOption->GetTabVisible());
  // The scheme covers the concrete page's conditions, never the option pages or a memo.
  EXPECT_EQ(Form->SchemeFields, "edName.text;sp02.style;edDate1.text;edMonth.text;");
}

struct RunModeCase {
  const char* Name;
  TKwRadioButton* TfrmBaseOpt::*Radio;
  int Mode;
};

TEST_F(JobTest, RunModesSendTheBuildTimeAsStart) {
  const RunModeCase cases[] = {{"queue", &TfrmBaseOpt::rdoQueue, 0}, {"at once", &TfrmBaseOpt::rdoRealTime, 1}};
  for (const RunModeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    (Form->*c.Radio)->Click();
    Form->edDate->SetText("1999/99/99");  // ignored unless the run is timed
    const double before = Now();
    Form->miOKNoExit->Click();
    ASSERT_FALSE(Server->Jobs.empty());
    const Variant& job = LastJob();
    ASSERT_EQ(job.HighBound(), 2);
    const Variant& env = job[0];
    ASSERT_EQ(env.HighBound(), 12);
    EXPECT_EQ(env[9], Variant("R"));
    EXPECT_EQ(env[10], Variant(c.Mode));
    EXPECT_EQ(env[11].VType(), varDate);
    EXPECT_GE(env[11].ToDate(), before);
    EXPECT_LE(env[11].ToDate(), Now());
    EXPECT_EQ(env[12], Variant(""));
    EXPECT_EQ(job[2][1], Variant("ACME"));
  }
}

TEST_F(JobTest, TimedRunSendsItsStartWithoutTouchingTheProcessLocale) {
  const std::string locale = std::setlocale(LC_TIME, nullptr);
  SetTimedStart("2030/03/05", "8", "30", "15");
  Form->btnOk->Click();
  ASSERT_EQ(Server->Jobs.size(), 1u);
  const Variant& env = LastJob()[0];
  EXPECT_EQ(env[10], Variant(2));
  EXPECT_DOUBLE_EQ(env[11].ToDate(), EncodeDate(2030, 3, 5) + EncodeTime(8, 30, 15, 0));
  EXPECT_EQ(std::setlocale(LC_TIME, nullptr), locale);
  EXPECT_EQ(Form->GetDateSeparator(), "/");
}

struct BadStartCase {
  const char* Date;
  const char* Hour;
  const char* Minute;
  const char* Second;
};

// A start that cannot be read, does not exist or has passed is refused: nothing is sent, the
// user's entries stay, the timed mode stays chosen.
TEST_F(JobTest, BadTimedStartsAreRefusedWithTheStartMessage) {
  const BadStartCase cases[] = {
      {"    /  /  ", "8", "0", "0"},  // no date: only the mask
      {"abcd/ef/gh", "8", "0", "0"},  // unreadable
      {"2030/02/30", "8", "0", "0"},  // a day the month lacks
      {"2030/13/01", "8", "0", "0"},  // no such month
      {"2030/03/05", "", "0", "0"},   // emptied hour
      {"2030/03/05", "8", "", "0"},   // emptied minute
      {"2030/03/05", "8", "0", "x"},  // unreadable second
      {"2030/03/05", "24", "0", "0"}, // hour out of range
      {"2020/01/01", "8", "0", "0"},  // already past
  };
  for (const BadStartCase& c : cases) {
    SCOPED_TRACE(std::string(c.Date) + " " + c.Hour + ":" + c.Minute + ":" + c.Second);
    Dialogs.clear();
    SetTimedStart(c.Date, c.Hour, c.Minute, c.Second);
    Form->btnOk->Click();
    EXPECT_TRUE(Server->Jobs.empty());
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0], "Bad start [generation time] [check it]");
    EXPECT_TRUE(Form->rdoExceptTime->GetChecked());
    EXPECT_EQ(Form->edMin->GetText(), c.Minute);
    EXPECT_EQ(Form->ResultKind, 0);
  }
}

TEST_F(JobTest, NotificationSendsTheListOnlyWhileTicked) {
  const std::string defaultList =
      "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"user1\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>";
  EXPECT_FALSE(Form->btnNotify->GetEnabled());
  Form->chkNotify->Click();
  EXPECT_TRUE(Form->btnNotify->GetEnabled());
  EXPECT_EQ(Form->NotifyRecipients, defaultList);

  Form->NotifyRecipients = "<Root><R1 ID=\"boss\"/></Root>";  // edited by the user
  Form->chkNotify->Click();
  Form->chkNotify->Click();
  EXPECT_EQ(Form->NotifyRecipients, "<Root><R1 ID=\"boss\"/></Root>");
  Form->miOKNoExit->Click();
  EXPECT_EQ(LastJob()[0][12], Variant("<Root><R1 ID=\"boss\"/></Root>"));

  Form->chkNotify->Click();
  Form->btnOk->Click();
  EXPECT_EQ(LastJob()[0][12], Variant(""));
  EXPECT_EQ(Form->NotifyRecipients, "<Root><R1 ID=\"boss\"/></Root>");
}

TEST_F(JobTest, NotifyButtonOpensTheRecipientsDialogWithTheList) {
  Form->chkNotify->Click();
  Form->PortalEnabled = "kept";
  Form->PortalServiceUrl = "kept too";
  int dialogs = 0;
  FUi.SetModalStep([&](TForm& dialog) {
    ++dialogs;
    static_cast<TControl*>(dialog.FindComponent("BitBtn1"))->Click();  // its OK
  });
  Form->btnNotify->Click();  // the counter service answers nothing: the portal settings stay
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Form->PortalEnabled, "kept");
  EXPECT_EQ(Form->PortalServiceUrl, "kept too");
  EXPECT_NE(Form->NotifyRecipients.find("ID=\"user1\""), std::string::npos) << Form->NotifyRecipients;
  EXPECT_NE(Form->NotifyRecipients.find("Msg=\"YNN\""), std::string::npos) << Form->NotifyRecipients;
}

struct RefusalCase {
  const char* Name;
  const char* Answer;
  bool Raise;
};

TEST_F(JobTest, RefusedJobsShowTheServersReasonAndChangeNothing) {
  const RefusalCase cases[] = {{"upper", "ERROR", false}, {"lower", "error", false}, {"mixed", "ErRoR", false},
                               {"raised", "", true}};
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.clear();
    Server->Raise = c.Raise;
    if (!c.Raise) Server->Answers.push_back(c.Answer);
    Form->btnOk->Click();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0], "Refused: disk full");
    EXPECT_EQ(Form->ResultKind, 0);
    EXPECT_TRUE(Form->ResultValue.IsEmpty());
    EXPECT_FALSE(FormClosedItself());
  }
}

struct CallFailureCase {
  const char* Name;
  std::exception_ptr Failure;
  const char* Text;  // what the dialog says first (the installation's own language)
};

// A call that failed on the way is told as such, with its reason, without asking a server that
// is gone for its last error; the form stays open with its conditions and reports no job.
TEST_F(JobTest, ACallThatFailsOnTheWayTellsWhatBecameOfTheJob) {
  const CallFailureCase cases[] = {
      {"not reached", std::make_exception_ptr(EServerUnreachable("connection refused")), "无法连接应用服务器，作业未提交"},
      {"no answer", std::make_exception_ptr(ELostReply("did not answer in time")), "应用服务器未确认作业"},
  };
  for (const CallFailureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.clear();
    Server->Throws.push_back(c.Failure);
    Form->btnOk->Click();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_TRUE(Dialogs[0].starts_with(c.Text)) << Dialogs[0];
    EXPECT_NE(Dialogs[0].find(c.Name == std::string("not reached") ? "connection refused" : "did not answer in time"),
              std::string::npos)
        << Dialogs[0];
    EXPECT_EQ(Server->ReasonsAsked, 0);
    EXPECT_EQ(Form->ResultKind, 0);
    EXPECT_TRUE(Form->ResultValue.IsEmpty());
    EXPECT_FALSE(FormClosedItself());
    EXPECT_EQ(Form->edName->GetText(), "ACME");
    EXPECT_EQ(SelectPanelAccess::BeginEdit(*Form->sp02)->GetText(), "2029/01/01");
    EXPECT_EQ(SelectPanelAccess::EndEdit(*Form->sp02)->GetText(), "2029/01/31");
    EXPECT_EQ(Form->edMonth->GetText(), "202905");
  }
  EXPECT_TRUE(Server->Jobs.empty());
}

// The server stores one job per request key. After a submission whose outcome is unknown, the
// same job goes again with the same key (so a job the server did store is not stored twice);
// a job the server answered, or a changed job, gets a fresh key.
TEST_F(JobTest, TheSameJobAfterAnUnknownOutcomeGoesWithTheSameKey) {
  Form->ExitAfterSubmit = false;
  Server->Throws.push_back(std::make_exception_ptr(ELostReply("did not answer in time")));
  Form->btnOk->Click();
  Form->btnOk->Click();  // answered
  Form->btnOk->Click();  // the same conditions, a new job
  Server->Throws.push_back(std::make_exception_ptr(ELostReply("did not answer in time")));
  Form->btnOk->Click();
  Form->edName->SetText("OTHER");
  Form->btnOk->Click();
  Server->Throws.push_back(std::make_exception_ptr(EServerUnreachable("connection refused")));
  SetTimedStart(Ymd(2099, 1, 1), "10", "00", "00");
  Form->btnOk->Click();
  SetTimedStart(Ymd(2099, 1, 1), "11", "00", "00");  // another start is another job
  Form->btnOk->Click();
  const std::vector<std::string>& keys = Server->Keys;
  ASSERT_EQ(keys.size(), 7u);
  for (const std::string& key : keys) EXPECT_EQ(key.size(), 32u) << key;
  EXPECT_EQ(keys[1], keys[0]);
  EXPECT_NE(keys[2], keys[1]);
  EXPECT_NE(keys[3], keys[2]);
  EXPECT_NE(keys[4], keys[3]);
  EXPECT_NE(keys[6], keys[5]);
  EXPECT_EQ(Server->Jobs.size(), 4u);
  EXPECT_EQ(Form->ResultValue, Variant("J0004"));
}

TEST_F(JobTest, AcceptedJobClosesTheFormInTheExitMode) {
  Form->btnOk->Click();
  ASSERT_EQ(Server->Jobs.size(), 1u);
  EXPECT_EQ(Dialogs, std::vector<std::string>{"Accepted J0001"});
  EXPECT_EQ(Form->ResultKind, 1);
  EXPECT_EQ(Form->ResultValue, Variant("J0001"));
  EXPECT_EQ(Server->RunningWindowShown, std::vector<bool>{true});
  EXPECT_EQ(Screen->FindForm("frmRunningWinC"), nullptr);
  EXPECT_TRUE(FormClosedItself());
}

TEST_F(JobTest, KeepOpenModeSubmitsTwiceAndKeepsTheLastIdentifier) {
  Form->miOKNoExit->Click();
  EXPECT_FALSE(Form->ExitAfterSubmit);
  Form->btnOk->Click();  // the mode stays for plain clicks
  ASSERT_EQ(Server->Jobs.size(), 2u);
  EXPECT_EQ(Form->ResultKind, 1);
  EXPECT_EQ(Form->ResultValue, Variant("J0002"));
  EXPECT_EQ(Server->Jobs[0][2], Server->Jobs[1][2]);
  EXPECT_FALSE(FormClosedItself());

  Form->btnCancel->Click();
  EXPECT_EQ(Form->ResultKind, 2);
  EXPECT_TRUE(FormClosedItself());
}

TEST_F(JobTest, SubmissionWithoutDialogsOnlyLogsTheAcceptance) {
  Form->ShowInfoMessages = false;
  Form->miOKNoExit->Click();
  EXPECT_TRUE(Dialogs.empty());
  EXPECT_NE(Form->MessageCodes.find("I;-000004;J0001"), std::string::npos);
}

TEST_F(JobTest, OkMenuPopsUpUnderTheButton) {
  TPoint shown{};
  TPopupMenu::Driver previous = TPopupMenu::SetDriver([&](TPopupMenu& menu) { shown = menu.PopupPoint(); });
  Form->btnSpdClick(Form->btnSpd);
  TPopupMenu::SetDriver(previous);
  EXPECT_EQ(shown.X, Form->btnOk->ClientToScreen({0, 0}).X);
  EXPECT_EQ(shown.Y, Form->btnOk->ClientToScreen({0, Form->btnOk->GetHeight()}).Y);
}

TEST_F(JobTest, DateShortcutFillsTheOptionLayersDateEdits) {
  Host->Lookup->DayAnswer = "20300305";
  for (TMaskEdit* edit : {Form->edDate, Form->meStartDate, Form->meEndDate}) {
    SCOPED_TRACE(edit->GetName());
    edit->SetText("");
    Form->LookupRequest(VK_F2, edit);
    EXPECT_EQ(edit->GetText(), "2030/03/05");
  }
}

TEST_F(JobTest, SystemPageLayoutLeavesRoomForTheCaptions) {
  Form->LayoutSystemPage();
  EXPECT_EQ(Form->btnNotify->GetLeft(), 108);
  EXPECT_EQ(Form->chkNotify->GetTop(), 162);
  EXPECT_GE(Form->GetHeight(), 275);
  EXPECT_GE(Form->GetWidth(), 340);
}

// The concrete form's required fields and the option pages' never overwrite each other.
TEST_F(JobTest, RequiredFieldsOfTheFormAndOfTheOptionPagesAreMerged) {
  Form->SetRequiredFields("edName,sp02;1");
  Form->rdoExceptTime->Click();
  EXPECT_EQ(Form->RequiredSpec, "edDate,edName,sp02;1");
  Form->SetRequiredFields("edDate1");
  EXPECT_EQ(Form->RequiredSpec, "edDate1,edDate");
  Form->rdoQueue->Click();
  EXPECT_EQ(Form->RequiredSpec, "edDate1");

  Form->edDate1->SetText("");
  Form->btnOk->Click();  // the framework's check runs first
  EXPECT_TRUE(Server->Jobs.empty());
}

}  // namespace
