#pragma once

#include <exception>
#include <utility>

// Runs `end` when the scope is left, as a try/finally would: a state that must not stay behind
// (an update count, a flag) is taken back however the scope ends. Left normally, exceptions of
// `end` go on; left by an exception, they are dropped so that the first one goes on.
template <class F>
class ScopeEnd {
 public:
  explicit ScopeEnd(F end) : FEnd(std::move(end)) {}
  ScopeEnd(const ScopeEnd&) = delete;
  ScopeEnd& operator=(const ScopeEnd&) = delete;
  ~ScopeEnd() noexcept(false) {
    if (std::uncaught_exceptions() == FUncaught) {
      FEnd();
      return;
    }
    try {
      FEnd();
    } catch (...) {
      // The exception already unwinding is the one to report.
    }
  }

 private:
  F FEnd;
  int FUncaught = std::uncaught_exceptions();
};
