#pragma once
// A shown form to put controls on, with an automation driver and an event log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Automation.h"
#include "EditMask.h"
#include "PropByName.h"
#include "TApplication.h"
#include "TForm.h"
#include "TypInfo.h"

class ControlTest : public ::testing::Test {
 protected:
  using Log = std::vector<std::string>;

  void SetUp() override {
    FForm = CreateObject<TForm>(Application);
    FFormRef = FForm;
    FForm->SetName("frmHost");
    FForm->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    if (FFormRef) FForm->Free();
    Application->ProcessMessages();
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
  // A left click in the middle of the control.
  static void ClickControl(TControl* control) {
    ::ClickControl(control, {control->GetWidth() / 2, control->GetHeight() / 2});
  }
  Log TakeLog() {
    Log log = std::move(FLog);
    FLog.clear();
    return log;
  }

  TForm* FForm = nullptr;
  TWeakRef<TForm> FFormRef;
  Automation FUi;
  Log FLog;
};
