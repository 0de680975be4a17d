#pragma once
// Scheme forms of a test installation against the real report object over a temporary company
// database, created in process or served over TCP on a free loopback port; the host's validator
// answers the scheme-name check from that database. Message dialogs are recorded and answered
// from a queue (OK when it is empty).

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Automation.h"
#include "ClassRegistry.h"
#include "TAppServerListener.h"
#include "TApplication.h"
#include "TCompanyStore.h"
#include "TListItems.h"
#include "TListView.h"
#include "TToolButton.h"
#include "TestHost.h"
#include "TdmReportCounter.h"
#include "SchemeForm.h"

// A single lambda serves both CheckValue and QueryData. For ADMMB it writes a fixed five-element
// row into the by-reference fifth argument and returns true. For GENES with an array as the fourth
// argument, the array's elements become a key that is looked up as a master row of company "01".
// Any other table, or a non-array argument, gives false.
class TSchemeValidator : public DispatchObject {
 public:
  explicit TSchemeValidator(std::string databasePath) : FDatabasePath(std::move(databasePath)) {
    auto check = [this](std::span<Variant> args) {
      const std::string table = VarToStr(Arg(args, 0));
      const Variant& params = Arg(args, 3).Deref();
      if (table == "ADMMB") {
        Arg(args, 4).Deref() = Variant::ArrayOf({Variant("Scheme report"), Variant(""), Variant(""), Variant(""), Variant("N")});
        return Variant(true);
      }
      if (table != "GENES" || !params.IsArray()) return Variant(false);
      std::vector<std::string> key;
      for (int i = params.LowBound(); i <= params.HighBound(); ++i) key.push_back(VarToStr(params[i]));
      // The store is opened, not created, on every call, so the lookup sees rows written to the
      // database since the fixture started.
      TCompanyStore store(FDatabasePath, false);
      return Variant(store.MasterRow("GENES", "01", key).has_value());
    };
    Method("CheckValue", check);
    Method("QueryData", check);
  }

 private:
  std::string FDatabasePath;
};

// GetMessage answers "message " followed by the type and the number, for example "message
// E000006", so tests can match the dialog text without a catalogue. Com_Counter and Com_Validator
// return the same shared objects on every call.
class TSchemeHost : public DispatchObject {
 public:
  explicit TSchemeHost(const std::string& databasePath) : Validator(std::make_shared<TSchemeValidator>(databasePath)) {
    Method("VersionType", [](std::span<Variant>) { return Variant(1); });
    Method("ProductID", [](std::span<Variant>) { return Variant(7); });
    Method("GetMessage", [](std::span<Variant> args) {
      return Variant("message " + VarToStr(Arg(args, 0)) + VarToStr(Arg(args, 1)));
    });
    Method("Com_Counter", [this](std::span<Variant>) { return Variant(DispatchPtr(Counter)); });
    Method("Com_Validator", [this](std::span<Variant>) { return Variant(DispatchPtr(Validator)); });
  }
  std::shared_ptr<TTestCounter> Counter = std::make_shared<TTestCounter>();
  std::shared_ptr<TSchemeValidator> Validator;
};

class SchemeFixture : public ::testing::Test {
 protected:
  explicit SchemeFixture(bool overTcp = false, std::string uiCodePage = "936")
      : FOverTcp(overTcp), FUICodePage(std::move(uiCodePage)) {}

