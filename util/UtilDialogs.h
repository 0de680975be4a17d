#pragma once
// The few dialogs the utility routines show. The routines sit below the user interface, so the
// layer that has message dialogs installs the handlers at start-up. Until one is installed
// nothing is shown: a notice is passed over and an Abort/Retry question answers Abort, which
// is what a run without a user needs.

#include <functional>
#include <string>

// Shows the message with an OK button and returns once it is closed.
using TNoticeHandler = std::function<void(const std::string& message)>;
// Shows the error with the buttons Abort and Retry; true when Retry was chosen.
using TAbortRetryHandler = std::function<bool(const std::string& message)>;

// Install a handler (an empty one: none) and answer the previous one.
TNoticeHandler SetNoticeHandler(TNoticeHandler handler);
TAbortRetryHandler SetAbortRetryHandler(TAbortRetryHandler handler);

void ShowNotice(const std::string& message);
bool AskAbortRetry(const std::string& message);
