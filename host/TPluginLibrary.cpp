/*
 * Loads a plug-in library and looks up three exported entries. It wraps what they return:
 * controllers go in an owning pointer that destroys them, the automation object becomes a host
 * DispatchPtr, and the last error becomes a std::string.
 */
#include "TPluginLibrary.h"

#include "AbiBridge.h"

// A name with no slash gets ./ before it, so libplug.so is loaded as ./libplug.so.
TPluginLibrary::TPluginLibrary(const std::string& path) : FLibrary(path.find('/') == std::string::npos ? "./" + path : path) {
  FGetController = reinterpret_cast<KwGetControllerProc>(FLibrary.Symbol(KW_ENTRY_GET_CONTROLLER));
  FGetLastError = reinterpret_cast<KwGetLastErrorProc>(FLibrary.Symbol(KW_ENTRY_LAST_ERROR));
  FGetAutomation = reinterpret_cast<KwGetAutomationProc>(FLibrary.Symbol(KW_ENTRY_AUTOMATION));
  // Only GetController is required. The other two entries may be absent and are checked where they
  // are used.
  if (!FGetController) throw EDynamicLibraryError(path + " exports no " KW_ENTRY_GET_CONTROLLER);
}

TControllerPtr TPluginLibrary::CreateController() const {
  KwController* controller = FGetController();
  if (!controller) throw EOleException("The plug-in made no controller: " + LastError());
  return TControllerPtr(controller);
}

DispatchPtr TPluginLibrary::Automation() const {
  KwDispatch* object = FGetAutomation ? FGetAutomation() : nullptr;
  if (!object) throw EOleException("The plug-in offers no automation object: " + LastError());
  // The C reference is released once the host wrapper has been made from it.
  DispatchPtr automation = FromKwDispatch(object);
  KwDispatchRelease(object);
  return automation;
}

std::string TPluginLibrary::LastError() const {
  if (!FGetLastError) return {};
  KwWideString text = nullptr;
  // The wide string the plug-in hands back is freed here after it has been converted.
  FGetLastError(&text);
  std::string result = FromKwWideString(text);
  KwWideStringFree(text);
  return result;
}
