/*
 * Sets up each options test: a temporary installation with a registry file, a settings file and
 * copied language files, the form resource of a concrete test page, and a scripted report server
 * that the form obtains through the class registry. TfrmTestOpt adds four conditions to
 * TfrmBaseOpt and packs their captions and values into each submitted job. TTestReportServer
 * records that job together with its request key and whether the running window was visible. SetUp
 * reads FUICodePage and FShippedLanguages, so a derived fixture sets them in its constructor.
 * Every modal dialog is closed with mrOk and its text appended to Dialogs, and TearDown frees the
 * form only if it has not already freed itself.
 */
#pragma once
// A report form of a test program (ZELX01) on the option layer, in a temporary installation,
// initialised against the test host and an in-process report server that records the jobs it
// receives; message dialogs are answered and recorded.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Automation.h"
#include "ClassBuilder.h"
#include "ClassRegistry.h"
#include "DateText.h"
#include "DateTime.h"
#include "FormResources.h"
#include "SelectPanelAccess.h"
#include "TBitBtn.h"
#include "TBitCheckBox.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TKwRadioButton.h"
#include "TKwSpinEdit.h"
#include "TMaskEdit.h"
#include "TGSpeedButton.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "TScreen.h"
#include "TPanel.h"
#include "TTabSheet.h"
#include "TSpeedButton.h"
#include "TestFolders.h"
#include "TestHost.h"
#include "TfrmBaseOpt.h"

class TfrmTestOpt : public TfrmBaseOpt {
 public:
  explicit TfrmTestOpt(TComponent* owner) : TfrmBaseOpt(owner) {}
  static const ClassInfo& StaticClass() {
    // Built once, on first call, as a function-local static; it extends the base class info with
    // the five control fields by name.
    static const ClassInfo& info = ClassBuilder<TfrmTestOpt>("TfrmTestOpt", TfrmBaseOpt::StaticClass())
                                       .Field("edName", &TfrmTestOpt::edName)
                                       .Field("sp02", &TfrmTestOpt::sp02)
                                       .Field("edDate1", &TfrmTestOpt::edDate1)
                                       .Field("edMonth", &TfrmTestOpt::edMonth)
                                       .Field("meNotes", &TfrmTestOpt::meNotes)
                                       .Build();
    return info;
  }
  // Returning the derived info makes the object report TfrmTestOpt rather than the base class.
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TEdit* edName = nullptr;
  TWinControl* sp02 = nullptr;
  TMaskEdit* edDate1 = nullptr;
  TEdit* edMonth = nullptr;  // a year-month condition "YYYYMM"
  TMemo* meNotes = nullptr;

  // The base setup runs first. Then sp02 and edDate1 are marked as date fields and edMonth as
  // year-month, and four options are declared to match the caption slots 1 to 4 filled below.
  void SetupProgram() override {
    TfrmBaseOpt::SetupProgram();
    SetDateFields("sp02,edDate1");
    YearMonthFields = "edMonth";
    SetOptionCount(4);
  }
  // Slot 0 stays as the base class packed it, and slots 1 to 4 pair the shown caption with the
  // control name. The periodic page's condition list offers the three date-type slots in this
  // order: Order dates, Document date, Period.
  bool PackOptionCaptions(Variant& captions, int count) override {
    if (!TfrmBaseOpt::PackOptionCaptions(captions, count)) return false;
    captions[1] = Variant::ArrayOf({Variant("Name"), Variant("edName")});
    captions[2] = Variant::ArrayOf({Variant("Order dates"), Variant("sp02")});
    captions[3] = Variant::ArrayOf({Variant("Document date"), Variant("edDate1")});
    captions[4] = Variant::ArrayOf({Variant("Period"), Variant("edMonth")});
    return true;
  }
  bool PackOptionValues(Variant& values, int count) override {
    if (!TfrmBaseOpt::PackOptionValues(values, count)) return false;
    values[1] = Variant(edName->GetText());
    // Slot 2 is filled from the panel's begin and end edits; the periodic tests expect a DateRange
    // array such as 20290101 to 20290131.
    PackDateRange(SelectPanelAccess::BeginEdit(*sp02)->GetText(), SelectPanelAccess::EndEdit(*sp02)->GetText(), 2,
                  values);
    // Converts the displayed date to storage form, for example "2029/02/15" to "20290215", as the
    // periodic tests expect.
    values[3] = Variant(ToStorageDate(edDate1->GetText()));
    values[4] = Variant(edMonth->GetText());
    return true;
  }
};

