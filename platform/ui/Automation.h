#pragma once
// Driving forms without a display, as a user would: find components by name path, focus, type,
// press keys, click, choose items, answer modal dialogs, read and write properties.
//
// A name path starts with a form's name (or "" / "@" for the active form: the innermost modal
// form, else the screen's active form) followed by owned components, child controls or object
// properties: "frmMain.sp01.BeginEdit", "frmMain.pnlBottom.btnOk". An Automation object installs its modal driver while
// it exists; the driver answers modal forms with the queued answers (a button name to click), else runs the installed
// step, else fails the modal loop.

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "TApplication.h"
#include "UiTypes.h"
#include "Variant.h"

class TComponent;
class TControl;
class TWinControl;
class TForm;

class EAutomationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Automation {
 public:
  Automation();
  ~Automation();
  Automation(const Automation&) = delete;
  Automation& operator=(const Automation&) = delete;

  static TForm* ActiveForm();
  // The control with the keyboard focus on the active form; nullptr when none.
  static TWinControl* FocusedControl();
  // nullptr when the path leads nowhere.
  static TComponent* Find(std::string_view path);
  // Raises EAutomationError naming the part of the path that was not found.
  static TComponent& Get(std::string_view path);
  static TControl& GetControl(std::string_view path);

  void Focus(std::string_view path);
  // Focuses the control and types the text character by character (key down, character, key up
  // for ASCII; the character alone for others), so the control's change events fire.
  void Type(std::string_view path, std::string_view text);
  // A key with modifiers to the focused control of the active form, through its key preview.
  void PressKey(uint16_t key, TShiftState shift = NoShift);
  // A left click in the middle of a visible, enabled control (it takes the focus first when it
  // can; a click whose focus change is refused is dropped, as with a real mouse).
  void Click(std::string_view path);
  void DoubleClick(std::string_view path);
  void ChooseItem(std::string_view path, std::string_view item);

  Variant Read(std::string_view path, std::string_view property);
  std::string ReadText(std::string_view path, std::string_view property);
  void Write(std::string_view path, std::string_view property, const Variant& value);

  void ProcessMessages();

  // The next modal form is answered by clicking its component of that name ("Yes", "btnOk").
  void AnswerNextDialog(std::string buttonName);
  size_t PendingAnswers() const { return FAnswers.size(); }
  // What the driver does for a modal form when no answer is queued.
  void SetModalStep(ModalDriver step) { FStep = std::move(step); }

 private:
  void DriveModal(TForm& form);
  void ClickControl(TControl& control);

  std::deque<std::string> FAnswers;
  ModalDriver FStep;
  ModalDriver FPreviousDriver;
};
