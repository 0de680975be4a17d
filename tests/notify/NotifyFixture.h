/*
 * Builds a temporary client installation for each test: a registry file pointing both client and
 * server paths at its inst folder, client and server settings files carrying the interface code
 * page, and the shipped CHT and ENG files of TfrmNotify and TfrmPortalUser. Environment variables
 * point the system code page, the registry file, and the state and temp folders at it. SetUp
 * registers the requester's resource, routes every modal form to Step, and creates the requester
 * with a user and company. Step runs the test's entry for that form's class, or records a message
 * dialog's text and confirms it. TearDown frees the requester and then processes pending messages.
 */
#pragma once
// A temporary client installation (registry file, client and server settings, language files)
// and a requesting condition form with scripted lookups; modal forms are answered by the test's
// steps and message dialogs are recorded and closed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Automation.h"
#include "ClassBuilder.h"
#include "FormResources.h"
#include "TApplication.h"
#include "TControl.h"
#include "TestFolders.h"
#include "TfrmBaseGene.h"

class TfrmRequester : public TfrmBaseGene {
 public:
  explicit TfrmRequester(TComponent* owner) : TfrmBaseGene(owner) {}
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TfrmRequester>("TfrmRequester", TfrmBaseGene::StaticClass()).Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Each lookup is logged as "table/kind" and answered with LookupAnswer, which stays blank unless
  // a test sets it.
  void LookupData(const std::string& table, const std::string& kind, Variant& result, bool, const std::string&,
                  const Variant&) override {
    Lookups.push_back(table + "/" + kind);
    result = LookupAnswer;
  }
  Variant LookupAnswer;
  std::vector<std::string> Lookups;
};

inline std::string ShippedLanguageFile(const std::string& code, const std::string& package) {
  return ReadFileText(std::string(std::getenv("KW_SOURCE_DIR")) + "/language/MultiLanguage/" + code + "/" + package +
                      ".Lng");
}

class NotifyFixture : public ::testing::Test {
 protected:
  // Subclasses change FUICodePage in their constructors, since SetUp writes it into both settings
  // files.
  explicit NotifyFixture(std::string uiCodePage = "936") : FUICodePage(std::move(uiCodePage)) {}

  void SetUp() override {
    FDir.Write("registry.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\r\n\"ClientPath\"=\"" +
                                   Inst() + "\"\r\n\"ServerPath\"=\"" + Inst() + "\"\r\n\"ProfileType\"=\"0\"\r\n");
    FDir.Write("inst/OrvaneC.ini", "[Server Information]\r\nComputerName=127.0.0.1\r\n[CodePage]\r\nUICodePage=" +
                                       FUICodePage + "\r\nDBCodePage=936\r\n");
    FDir.Write("inst/OrvaneS.ini", "[CodePage]\r\nUICodePage=" + FUICodePage + "\r\nDBCodePage=936\r\n");
    for (const char* package : {"TfrmNotify", "TfrmPortalUser"})
      for (const char* code : {"CHT", "ENG"})
        FDir.Write("inst/MultiLanguage/" + std::string(code) + "/" + package + ".Lng",
                   ShippedLanguageFile(code, package));
    RegisterFormResource("TfrmRequester.dfm", "inherited frmRequester: TfrmRequester\nend\n");
    // The modal step is installed before the requester is created, so any modal form shown from
    // then on goes through Step.
    FUi.SetModalStep([this](TForm& form) { Step(form); });
    Requester = CreateObject<TfrmRequester>(Application);
    Requester->UserID = "u01";
    Requester->CompanyID = "C01";
  }

  void TearDown() override {
    Requester->Free();
    Application->ProcessMessages();
  }

  std::string Inst() const { return FDir.Path() + "inst/"; }

  // The steps for modal forms of a class; message dialogs are recorded and confirmed.
  std::map<std::string, std::function<void(TForm&)>> Steps;
  std::vector<std::string> Messages;

  ScopedTempDir FDir;
  // Members are initialised in declaration order, so FDir exists before the three variables built
  // from its path.
  ScopedEnv FCodePage{"KW_SYSTEM_CODEPAGE", "936"};
  ScopedEnv FRegistry{"KW_REGISTRY_FILE", FDir.Path() + "registry.reg"};
  ScopedEnv FState{"XDG_STATE_HOME", FDir.Path() + "state"};
  ScopedEnv FTemp{"TMPDIR", FDir.Path()};
  std::string FUICodePage;
  Automation FUi;
  TfrmRequester* Requester = nullptr;

 private:
  // Forms are matched by class name; a message dialog's text is taken from its "Message"
  // component, or else from its caption, and mrOk ends its modal loop.
  void Step(TForm& form) {
    auto step = Steps.find(form.ClassName());
    if (step != Steps.end()) return step->second(form);
    TComponent* message = form.FindComponent("Message");
    Messages.push_back(message ? static_cast<TControl*>(message)->GetCaption() : form.GetCaption());
    form.SetModalResult(mrOk);
  }
};
