#pragma once
// A shown form that records the lookup requests its controls send, with an automation driver
// that answers dialogs, and an event log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Automation.h"
#include "ClassBuilder.h"
#include "LookupRequest.h"
#include "TApplication.h"
#include "TForm.h"
#include "TypInfo.h"

// A form that keeps the control of every WM_F2LOOKUP it is sent.
class TLookupForm : public TForm {
 public:
  explicit TLookupForm(TComponent* owner) : TForm(owner) {}
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TLookupForm>("TLookupForm", TForm::StaticClass())
                                       .Message(WM_F2LOOKUP, &TLookupForm::WMLookup)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  std::vector<TObject*> Lookups;

 private:
  void WMLookup(TMessage& message) {
    EXPECT_EQ(message.WParam, 0u);
    Lookups.push_back(reinterpret_cast<TObject*>(message.LParam));
  }
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FForm = CreateObject<TLookupForm>(Application);
    FForm->SetName("frmHost");
    FForm->SetBounds(0, 0, 640, 480);
    FForm->Show();
  }
  void TearDown() override {
    if (FForm) FForm->Free();
    Application->ProcessMessages();
    EXPECT_EQ(FUi.PendingAnswers(), 0u) << "a dialog the test expected was not shown";
  }

  // A control of class T on `parent` (the form when none), owned by the form.
  template <class T>
  T* Add(const std::string& name, TWinControl* parent = nullptr) {
    T* control = new T(FForm);
    control->SetName(name);
    control->SetParent(parent ? parent : FForm);
    return control;
  }
  // A notify handler that writes "<what> <sender name>" into the log.
  TNotifyEvent Logger(const std::string& what) {
    return TNotifyEvent([this, what](TObject* sender) {
      auto* component = dynamic_cast<TComponent*>(sender);
      FLog.push_back(what + " " + (component ? component->GetName() : std::string("?")));
    });
  }
  // Shows every dialog's message in the log and presses its OK button.
  void AnswerDialogsWithOk() {
    FUi.SetModalStep([this](TForm& dialog) {
      TComponent* message = dialog.FindComponent("Message");
      FLog.push_back("dialog " + (message ? GetPropText(*message, "Caption") : std::string("?")));
      dynamic_cast<TControl&>(*dialog.FindComponent("OK")).Click();
    });
  }
  static void ClickControl(TControl* control) {
    ::ClickControl(control, {control->GetWidth() / 2, control->GetHeight() / 2});
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> log = std::move(FLog);
    FLog.clear();
    return log;
  }

  TLookupForm* FForm = nullptr;
  Automation FUi;
  std::vector<std::string> FLog;
};
