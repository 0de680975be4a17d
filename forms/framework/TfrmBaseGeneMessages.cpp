// The message catalogue of the condition form: texts by code from the host, formatted with the
// code's arguments, shown in a dialog by type letter, and kept in the form's message log.

#include <array>

#include "Dispatch.h"
#include "Format.h"
#include "MessageQueue.h"
#include "TButton.h"
#include "TControl.h"
#include "TfrmBaseGene.h"
#include "Text.h"
#include "ValueText.h"

namespace {
// Upper bound on the arguments a message code may carry; ShowMessageCode always hands Format this
// many, padding the missing ones.
constexpr size_t MessageArgumentCount = 10;
constexpr const char* LogSeparator = "; ";

TMsgDlgType DialogTypeOf(const std::string& type) {
  const std::string letter = UpperCase(type.substr(0, 1));
  if (letter == "C" || letter == "D" || letter == "W") return mtWarning;
  if (letter == "E") return mtError;
  if (letter == "I") return mtInformation;
  if (letter == "Q") return mtConfirmation;
  return mtCustom;
}

// Buttons used when ShowMessageF is given none: OK and Cancel for C, Q and W, Yes, No and Cancel
// for D, OK alone for every other letter.
TMsgDlgButtons DefaultButtonsOf(const std::string& type) {
  const std::string letter = UpperCase(type.substr(0, 1));
  if (letter == "C" || letter == "Q" || letter == "W") return mbOKCancel;
  if (letter == "D") return mbYesNoCancel;
  return SetOf(mbOK);
}

// Empty pieces are kept, so "W;2;" gives "W", "2" and "", and text without the separator gives one
// piece.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// The leading integer of a message number ("-000004" is -4); 0 when unreadable.
int MessageNumber(const std::string& text) {
  // Text with anything after the number is unreadable too: " 7 " reads as 7, "7x" as 0.
  try {
    size_t used = 0;
    const int number = std::stoi(Trim(text), &used);
    return used == Trim(text).size() ? number : 0;
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

// Asks the host object's GetMessage for the text of a type and number; a blank host or any failure
// gives a fallback text naming both, and either result is converted with DataToUI.
std::string TfrmBaseGene::GetMessageText(const std::string& type, const std::string& number) {
  std::string text;
  try {
    if (HostObject.IsBlank()) throw EOleException("no host object");
    text = VarToStr(CallMethod(HostObject, "GetMessage", {Variant(type), Variant(number)}));
  } catch (const std::exception&) {
    text = Format("Can not Get Message\rType= %s, ID= %s ", {Variant(type), Variant(number)});
  }
  return VarToStr(DataToUI(Variant(text)));
}

// A code is type;number;arguments. For "W;000002;Label;5;4" the number 2 is positive, so the text
// formatted with Label, 5 and 4 is logged and shown as a warning with OK. An empty code clears
// both logs instead; nothing happens while a cancel is active.
void TfrmBaseGene::ShowMessageCode(const std::string& code) {
  if (CancelIsActive()) return;
  if (code.empty()) {
    MessageCodes.clear();
    MessageTexts.clear();
    return;
  }
  MessageCodes += code + LogSeparator;
  std::vector<std::string> pieces = Split(code, ';');
  // Padding to two pieces lets a bare type such as "E" be read and keeps the argument count below
  // from wrapping under zero.
  pieces.resize(std::max<size_t>(pieces.size(), 2));
  if (pieces.size() - 2 > MessageArgumentCount)
    throw EConvertError("Message " + code + " has more than ten arguments");
  const std::string type = pieces[0];
  std::string number = pieces[1];
  std::array<Variant, MessageArgumentCount> args;
  for (size_t i = 2; i < pieces.size(); ++i) args[i - 2] = Variant(pieces[i]);
  for (size_t i = pieces.size() - 2; i < MessageArgumentCount; ++i) args[i] = Variant("");
  const bool show = MessageNumber(number) > 0;
  // A number that is not positive, such as "-000004", is logged but not shown, and its first
  // character is dropped before the host lookup, here giving "000004".
  if (!show && !number.empty()) number.erase(0, 1);
  const std::string format = GetMessageText(type, number);
  std::string text;
  try {
    text = Format(format, std::span<const Variant>(args));
  } catch (const std::exception&) {
    // When formatting fails the raw text is kept, followed by all ten arguments, each ended by a
    // semicolon.
    text = format + "\r";
    for (const Variant& arg : args) text += VarToStr(arg) + ";";
  }
  // A text already contained anywhere in the log, even inside a longer entry, is not added again.
  if (MessageTexts.find(text) == std::string::npos) MessageTexts += text + LogSeparator;
  if (show) ShowDialog(text, DialogTypeOf(type), SetOf(mbOK));
}

// Unlike ShowMessageCode this logs nothing and returns the dialog's result; buttons equal to 0
// mean the buttons chosen by the type letter.
int TfrmBaseGene::ShowMessageF(const std::string& type, const std::string& number,
                               const std::vector<std::string>& args, TMsgDlgButtons buttons) {
  std::vector<Variant> values(args.begin(), args.end());
  const std::string format = GetMessageText(type, number);
  std::string text;
  try {
    text = Format(format, std::span<const Variant>(values));
  } catch (const std::exception&) {
    text = format;
  }
  return ShowDialog(text, DialogTypeOf(type), buttons != 0 ? buttons : DefaultButtonsOf(type));
}

// Logs a failure under the code E;-1 without showing it; a blank text clears both logs, as an
// empty message code does.
void TfrmBaseGene::LogError(const std::string& errorText) {
  if (CancelIsActive()) return;
  const std::string text = Trim(errorText);
  if (text.empty()) {
    MessageCodes.clear();
    MessageTexts.clear();
    return;
  }
  MessageCodes += std::string("E;-1") + LogSeparator;
  if (MessageTexts.find(text) == std::string::npos) MessageTexts += text + LogSeparator;
}

// While PageChanging is set only error dialogs appear; any other kind returns 0 at once.
int TfrmBaseGene::ShowDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  if (PageChanging && type != mtError) return 0;
  TObjectPtr<TForm> dialog(CreateMessageDialog(text, type, buttons));
  dialog->SetCaption(GetCaption());
  // Outside code page 437 each button caption is replaced by LocalButtonCaption of the button's
  // name, converted with TextToUI.
  if (UICodePage() != "437") {
    for (int i = 0; i < dialog->ComponentCount(); ++i)
      if (auto* button = dynamic_cast<TButton*>(dialog->Components(i)))
        button->SetCaption(VarToStr(TextToUI(Variant(LocalButtonCaption(button->GetName())))));
  }
  // The modal loop may destroy the form; the weak reference lets the method return the result
  // without touching members of a form that is gone.
  TWeakRef<TfrmBaseGene> self(this);
  const int result = dialog->ShowModal();
  dialog.reset();
  if (!self) return result;
  if (TWinControl* active = GetActiveControl()) PostMessage(active, WM_LBUTTONUP, 0, 0);
  // After an error, focus goes back to LastFocused when it is some other control, the form is
  // showing and the control can take focus.
  if (type == mtError && LastFocused && LastFocused.Get() != this && Showing() && LastFocused->CanFocus())
    LastFocused->SetFocus();
  return result;
}
