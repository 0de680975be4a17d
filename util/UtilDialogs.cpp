/*
 * Keeps one notice handler and one Abort/Retry handler in function-local statics created on first
 * use. The setters swap in the new handler and return the old one. Both callers check for an empty
 * handler before calling it.
 */
#include "UtilDialogs.h"

#include <utility>

namespace {

TNoticeHandler& Notice() {
  static TNoticeHandler handler;
  return handler;
}

TAbortRetryHandler& AbortRetry() {
  static TAbortRetryHandler handler;
  return handler;
}

}  // namespace

TNoticeHandler SetNoticeHandler(TNoticeHandler handler) { return std::exchange(Notice(), std::move(handler)); }

TAbortRetryHandler SetAbortRetryHandler(TAbortRetryHandler handler) {
  return std::exchange(AbortRetry(), std::move(handler));
}

void ShowNotice(const std::string& message) {
  if (Notice()) Notice()(message);
}

// The && makes a missing handler answer false, that is, Abort.
bool AskAbortRetry(const std::string& message) { return AbortRetry() && AbortRetry()(message); }
