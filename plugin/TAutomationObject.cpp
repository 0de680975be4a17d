/*
 * Exposes the framework's form automation to a host as a late-bound object whose members are
 * registered by name in the constructor. Each member is a lambda that checks and converts its
 * Variant arguments, then calls either the Automation member FAutomation or the static Automation
 * lookups. TextArg checks text arguments, and KeyOf and ShiftOf turn key and modifier names into
 * codes. When a modal form comes up with no queued answer, FAutomation calls DriveModal, which
 * hands the form to the driver object stored by SetModalDriver. Instance hands out one shared
 * object for as long as some holder keeps it.
 */
#include "TAutomationObject.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "Messages.h"
#include "TForm.h"
#include "Text.h"

namespace {

// Follows a by-reference argument and accepts only a string variant, so a number is refused rather
// than converted. The index counts from 0, but the message counts from 1: a missing index 0 throws
// "too few arguments", and a wrong type at index 0 throws "argument 1 must be a text".
std::string TextArg(std::span<Variant> args, size_t index, const char* member) {
  if (index >= args.size()) throw EOleException(std::string(member) + ": too few arguments");
  const Variant& value = args[index].Deref();
  if (!value.IsString()) throw EOleException(std::string(member) + ": argument " + std::to_string(index + 1) + " must be a text");
  return value.ToString();
}

const std::map<std::string, uint16_t, std::less<>>& KeyNames() {
  // The immediately invoked lambda builds the map once, on the first call. std::less<> lets find
  // take the lookup string directly.
  static const std::map<std::string, uint16_t, std::less<>> names = [] {
    std::map<std::string, uint16_t, std::less<>> map = {
        {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN}, {"ESC", VK_ESCAPE},   {"ESCAPE", VK_ESCAPE},
        {"TAB", VK_TAB},      {"SPACE", VK_SPACE},   {"BACK", VK_BACK},    {"BACKSPACE", VK_BACK},
        {"DELETE", VK_DELETE}, {"INSERT", VK_INSERT}, {"HOME", VK_HOME},   {"END", VK_END},
        {"PAGEUP", VK_PRIOR}, {"PAGEDOWN", VK_NEXT}, {"LEFT", VK_LEFT},    {"UP", VK_UP},
        {"RIGHT", VK_RIGHT},  {"DOWN", VK_DOWN}};
    // The function keys are consecutive codes from VK_F1, so "F3" maps to VK_F1 + 2.
    for (int f = 1; f <= 12; ++f) map["F" + std::to_string(f)] = static_cast<uint16_t>(VK_F1 + f - 1);
    return map;
  }();
  return names;
}

// A number is used as the key code itself and must lie in 1 to 0xFE: 13 passes unchanged, while 0
// or 300 throw. Text is upper-cased first, so "a" and "A" both give 65, the character code of 'A'.
// Longer names such as "enter" come from KeyNames.
uint16_t KeyOf(const Variant& value) {
  if (value.IsNumeric()) {
    int32_t code = value.ToInt();
    if (code <= 0 || code > 0xFE) throw EOleException("PressKey: no key has the code " + std::to_string(code));
    return static_cast<uint16_t>(code);
  }
  std::string name = UpperCase(value.ToString());
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return static_cast<uint16_t>(name[0]);
  auto found = KeyNames().find(name);
  if (found == KeyNames().end()) throw EOleException("PressKey: unknown key " + value.ToString());
  return found->second;
}

// A blank value means no modifiers. A number from 0 to 7 is cast straight to the TShiftState bits.
// Text is split on '+', and each part is trimmed and matched without regard to case.
TShiftState ShiftOf(const Variant& value) {
  if (value.IsBlank()) return NoShift;
  if (value.IsNumeric()) {
    int32_t bits = value.ToInt();
    if (bits < 0 || bits > 7) throw EOleException("PressKey: modifiers out of range: " + std::to_string(bits));
    return static_cast<TShiftState>(bits);
  }
  TShiftState shift = NoShift;
  std::string text = UpperCase(value.ToString());
  // The loop runs while start <= size so that the part after the last '+' is still read. When no
  // '+' remains, find gives npos, min clamps it to size, and start becomes size + 1, which ends
  // the loop. For example, "Ctrl + Alt" gives ssCtrl|ssAlt. Empty parts, as in "Shift+" or "", are
  // skipped rather than refused.
  for (size_t start = 0; start <= text.size();) {
    size_t plus = std::min(text.find('+', start), text.size());
    std::string part = text.substr(start, plus - start);
    start = plus + 1;
    std::string name = Trim(part);
    if (name == "SHIFT") shift |= SetOf(ssShift);
    else if (name == "CTRL" || name == "CONTROL") shift |= SetOf(ssCtrl);
    else if (name == "ALT") shift |= SetOf(ssAlt);
    else if (!name.empty()) throw EOleException("PressKey: unknown modifier " + part);
  }
  return shift;
}

// Answers an empty name when there is no component, so ActiveForm and FocusedControl report ""
// instead of failing.
std::string NameOf(const TComponent* component) { return component ? component->GetName() : std::string(); }

}  // namespace

