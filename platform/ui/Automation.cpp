/*
 * Drives forms with the same messages a user's input produces. Name paths are resolved by walking
 * from a form through owned components, child controls and object properties. Typing, key presses
 * and clicks are sent to the control found, as key, character and mouse messages. Each Automation
 * puts its own modal driver into the application while it lives and puts the previous one back
 * when it ends. Modal forms shown meanwhile are answered first from the queued button names, then
 * by the step, else they fail.
 */
#include "Automation.h"

#include "PropByName.h"
#include "TForm.h"
#include "TScreen.h"
#include "Text.h"
#include "TypInfo.h"
#include "Utf8Text.h"

namespace {

// Splits at every dot and keeps empty parts: "" gives one empty part, and "frmMain..btnOk" gives
// "frmMain", "" and "btnOk". The result is never empty, which Find relies on when it reads
// parts[0].
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// Printable ASCII from space to tilde. Type sends these as a full key stroke and everything else
// as a character alone.
bool IsTypedKey(char32_t c) { return c >= 0x20 && c < 0x7F; }

// Lower-case letters become their upper-case key code ('q' gives 'Q'); every other character is
// passed through as its own value.
uint16_t VirtualKeyOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 'A');
  return static_cast<uint16_t>(c);
}

// The character a key press produces, 0 for keys that produce none.
char32_t CharOfKey(uint16_t key, TShiftState shift) {
  if (InShift(shift, ssCtrl) || InShift(shift, ssAlt)) return 0;
  switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_BACK:
    case VK_TAB:
    case VK_SPACE:
      return key;
    default:
      break;
  }
  if (key >= '0' && key <= '9') return key;
  if (key >= 'A' && key <= 'Z') return InShift(shift, ssShift) ? key : key - 'A' + 'a';
  return 0;
}

}  // namespace

// Keeps the driver it replaces, which the destructor puts back. Nested Automation objects
// therefore restore the right driver only when they end in the reverse order of their creation.
Automation::Automation() {
  FPreviousDriver = Application->SetModalDriver([this](TForm& form) { DriveModal(form); });
}

Automation::~Automation() { Application->SetModalDriver(std::move(FPreviousDriver)); }

TForm* Automation::ActiveForm() {
  if (TForm* modal = Application->ModalForm()) return modal;
  return Screen->GetActiveForm();
}

TWinControl* Automation::FocusedControl() {
  TForm* form = ActiveForm();
  return form ? form->Focus().FocusedControl() : nullptr;
}

TComponent* Automation::Find(std::string_view path) {
  auto parts = SplitPath(path);
  // The first part picks the form: empty or "@" means the active form, and any other name is
  // looked up among the screen's forms.
  TComponent* current = parts[0].empty() || parts[0] == "@" ? ActiveForm() : Screen->FindForm(parts[0]);
  for (size_t i = 1; current && i < parts.size(); ++i) {
    // Each later part is tried as an owned component, then as a child control by case-insensitive
    // name, then as an object-valued property. The first hit wins, and a miss ends the walk with
    // nullptr.
    TComponent* next = current->FindComponent(parts[i]);
    if (auto* parent = dynamic_cast<TWinControl*>(current); !next && parent) {
      for (int c = 0; c < parent->ControlCount() && !next; ++c)
        if (SameText(parent->Controls(c)->GetName(), parts[i])) next = parent->Controls(c);
    }
    if (!next) {
      const PropInfo* prop = current->ClassType().FindProp(parts[i]);
      if (prop && prop->Kind == tkClass) next = dynamic_cast<TComponent*>(prop->GetObject(*current));
    }
    current = next;
  }
  return current;
}

TComponent& Automation::Get(std::string_view path) {
  if (TComponent* component = Find(path)) return *component;
  throw EAutomationError("No component " + std::string(path));
}

TControl& Automation::GetControl(std::string_view path) {
  auto* control = dynamic_cast<TControl*>(&Get(path));
  if (!control) throw EAutomationError(std::string(path) + " is no control");
  return *control;
}

void Automation::Focus(std::string_view path) {
  auto* control = dynamic_cast<TWinControl*>(&GetControl(path));
  if (!control) throw EAutomationError(std::string(path) + " cannot take the focus");
  control->SetFocus();
}

