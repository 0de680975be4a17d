#pragma once
// The assembly-order form of the library, initialised in a temporary installation against the
// real host services (kwhost's host object over a seeded company database) and the application
// server's report object in this process, with message dialogs answered and recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Automation.h"
#include "ClassRegistry.h"
#include "TApplication.h"
#include "TCompanyStore.h"
#include "TDemoCompany.h"
#include "THostContext.h"
#include "THostObject.h"
#include "TWeakRef.h"
#include "TdmReportCounter.h"
#include "TestFolders.h"
#include "TfrmZelr07.h"

// Rows of a lookup window's answer.
inline Variant Rows(std::initializer_list<std::vector<std::string>> rows) {
  std::vector<Variant> answer;
  for (const auto& row : rows) {
    std::vector<Variant> columns(row.begin(), row.end());
    answer.push_back(Variant::ArrayOf(columns));
  }
  return Variant::ArrayOf(answer);
}

class ReportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir.Write("registry.reg",
               "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\r\n\"ClientPath\"=\"" + FDir.Path() +
                   "inst/\"\r\n\"ServerPath\"=\"" + FDir.Path() + "inst/\"\r\n\"ProfileType\"=\"0\"\r\n");
    FDir.Write("inst/OrvaneC.ini",
               "[Server Information]\r\nComputerName=127.0.0.1\r\nServerPort=211\r\n[CodePage]\r\nUICodePage=936"
               "\r\nDBCodePage=936\r\n");
    TDemoCompany::Options options;
    options.Orders = 20;
    {
      TCompanyStore seed(Database(), true);
      TDemoCompany(options).Fill(seed);
    }
    Store = std::make_shared<TCompanyStore>(Database(), false);
    Context->Store = Store;
    ClassRegistry::Register(TdmReportCounter::ProgId,
                            [db = Database()] { return std::make_shared<TdmReportCounter>(db); });
    FUi.SetModalStep([this](TForm& dialog) {
      TComponent* message = dialog.FindComponent("Message");
      Dialogs.push_back(message ? static_cast<TControl*>(message)->GetCaption() : dialog.GetCaption());
      dialog.SetModalResult(mrOk);
    });
  }

  void TearDown() override {
    if (FAlive) Form->Free();
    Application->ProcessMessages();
    ClassRegistry::Unregister(TdmReportCounter::ProgId);
  }

  std::string Database() const { return FDir.Path() + "company.db"; }

  // Creates the library's report form and initialises it for the user; false when it refused.
  bool Open(const std::string& user = "U001") {
    Form = dynamic_cast<TfrmZelr07*>(frmBaseGeneClass->Create(Application));
    FAlive = TWeakRef<TfrmZelr07>(Form);
    Form->SetModuleFileName(FDir.Path() + "libZELR07C.so");
    Form->HostObject = Variant(DispatchPtr(std::make_shared<THostObject>(Context)));
    Variant params = Variant::ArrayOf({Variant(user), Variant("KWT01"), Variant("KWTDEMO"), Variant(0), Variant("")});
    const bool initialised = Form->Initialize(params);
    // As the host does: the form is shown once it is initialised.
    Form->Show();
    return initialised;
  }

  // The message codes the form asked the host for, in order.
  std::vector<std::string> MessageCodes() const {
    std::vector<std::string> codes;
    for (const THostCall& call : Context->Calls)
      if (call.Member == "GetMessage") codes.push_back(call.Detail);
    return codes;
  }
  size_t CallCount(const std::string& member) const {
    size_t count = 0;
    for (const THostCall& call : Context->Calls) count += call.Member == member;
    return count;
  }

  ScopedTempDir FDir;
  ScopedEnv FCodePage{"KW_SYSTEM_CODEPAGE", "936"};
  ScopedEnv FRegistry{"KW_REGISTRY_FILE", FDir.Path() + "registry.reg"};
  ScopedEnv FState{"XDG_STATE_HOME", FDir.Path() + "state"};
  Automation FUi;
  std::shared_ptr<TCompanyStore> Store;
  std::shared_ptr<THostContext> Context = std::make_shared<THostContext>();
  TfrmZelr07* Form = nullptr;
  TWeakRef<TfrmZelr07> FAlive;
  std::vector<std::string> Dialogs;
};
