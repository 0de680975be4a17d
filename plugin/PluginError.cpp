/*
 * Keeps one last-error text for each thread, so a failure recorded by one thread's call is never
 * read by another thread.
 */
#include "PluginError.h"

namespace {

thread_local std::string LastError;

}  // namespace

EPluginError NotAssignedError(const std::string& variableName) {
  return EPluginError("KWT DLL Internal Error :\rNot Assign \"" + variableName + "\" varible");
}

const std::string& LastErrorText() { return LastError; }

void SetLastErrorText(std::string text) { LastError = std::move(text); }
