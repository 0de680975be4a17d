/*
 * Sets up, in a temporary directory, a registry file and OrvaneC.ini that point to an installation
 * there, registers the form's dfm text and an in-process report server class, and creates
 * TfrmTestGene, owned by Application, with the test host as HostObject. The modal step answers
 * every dialog with mrOk and records its Message caption, or the dialog's own caption, in Dialogs,
 * so tests never block on a message. TfrmTestGene registers its four controls and OkClicked by
 * name so the dfm can bind them, and packs three options whose gaps ForgetOption and ShortCaptions
 * control. Tests call InitializeForm after SetUp; TearDown frees the form unless FAlive shows it
 * already destroyed itself.
 */
#pragma once
// A condition form of a test program (ZELX01) in a temporary installation, initialised against
// the test host and an in-process report server, with message dialogs answered and recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Automation.h"
#include "ClassBuilder.h"
#include "ClassRegistry.h"
#include "FormResources.h"
#include "TCheckBox.h"
#include "TEdit.h"
#include "TMaskEdit.h"
#include "TMemo.h"
#include "TSocketConnection.h"
#include "TestFolders.h"
#include "TestHost.h"
#include "TfrmBaseGene.h"

class TfrmTestGene : public TfrmBaseGene {
 public:
  explicit TfrmTestGene(TComponent* owner) : TfrmBaseGene(owner) {}
  static const ClassInfo& StaticClass() {
    // The static local builds the class description once. Field names must match the component
    // names in the dfm, and OkClicked is registered by name so OnClick can refer to it as
    // "OkClicked".
    static const ClassInfo& info = ClassBuilder<TfrmTestGene>("TfrmTestGene", TfrmBaseGene::StaticClass())
                                       .Field("edName", &TfrmTestGene::edName)
                                       .Field("edDate", &TfrmTestGene::edDate)
                                       .Field("meNotes", &TfrmTestGene::meNotes)
                                       .Field("chkFlag", &TfrmTestGene::chkFlag)
                                       .Method("OkClicked", &TfrmTestGene::OkClicked)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TEdit* edName = nullptr;
  TMaskEdit* edDate = nullptr;
  TMemo* meNotes = nullptr;
  TCheckBox* chkFlag = nullptr;

  // ConfigureConnection hands this name to the socket connection. SetUp registers the same name in
  // ClassRegistry, which makes the connection reach TTestServer.
  static inline std::string ServerName = "KwTest.ReportServer";
  int ForgetOption = 0;       // a caption and value this form leaves unpacked
  bool ShortCaptions = false;  // the captions array ends one element early
  int OkClicks = 0;
  std::vector<int> HostActions;

  void OkClicked(TObject*) { ++OkClicks; }

  // The base layer runs first, then edDate is added as a date field and three options are
  // declared.
  void SetupProgram() override {
    TfrmBaseGene::SetupProgram();
    SetDateFields("edDate");
    SetOptionCount(3);
  }
  void ConfigureConnection(TSocketConnection* connection) override { connection->SetServerName(ServerName); }
  // Captions 1 to count each get a pair: a caption text and the name of the control. The option
  // equal to ForgetOption is left out, and ShortCaptions shrinks the array to OptionCount - 1.
  bool PackOptionCaptions(Variant& captions, int count) override {
    if (!TfrmBaseGene::PackOptionCaptions(captions, count)) return false;
    const char* names[] = {"edName", "chkFlag", "edDate"};
    for (int i = 1; i <= count; ++i)
      if (i != ForgetOption) captions[i] = Variant::ArrayOf({Variant(std::string("Caption ") + names[i - 1]), Variant(names[i - 1])});
    if (ShortCaptions) captions.Redim(OptionCount - 1);
    return true;
  }
  // Option 1 is edName's text, option 2 is "Y" or "N" from the check box, and option 3 is a date
  // range that uses edDate's text for both its start and its end.
  bool PackOptionValues(Variant& values, int count) override {
    if (!TfrmBaseGene::PackOptionValues(values, count)) return false;
    if (ForgetOption != 1) values[1] = Variant(edName->GetText());
    if (ForgetOption != 2) values[2] = Variant(chkFlag->GetChecked() ? "Y" : "N");
    if (ForgetOption != 3) PackDateRange(edDate->GetText(), edDate->GetText(), 3, values);
    return true;
  }
  void HostAction(int kind) override { HostActions.push_back(kind); }
};

inline std::string TestDataText(const std::string& name) {
  // The path is built from KW_SOURCE_DIR, which must be set in the environment.
  return ReadFileText(std::string(std::getenv("KW_SOURCE_DIR")) + "/tests/forms/framework/data/" + name);
}

class FormFixture : public ::testing::Test {
 protected:
  explicit FormFixture(std::string uiCodePage = "936", std::string computerName = "127.0.0.1")
      : FUICodePage(std::move(uiCodePage)), FComputerName(std::move(computerName)) {}

