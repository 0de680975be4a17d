/*
 * Each control builds its class info once with ClassBuilder, in a function-local static inside
 * StaticClass, and ClassType returns that info so the property system sees the most derived class.
 * The inline references at the end call every StaticClass during start-up, which puts the three
 * classes in the class list. The published Text, Caption and ModalResult properties and the
 * OnChange event are what the property tests walk.
 */
#pragma once
// Small controls for the framework's own tests: an edit that takes typed characters, a button
// that sets its form's modal result, and a container panel.

#include <string>
#include <vector>

#include "ClassBuilder.h"
#include "TForm.h"
#include "TWinControl.h"
#include "TypInfo.h"
#include "StandardIdents.h"

class TTestEdit : public TWinControl {
 public:
  explicit TTestEdit(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 120, 21);
  }
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TTestEdit>("TTestEdit", TWinControl::StaticClass())
                                       .Property("Text", &TControl::GetText, &TControl::SetText, "")
                                       .Event("OnChange", &TTestEdit::OnChange)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TNotifyEvent OnChange;

 protected:
  // Asks for arrow keys and characters, so dialog key handling passes them to the edit.
  uint32_t DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  // The base runs first, so its handling sees the key. Key 8 drops the last byte of non-empty text
  // and printable keys append their UTF-8 form. Every other key, including 8 on empty text,
  // returns without firing OnChange.
  void KeyPress(char32_t& key) override {
    TWinControl::KeyPress(key);
    if (key == 8 && !GetText().empty()) {
      SetText(GetText().substr(0, GetText().size() - 1));
    } else if (key >= 0x20) {
      SetText(GetText() + CharToUtf8(key));
    } else {
      return;
    }
    OnChange(this);
  }
};

class TTestButton : public TWinControl {
 public:
  explicit TTestButton(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
  }
  static const ClassInfo& StaticClass() {
    // ModalResult is published with identifiers, so its text form and the round-trip's value
    // choice both use them.
    static const ClassInfo& info = ClassBuilder<TTestButton>("TTestButton", TWinControl::StaticClass())
                                       .Property("Caption", &TControl::GetCaption, &TControl::SetCaption, "")
                                       .Ident("ModalResult", &TTestButton::GetModalResult, &TTestButton::SetModalResult,
                                              ModalResultIdents(), mrNone)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult result) { FModalResult = result; }
  // The form's modal result is set before the base Click runs, and only when the button has a
  // result other than mrNone and sits on a form.
  void Click() override {
    if (TForm* form = GetParentForm(this); form && FModalResult != mrNone) form->SetModalResult(FModalResult);
    TWinControl::Click();
  }

 private:
  TModalResult FModalResult = mrNone;
};

class TTestPanel : public TWinControl {
 public:
  explicit TTestPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TTestPanel>("TTestPanel", TWinControl::StaticClass())
                                       .Property("Caption", &TControl::GetCaption, &TControl::SetCaption, "")
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }
};

// In the class list before any description names them.
inline const ClassInfo& RegisteredTestEdit = TTestEdit::StaticClass();
inline const ClassInfo& RegisteredTestButton = TTestButton::StaticClass();
inline const ClassInfo& RegisteredTestPanel = TTestPanel::StaticClass();
