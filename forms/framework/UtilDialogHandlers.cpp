// The utility routines' notice and Abort/Retry question, shown as the framework's message dialogs
// in every program that has the forms.
#include "Dialogs.h"
#include "UtilDialogs.h"

namespace {

[[maybe_unused]] const bool Installed = [] {
  SetNoticeHandler([](const std::string& message) { MessageDlg(message, mtInformation, SetOf(mbOK)); });
  SetAbortRetryHandler([](const std::string& message) {
    return MessageDlg(message, mtError, SetOf(mbAbort) | SetOf(mbRetry)) == mrRetry;
  });
  return true;
}();

}  // namespace