  void SetUp() override {
    { TCompanyStore create(DatabasePath(), true); }
    RegisterSchemeForm();
    std::string address = "127.0.0.1";
    int port = 211;
    if (FOverTcp) {
      TAppServerListener::Options options;
      // Port 0 lets the listener take a free port. The real port is read only after Start, and the
      // client is pointed at "localhost" instead of 127.0.0.1.
      options.Port = 0;
      options.Workers = 2;
      const std::string path = DatabasePath();
      FListener = std::make_unique<TAppServerListener>(options, [path](const std::string& name, const TCaller& caller) {
        return name == TfrmSchemeGene::ServerName ? std::make_shared<TdmReportCounter>(path, caller) : nullptr;
      });
      FListener->Start();
      address = "localhost";
      port = FListener->Port();
    } else {
      const std::string path = DatabasePath();
      // In-process mode creates the counter through the class registry under the same server name,
      // and TearDown removes the registration.
      ClassRegistry::Register(TfrmSchemeGene::ServerName, [path] { return std::make_shared<TdmReportCounter>(path); });
    }
    // The client finds this file through KW_REGISTRY_FILE. Both paths end in inst/, where
    // OrvaneC.ini is written next.
    FDir.Write("registry.reg",
               "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\r\n\"ClientPath\"=\"" + FDir.Path() +
                   "inst/\"\r\n\"ServerPath\"=\"" + FDir.Path() + "inst/\"\r\n\"ProfileType\"=\"0\"\r\n");
    FDir.Write("inst/OrvaneC.ini", "[Server Information]\r\nComputerName=" + address + "\r\nServerPort=" +
                                       std::to_string(port) + "\r\n[CodePage]\r\nUICodePage=" + FUICodePage +
                                       "\r\nDBCodePage=936\r\n");
    // Each modal dialog is recorded by its "Message" control's caption, or by its own caption when
    // there is none. It is then answered from the front of Answers, with mrOk once the queue is
    // empty.
    FUi.SetModalStep([this](TForm& dialog) {
      TComponent* message = dialog.FindComponent("Message");
      Dialogs.push_back(message ? static_cast<TControl*>(message)->GetCaption() : dialog.GetCaption());
      const int answer = Answers.empty() ? mrOk : Answers.front();
      if (!Answers.empty()) Answers.pop_front();
      dialog.SetModalResult(answer);
    });
  }

  // Forms are freed and pending messages processed before the listener stops, so no form is still
  // using a connection while the server shuts down.
  void TearDown() override {
    for (auto& form : FForms)
      if (form) form->Free();
    Application->ProcessMessages();
    if (FListener) FListener->Stop();
    if (!FOverTcp) ClassRegistry::Unregister(TfrmSchemeGene::ServerName);
  }

  std::string DatabasePath() const { return FDir.Path() + "company.db"; }

  // An initialised form of the user and program, its scheme list loaded.
  TfrmSchemeGene* OpenForm(const std::string& user = "user1", const std::string& module = "/opt/kw/ZELX02C.so") {
    // The host array has five elements: user, company, database, 0 and an empty string. EXPECT
    // rather than ASSERT lets the form still be returned when initialising or loading fails.
    auto* form = CreateObject<TfrmSchemeGene>(Application);
    FForms.emplace_back(form);
    form->SetModuleFileName(module);
    form->HostObject = Variant(DispatchPtr(Host));
    Variant params = Variant::ArrayOf({Variant(user), Variant("C01"), Variant("demo.db"), Variant(0), Variant("")});
    EXPECT_TRUE(form->Initialize(params));
    EXPECT_TRUE(form->LoadSchemeList());
    return form;
  }

  static std::vector<std::string> Listed(TfrmSchemeGene* form) {
    std::vector<std::string> names;
    const TListItems* items = form->lstCondition->GetItems();
    for (int i = 0; i < items->Count(); ++i) names.push_back(items->Item(i)->GetCaption());
    return names;
  }

  static TListItem* ItemNamed(TfrmSchemeGene* form, const std::string& name) {
    const TListItems* items = form->lstCondition->GetItems();
    for (int i = 0; i < items->Count(); ++i)
      if (items->Item(i)->GetCaption() == name) return items->Item(i);
    return nullptr;
  }

  // Selects the scheme and opens it as a click on Open does.
  static void OpenScheme(TfrmSchemeGene* form, const std::string& name) {
    TListItem* item = ItemNamed(form, name);
    ASSERT_NE(item, nullptr) << name;
    form->lstCondition->SetSelected(item);
    form->btnOpenClick(form->btnOpen);
  }

  // Members initialise in declaration order. FDir must come before the environment values and
  // Host, because they are built from its path.
  ScopedTempDir FDir;
  ScopedEnv FCodePage{"KW_SYSTEM_CODEPAGE", "936"};
  ScopedEnv FRegistry{"KW_REGISTRY_FILE", FDir.Path() + "registry.reg"};
  ScopedEnv FState{"XDG_STATE_HOME", FDir.Path() + "state"};
  bool FOverTcp;
  std::string FUICodePage;
  std::unique_ptr<TAppServerListener> FListener;
  Automation FUi;
  std::shared_ptr<TSchemeHost> Host = std::make_shared<TSchemeHost>(FDir.Path() + "company.db");
  // Each weak reference is checked before Free, so a form that is already gone is skipped.
  std::vector<TWeakRef<TfrmSchemeGene>> FForms;
  std::vector<std::string> Dialogs;
  std::deque<int> Answers;
};