TAutomationObject::TAutomationObject() {
  RegisterComponentMembers();
  RegisterInputMembers();
  RegisterModalMembers();
  // FAutomation calls this step for a modal form that has no queued answer. The lambda captures
  // this, and FAutomation, being a member, dies with the object.
  FAutomation.SetModalStep([this](TForm& form) { DriveModal(form); });
}

// The static is a weak_ptr, so it does not keep the object alive. Once every holder lets go, the
// next call makes a fresh object with no driver and new FAutomation state.
std::shared_ptr<TAutomationObject> TAutomationObject::Instance() {
  static std::weak_ptr<TAutomationObject> current;
  std::shared_ptr<TAutomationObject> object = current.lock();
  if (!object) {
    object = std::make_shared<TAutomationObject>();
    current = object;
  }
  return object;
}

void TAutomationObject::RegisterComponentMembers() {
  // Exists answers false for a path that finds nothing.
  Method("Exists", [](std::span<Variant> args) { return Variant(Automation::Find(TextArg(args, 0, "Exists")) != nullptr); });
  Method("ClassName", [](std::span<Variant> args) {
    return Variant(Automation::Get(TextArg(args, 0, "ClassName")).ClassName());
  });
  Method("Read", [this](std::span<Variant> args) {
    return FAutomation.Read(TextArg(args, 0, "Read"), TextArg(args, 1, "Read"));
  });
  Method("ReadText", [this](std::span<Variant> args) {
    return Variant(FAutomation.ReadText(TextArg(args, 0, "ReadText"), TextArg(args, 1, "ReadText")));
  });
  Method("Write", [this](std::span<Variant> args) {
    std::string path = TextArg(args, 0, "Write");
    std::string property = TextArg(args, 1, "Write");
    // The value is dereferenced, so a by-reference argument writes the value it points at.
    FAutomation.Write(path, property, Arg(args, 2).Deref());
    return Variant();
  });
  Property("ActiveForm", [] { return Variant(NameOf(Automation::ActiveForm())); });
  Property("FocusedControl", [] { return Variant(NameOf(Automation::FocusedControl())); });
}

void TAutomationObject::RegisterInputMembers() {
  Method("Focus", [this](std::span<Variant> args) {
    FAutomation.Focus(TextArg(args, 0, "Focus"));
    return Variant();
  });
  Method("Type", [this](std::span<Variant> args) {
    FAutomation.Type(TextArg(args, 0, "Type"), TextArg(args, 1, "Type"));
    return Variant();
  });
  Method("PressKey", [this](std::span<Variant> args) {
    // The key is converted before the modifiers, so an unknown key is reported first. The
    // modifiers argument is optional and means no modifiers when absent.
    uint16_t key = KeyOf(Arg(args, 0).Deref());
    FAutomation.PressKey(key, args.size() > 1 ? ShiftOf(args[1].Deref()) : NoShift);
    return Variant();
  });
  Method("Click", [this](std::span<Variant> args) {
    FAutomation.Click(TextArg(args, 0, "Click"));
    return Variant();
  });
  Method("DoubleClick", [this](std::span<Variant> args) {
    FAutomation.DoubleClick(TextArg(args, 0, "DoubleClick"));
    return Variant();
  });
  Method("ChooseItem", [this](std::span<Variant> args) {
    FAutomation.ChooseItem(TextArg(args, 0, "ChooseItem"), TextArg(args, 1, "ChooseItem"));
    return Variant();
  });
  Method("ProcessMessages", [this](std::span<Variant>) {
    FAutomation.ProcessMessages();
    return Variant();
  });
}

void TAutomationObject::RegisterModalMembers() {
  Method("AnswerNextDialog", [this](std::span<Variant> args) {
    FAutomation.AnswerNextDialog(TextArg(args, 0, "AnswerNextDialog"));
    return Variant();
  });
  Property("PendingAnswers", [this] { return Variant(static_cast<int32_t>(FAutomation.PendingAnswers())); });
  Method("SetModalDriver", [this](std::span<Variant> args) {
    const Variant& driver = Arg(args, 0).Deref();
    // Only a blank value or an object is accepted. A blank value or a null object clears the
    // driver, so the next unanswered modal form makes DriveModal throw.
    if (!driver.IsBlank() && !driver.IsDispatch()) throw EOleException("SetModalDriver: the driver must be an object");
    FDriver = driver.IsBlank() || !driver.ToDispatch() ? Variant() : driver;
    return Variant();
  });
  Property("ModalForm", [] { return Variant(NameOf(Application->ModalForm())); });
}

void TAutomationObject::DriveModal(TForm& form) {
  // Without a driver, the modal form cannot be answered; the error names its caption and class.
  if (FDriver.IsEmpty())
    throw EModalError("Nothing answers the modal form '" + form.GetCaption() + "' (" + form.ClassName() + ")");
  // A copy keeps the driver alive while it runs, even if it installs another one.
  Variant driver = FDriver;
  // ModalStep receives three arguments, in this order: the form's name, its class name and its
  // caption.
  CallMethod(driver, "ModalStep", {form.GetName(), form.ClassName(), form.GetCaption()});
}
