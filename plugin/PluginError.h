#pragma once
// The errors of the library's entry and controller that the host learns through the last-error
// entry, since nothing may unwind into the host.

#include <stdexcept>
#include <string>

class EPluginError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "KWT DLL Internal Error :", a carriage return, and that a class variable was never assigned.
EPluginError NotAssignedError(const std::string& variableName);

// The text of the last failure on this thread; empty when there was none.
const std::string& LastErrorText();
void SetLastErrorText(std::string text);

// Runs `body`; an exception becomes the last error and the answer is `failure`.
template <class T, class F>
T AnswerOrFail(T failure, F&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    SetLastErrorText(e.what());
  } catch (...) {
    SetLastErrorText("Unknown error");
  }
  return failure;
}

// Runs `body`; an exception becomes the last error.
template <class F>
void RunOrRecord(F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    SetLastErrorText(e.what());
  } catch (...) {
    SetLastErrorText("Unknown error");
  }
}