  void SetUp() override {
    // ClientPath and ServerPath both point to inst/ under the temporary directory, with profile
    // type 0.
    FDir.Write("registry.reg",
               "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\r\n\"ClientPath\"=\"" + FDir.Path() +
                   "inst/\"\r\n\"ServerPath\"=\"" + FDir.Path() + "inst/\"\r\n\"ProfileType\"=\"0\"\r\n");
    // The server port is fixed at 211 and the DB code page at 936; only the computer name and UI
    // code page come from the constructor.
    FDir.Write("inst/OrvaneC.ini", "[Server Information]\r\nComputerName=" + FComputerName +
                                       "\r\nServerPort=211\r\n[CodePage]\r\nUICodePage=" + FUICodePage +
                                       "\r\nDBCodePage=936\r\n");
    RegisterFormResource("TfrmTestGene.dfm", TestDataText("TfrmTestGene.dfm"));
    ClassRegistry::Register("KwTest.ReportServer", [] { return std::make_shared<TTestServer>(); });
    FUi.SetModalStep([this](TForm& dialog) {
      TComponent* message = dialog.FindComponent("Message");
      Dialogs.push_back(message ? static_cast<TControl*>(message)->GetCaption() : dialog.GetCaption());
      dialog.SetModalResult(mrOk);
    });
    // The key ends in ZELX01, the program ID the form takes from ZELX01C.so below.
    Host->Validator->Rows["ADMMB/01/ZELX01"] =
        Variant::ArrayOf({Variant("Test report"), Variant(""), Variant(""), Variant(""), Variant("Y")});
    Form = CreateObject<TfrmTestGene>(Application);
    // The weak reference becomes false once the form destroys itself, which TearDown and
    // FormClosedItself depend on.
    FAlive = TWeakRef<TfrmTestGene>(Form);
    Form->SetModuleFileName("/opt/kw/ZELX01C.so");
    Form->HostObject = Variant(DispatchPtr(Host));
  }

  void TearDown() override {
    if (FAlive) Form->Free();
    // Messages still queued are handled before the server class is unregistered.
    Application->ProcessMessages();
    ClassRegistry::Unregister("KwTest.ReportServer");
  }

  // The parameters are user, "C01", database "demo.db", 0 and an empty text. A smaller count drops
  // items from the end.
  static Variant HostParams(int count = 5) {
    Variant params = Variant::Array(0, count - 1);
    const Variant values[] = {Variant("user1"), Variant("C01"), Variant("demo.db"), Variant(0), Variant("")};
    for (int i = 0; i < count; ++i) params[i] = values[i];
    return params;
  }

  bool InitializeForm(int count = 5) { return Form->Initialize(HostParams(count)); }

  // The form closes itself when it posted a close request.
  bool FormClosedItself() {
    // A close request is posted, so the form goes away only when the message queue is processed.
    Application->ProcessMessages();
    Application->ProcessMessages();
    return !FAlive;
  }

  // Request returns a fixed number. AS_GetRecords returns six field names and an array running
  // from 0 to -1, which holds no records.
  class TTestServer : public DispatchObject {
   public:
    TTestServer() {
      Method("Request", [](std::span<Variant>) { return Variant("20261212-0001"); });
      // No saved schemes: the form lists them when it is shown.
      Method("LoadTable", [](std::span<Variant>) { return Variant(); });
      Method("AS_GetRecords", [](std::span<Variant>) {
        const char* const fields[] = {"NCONDITION", "CREATOR", "PROGRAMME", "SCONDITION", "VCONDITION", "CREATE_DATE"};
        Variant names = Variant::Array(0, 5);
        for (int i = 0; i < 6; ++i) names[i] = Variant(fields[i]);
        return Variant::ArrayOf({names, Variant::Array(0, -1)});
      });
    }
  };

  ScopedTempDir FDir;
  // Members are initialised in the order they are declared, so FDir exists before FRegistry and
  // FState use its path. Each variable is set only for the fixture's lifetime.
  ScopedEnv FCodePage{"KW_SYSTEM_CODEPAGE", "936"};
  ScopedEnv FRegistry{"KW_REGISTRY_FILE", FDir.Path() + "registry.reg"};
  ScopedEnv FState{"XDG_STATE_HOME", FDir.Path() + "state"};
  std::string FUICodePage;
  std::string FComputerName;
  Automation FUi;
  std::shared_ptr<TTestHost> Host = std::make_shared<TTestHost>();
  TfrmTestGene* Form = nullptr;
  TWeakRef<TfrmTestGene> FAlive;
  std::vector<std::string> Dialogs;
};