// The report server: answers job identifiers J0001, J0002, ... unless told otherwise; a queued
// exception is raised by the next submission instead, as by a connection that failed on the way.
class TTestReportServer : public DispatchObject {
 public:
  TTestReportServer() {
    Method("Request", [this](std::span<Variant> args) {
      // The key is recorded before anything can fail, so a submission that raises still leaves its
      // key. A call without a second argument records an empty key.
      Keys.push_back(args.size() > 1 ? VarToStr(args[1].Deref()) : std::string());
      // A queued failure is raised before the job is recorded, so Jobs stays unchanged for that
      // call.
      if (!Throws.empty()) {
        std::exception_ptr failure = Throws.front();
        Throws.pop_front();
        std::rethrow_exception(failure);
      }
      Jobs.push_back(Arg(args, 0).Deref());
      TForm* running = Screen->FindForm("frmRunningWinC");
      RunningWindowShown.push_back(running && running->GetVisible());
      // With Raise set, the job and the running-window flag are already recorded when the
      // exception is thrown.
      if (Raise) throw EOleException("the queue is locked");
      if (!Answers.empty()) {
        std::string answer = Answers.front();
        Answers.pop_front();
        return Variant(answer);
      }
      // The default identifier counts the recorded jobs: the third accepted job gets "J0003".
      return Variant("J000" + std::to_string(Jobs.size()));
    });
    // Counts how often the form asks for the failure reason and answers with Reason.
    Method("ErrorDescript", [this](std::span<Variant>) {
      ++ReasonsAsked;
      return Variant(Reason);
    });
    Method("SQLType", [](std::span<Variant>) { return Variant(2); });
    Method("GetPower", [this](std::span<Variant> args) {
      PowerRequests.push_back(Arg(args, 0).Deref());
      // Gives the same answer to every request; the request itself is kept in PowerRequests.
      return Variant::ArrayOf({Variant(""), Variant("a,b,c,YYYYYYYY,e,f"), Variant(""), Variant(""), Variant(""),
                               Variant::ArrayOf({Variant(0)})});
    });
  }
  std::vector<Variant> Jobs;
  std::vector<bool> RunningWindowShown;  // for each job: the running window was up during the call
  std::vector<Variant> PowerRequests;
  std::deque<std::string> Answers;
  std::deque<std::exception_ptr> Throws;
  std::vector<std::string> Keys;  // the request key of every submission
  int ReasonsAsked = 0;
  std::string Reason = "disk full";
  bool Raise = false;
};

inline std::string OptTestDataText(const std::string& name) {
  // Reads from the source tree named by KW_SOURCE_DIR, which must be set.
  return ReadFileText(std::string(std::getenv("KW_SOURCE_DIR")) + "/tests/forms/options/data/" + name);
}

// A date in the display type 1 with "/" (the test company's).
inline std::string Ymd(int year, int month, int day) {
  return DateToDisplayStr(1, "/", EncodeDate(year, month, day));
}

class OptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Client and server paths both point to inst/ inside the temporary folder. FRegistry points
    // KW_REGISTRY_FILE at this file.
    FDir.Write("registry.reg",
               "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\r\n\"ClientPath\"=\"" + FDir.Path() +
                   "inst/\"\r\n\"ServerPath\"=\"" + FDir.Path() + "inst/\"\r\n\"ProfileType\"=\"0\"\r\n");
    // FUICodePage is read here, so a derived fixture must set it before SetUp runs, as EnglishTest
    // does in its constructor.
    FDir.Write("inst/OrvaneC.ini",
               "[Server Information]\r\nComputerName=127.0.0.1\r\nServerPort=211\r\n[CodePage]\r\nUICodePage=" +
                   FUICodePage + "\r\nDBCodePage=936\r\n");
    // Copies each listed language file from the source tree; with the default empty list, none is
    // installed.
    for (const std::string& code : FShippedLanguages)
      FDir.Write("inst/MultiLanguage/" + code + "/TfrmBaseOpt.Lng",
                 ReadFileText(std::string(std::getenv("KW_SOURCE_DIR")) + "/language/MultiLanguage/" + code +
                              "/TfrmBaseOpt.Lng"));
    RegisterFormResource("TfrmTestOpt.dfm", OptTestDataText("TfrmTestOpt.dfm"));
    Server = std::make_shared<TTestReportServer>();
    // The factory hands out the same Server on every creation, so tests can inspect everything the
    // form submitted.
    ClassRegistry::Register("RuvariVodivovO.dmReportCounter", [this] { return Server; });
    // Each dialog's Message component caption is recorded, or the dialog caption when it has no
    // such component.
    FUi.SetModalStep([this](TForm& dialog) {
      TComponent* message = dialog.FindComponent("Message");
      Dialogs.push_back(message ? static_cast<TControl*>(message)->GetCaption() : dialog.GetCaption());
      dialog.SetModalResult(mrOk);
    });
    Host->Validator->Rows["ADMMB/01/ZELX01"] = Variant::ArrayOf({Variant("Test report")});
    // These texts combine into the refusals the tests expect. E000005 filled with I000009 and
    // I000010 gives "Bad start [generation time] [check it]", and E100082 gives "X before Y".
    for (const auto& [key, text] : {std::pair{"E000005", "Bad start%s%s"}, std::pair{"I000009", " [generation time]"},
                                    std::pair{"I000010", " [check it]"}, std::pair{"E000013", "Refused: %s"},
                                    std::pair{"I000004", "Accepted %s"}, std::pair{"E100082", "%s before %s"}})
      Host->Messages[key] = text;
    Form = CreateObject<TfrmTestOpt>(Application);
    // The weak reference becomes empty when the form is destroyed, which FormClosedItself and
    // TearDown rely on.
    FAlive = TWeakRef<TfrmTestOpt>(Form);
    Form->SetModuleFileName("/opt/kw/ZELX01C.so");
    Form->HostObject = Variant(DispatchPtr(Host));
    // An assertion in SetUp stops the test when initialisation fails.
    ASSERT_TRUE(Form->Initialize(HostParams()));
    Form->Show();
  }

  void TearDown() override {
    // Freeing only a live form avoids a second free when it already closed itself; the message
    // queue is then processed before the server class is unregistered.
    if (FAlive) Form->Free();
    Application->ProcessMessages();
    ClassRegistry::Unregister("RuvariVodivovO.dmReportCounter");
  }

  static Variant HostParams() {
    return Variant::ArrayOf({Variant("user1"), Variant("C01"), Variant("demo.db"), Variant(0), Variant("")});
  }

  // Pumps the message queue twice before checking whether the form is gone.
  bool FormClosedItself() {
    Application->ProcessMessages();
    Application->ProcessMessages();
    return !FAlive;
  }

  // The conditions of the concrete page, all readable.
  void FillConditions() {
    Form->edName->SetText("ACME");
    SelectPanelAccess::BeginEdit(*Form->sp02)->SetText("2029/01/01");
    SelectPanelAccess::EndEdit(*Form->sp02)->SetText("2029/01/31");
    Form->edDate1->SetText("2029/02/15");
    Form->edMonth->SetText("202905");
  }

  void SetTimedStart(const std::string& date, const std::string& hour, const std::string& minute,
                     const std::string& second) {
    Form->rdoExceptTime->Click();
    Form->edDate->SetText(date);
    Form->edHour->SetText(hour);
    Form->edMin->SetText(minute);
    Form->edSec->SetText(second);
  }

  // The periodic toggle pressed (its handler runs behind the required-field check).
  void PressPeriodic() { Form->btnPeriod->Click(); }

  // Valid only while Jobs is non-empty.
  const Variant& LastJob() const { return Server->Jobs.back(); }

  // The installation's interface language and the shipped language files it holds.
  std::string FUICodePage = "936";
  std::vector<std::string> FShippedLanguages;
  ScopedTempDir FDir;
  // FDir is declared before the environment guards that use its path, so it is constructed first.
  ScopedEnv FCodePage{"KW_SYSTEM_CODEPAGE", "936"};
  ScopedEnv FRegistry{"KW_REGISTRY_FILE", FDir.Path() + "registry.reg"};
  ScopedEnv FState{"XDG_STATE_HOME", FDir.Path() + "state"};
  Automation FUi;
  // Created with the fixture, so SetUp can fill its validator rows and messages before the form is
  // initialised.
  std::shared_ptr<TTestHost> Host = std::make_shared<TTestHost>();
  std::shared_ptr<TTestReportServer> Server;
  TfrmTestOpt* Form = nullptr;
  TWeakRef<TfrmTestOpt> FAlive;
  std::vector<std::string> Dialogs;
};