void Automation::Type(std::string_view path, std::string_view text) {
  Focus(path);
  // Held weakly because a handler run by any of the messages below may destroy the control. It is
  // checked before each character and between the messages of one character.
  const TWeakRef<TWinControl> control(dynamic_cast<TWinControl*>(&GetControl(path)));
  for (char32_t c : ToCodePoints(text)) {
    if (!control) throw EAutomationError(std::string(path) + " went away while typing");
    if (!IsTypedKey(c)) {
      control->Perform(WM_CHAR, c);
      continue;
    }
    uint16_t key = VirtualKeyOf(c);
    // Upper-case letters are sent with Shift held, so handlers see the state a real keyboard would
    // give.
    TShiftState shift = (c >= 'A' && c <= 'Z') ? SetOf(ssShift) : NoShift;
    control->Perform(WM_KEYDOWN, key, KeyLParam(shift));
    if (control) control->Perform(WM_CHAR, c);
    if (control) control->Perform(WM_KEYUP, key, KeyLParam(shift));
  }
}

void Automation::PressKey(uint16_t key, TShiftState shift) {
  TForm* form = ActiveForm();
  if (!form) throw EAutomationError("No active form to press a key on");
  TWinControl* focused = form->Focus().FocusedControl();
  // With nothing focused, the form itself takes the key.
  const TWeakRef<TWinControl> target(focused ? focused : form);
  // A key taken as a dialog key (Tab, a default button's Enter) produces no character; a key
  // consumed by key-down handlers still does, as on the desktop.
  bool dialogKey = target->Perform(WM_KEYDOWN, key, KeyLParam(shift)) == KeyTakenByDialog;
  if (!target) return;
  char32_t c = CharOfKey(key, shift);
  if (c != 0 && !dialogKey) target->Perform(WM_CHAR, c);
  if (target) target->Perform(WM_KEYUP, key, KeyLParam(shift));
}

void Automation::ClickControl(TControl& control) {
  // A hidden or disabled control raises an error instead of being ignored. A click lands at the
  // centre: for example (40, 12) on an 80 by 24 control.
  if (!control.Showing()) throw EAutomationError(control.GetName() + " is not showing and cannot be clicked");
  if (!control.EnabledInChain()) throw EAutomationError(control.GetName() + " is disabled and cannot be clicked");
  ::ClickControl(&control, {control.GetWidth() / 2, control.GetHeight() / 2});
}

void Automation::Click(std::string_view path) { ClickControl(GetControl(path)); }

void Automation::DoubleClick(std::string_view path) {
  // The full click runs first, then the double-click message and a release, in the order a desktop
  // mouse produces them. The weak reference catches a control destroyed by the first click.
  const TWeakRef<TControl> control(&GetControl(path));
  ClickControl(*control);
  if (!control) return;
  LPARAM at = MouseLParam(control->GetWidth() / 2, control->GetHeight() / 2);
  control->Perform(WM_LBUTTONDBLCLK, SetOf(ssLeft), at);
  if (control) control->Perform(WM_LBUTTONUP, 0, at);
}

void Automation::ChooseItem(std::string_view path, std::string_view item) { GetControl(path).ChooseItem(item); }

Variant Automation::Read(std::string_view path, std::string_view property) { return GetPropValue(Get(path), property); }

std::string Automation::ReadText(std::string_view path, std::string_view property) {
  return GetPropText(Get(path), property);
}

void Automation::Write(std::string_view path, std::string_view property, const Variant& value) {
  SetPropValue(Get(path), property, value);
}

void Automation::ProcessMessages() { Application->ProcessMessages(); }

void Automation::AnswerNextDialog(std::string buttonName) { FAnswers.push_back(std::move(buttonName)); }

void Automation::DriveModal(TForm& form) {
  if (!FAnswers.empty()) {
    // Answers are used first in, first out. Each is removed before its click, so a modal form
    // opened by that click takes the next answer.
    std::string name = FAnswers.front();
    FAnswers.pop_front();
    // Looked up among the modal form's owned components only, not as a name path.
    auto* control = dynamic_cast<TControl*>(form.FindComponent(name));
    if (!control) throw EAutomationError("The modal form " + form.GetCaption() + " has no button " + name);
    ClickControl(*control);
    return;
  }
  if (FStep) {
    FStep(form);
    return;
  }
  throw EModalError("Nothing answers the modal form '" + form.GetCaption() + "' (" + form.ClassName() + ")");
}
