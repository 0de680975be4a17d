#pragma once
// Message dialogs: forms the framework builds with a message and push buttons. The buttons are
// components named by their English names (Yes, No, OK, Cancel, Abort, Retry, Ignore, All,
// NoToAll, YesToAll, Help) with Caption and ModalResult properties, so that callers can replace
// their captions and tests can press them by name. The message is the Caption of the component
// named "Message".

#include <cstdint>
#include <string>

#include "UiTypes.h"

class TForm;

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp
};
using TMsgDlgButtons = uint32_t;  // set of TMsgDlgBtn

constexpr TMsgDlgButtons mbYesNoCancel = SetOf(mbYes) | SetOf(mbNo) | SetOf(mbCancel);
constexpr TMsgDlgButtons mbYesNo = SetOf(mbYes) | SetOf(mbNo);
constexpr TMsgDlgButtons mbOKCancel = SetOf(mbOK) | SetOf(mbCancel);
constexpr TMsgDlgButtons mbAbortRetryIgnore = SetOf(mbAbort) | SetOf(mbRetry) | SetOf(mbIgnore);

// A new dialog owned by the application; the caller shows it (ShowModal) and frees it. The first
// of OK or Yes is the default button; Cancel (or else No, or else OK) answers Esc.
TForm* CreateMessageDialog(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons);
// Shows a message dialog modally and answers the modal result of the pressed button.
int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
void ShowMessage(const std::string& message);
