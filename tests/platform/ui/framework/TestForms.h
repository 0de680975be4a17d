/*
 * Each form class builds its ClassInfo once, on the first call to StaticClass. That info carries
 * the class name, the parent class's info and named fields and methods, so a form description can
 * refer to controls and handlers by those strings. ClassType is overridden at each level and
 * returns the most derived class's info. RegisterTestForms reads the three .dfm texts from the
 * data folder and registers each one under its file name. All handlers write into the form's Log,
 * and the CloseAction and RefuseExitOf fields let a test decide what FormClose and ControlExit do.
 */
#pragma once
// Three form classes, each deriving from the one before, whose descriptions live in data/:
// TTestBaseForm (edits, a panel with buttons), TTestMidForm (changes and adds a control) and
// TTestForm (adds a button and handlers). Handlers write what happens into Log.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "FormResources.h"
#include "TestControls.h"

class TTestBaseForm : public TForm {
 public:
  explicit TTestBaseForm(TComponent* owner) : TForm(owner) {}
  static const ClassInfo& StaticClass() {
    // Because this is a function-local static, the chain is built on the first call only. Each
    // string must match the member it names, and the parent's info links this class to the
    // inherited fields and methods.
    static const ClassInfo& info = ClassBuilder<TTestBaseForm>("TTestBaseForm", TForm::StaticClass())
                                       .Field("edFirst", &TTestBaseForm::edFirst)
                                       .Field("edSecond", &TTestBaseForm::edSecond)
                                       .Field("pnlBottom", &TTestBaseForm::pnlBottom)
                                       .Field("btnOk", &TTestBaseForm::btnOk)
                                       .Field("btnCancel", &TTestBaseForm::btnCancel)
                                       .Method("FormKeyDown", &TTestBaseForm::FormKeyDown)
                                       .Method("FormKeyPress", &TTestBaseForm::FormKeyPress)
                                       .Method("FormClose", &TTestBaseForm::FormClose)
                                       .Method("ControlEnter", &TTestBaseForm::ControlEnter)
                                       .Method("ControlExit", &TTestBaseForm::ControlExit)
                                       .Build();
    return info;
  }
  // A form reached through a TForm pointer still reports its own class and not TForm's.
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // These stay null until they are assigned. StaticClass exposes them by name, so each name string
  // must stay paired with its member.
  TTestEdit* edFirst = nullptr;
  TTestEdit* edSecond = nullptr;
  TTestPanel* pnlBottom = nullptr;
  TTestButton* btnOk = nullptr;
  TTestButton* btnCancel = nullptr;

  // Holds one line per handler call, in the order the calls happened.
  std::vector<std::string> Log;
  // FormClose copies this into the action it receives, and it starts as caHide.
  TCloseAction CloseAction = caHide;
  std::string RefuseExitOf;  // an edit that keeps the focus when left (a failed check)

  // Logs the key code and appends " Ctrl" when Ctrl is held. Setting key to 0 for F2 means no one
  // after this handler sees the key. Escape asks the form to Close.
  void FormKeyDown(TObject*, uint16_t& key, TShiftState shift) {
    Log.push_back("FormKeyDown " + std::to_string(key) + (InShift(shift, ssCtrl) ? " Ctrl" : ""));
    if (key == VK_F2) key = 0;
    if (key == VK_ESCAPE) Close();
  }
  // Turns Enter into a move to the next control. The key is cleared so the Enter character goes no
  // further, then WM_NEXTDLGCTL with zero parameters moves the focus forward. Every other
  // character passes through unchanged.
  void FormKeyPress(TObject*, char32_t& key) {
    if (key != U'\r') return;
    key = 0;
    Perform(WM_NEXTDLGCTL, 0, 0);
  }
  // Logs "Close" and hands back whatever action the test stored in CloseAction.
  void FormClose(TObject*, TCloseAction& action) {
    Log.push_back("Close");
    action = CloseAction;
  }
  void ControlEnter(TObject* sender) { Log.push_back("Enter " + static_cast<TComponent*>(sender)->GetName()); }
  // The sender is cast to TWinControl, so this handler suits only windowed controls. When the
  // control's name equals RefuseExitOf, focus is put back on it after the exit is logged.
  void ControlExit(TObject* sender) {
    auto* control = static_cast<TWinControl*>(sender);
    Log.push_back("Exit " + control->GetName());
    if (control->GetName() == RefuseExitOf) control->SetFocus();
  }
};

class TTestMidForm : public TTestBaseForm {
 public:
  explicit TTestMidForm(TComponent* owner) : TTestBaseForm(owner) {}
  // Built the same way as the base class, with TTestBaseForm's info as the parent; it adds only
  // the third edit and its change handler.
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TTestMidForm>("TTestMidForm", TTestBaseForm::StaticClass())
                                       .Field("edThird", &TTestMidForm::edThird)
                                       .Method("ThirdChange", &TTestMidForm::ThirdChange)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TTestEdit* edThird = nullptr;
  // Expects edThird to be assigned before any change arrives, and logs its current text, e.g.
  // "Change abc".
  void ThirdChange(TObject*) { Log.push_back("Change " + edThird->GetText()); }
};

class TTestForm : public TTestMidForm {
 public:
  explicit TTestForm(TComponent* owner) : TTestMidForm(owner) {}
  static const ClassInfo& StaticClass() {
    static const ClassInfo& info = ClassBuilder<TTestForm>("TTestForm", TTestMidForm::StaticClass())
                                       .Field("btnAsk", &TTestForm::btnAsk)
                                       .Method("OkClick", &TTestForm::OkClick)
                                       .Method("AskClick", &TTestForm::AskClick)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TTestButton* btnAsk = nullptr;
  // Stays -1 until AskClick stores MessageDlg's result.
  int Answer = -1;
  void OkClick(TObject*) { Log.push_back("OkClick"); }
  // Shows a Yes/No confirmation and keeps the result so a test can check which button was chosen.
  void AskClick(TObject*) { Answer = MessageDlg("Delete the row?", mtConfirmation, mbYesNo); }
};

// Reads the whole file in binary mode so its bytes, line endings included, stay as written. The
// folder comes from KW_SOURCE_DIR, or from the current folder when that variable is unset. A file
// that cannot be opened gives an empty string.
inline std::string ReadTestData(const std::string& name) {
  const char* root = std::getenv("KW_SOURCE_DIR");
  std::string path = std::string(root ? root : ".") + "/tests/platform/ui/framework/data/" + name;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Registers each description under its file name, base class first.
inline void RegisterTestForms() {
  for (const char* name : {"TTestBaseForm.dfm", "TTestMidForm.dfm", "TTestForm.dfm"})
    RegisterFormResource(name, ReadTestData(name));
}
