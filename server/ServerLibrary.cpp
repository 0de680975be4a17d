// The application server as a library loaded into the client's process: creates the report
// object on this computer over the company database that the server settings name
// (OrvaneS.ini, [DBE Setting] MainDBName; a relative name lies in the server folder).
#include <cstring>

#include "LocalServerResolver.h"
#include "TOrvaneIniS.h"
#include "TdmReportCounter.h"
#include "Text.h"

namespace {

std::string CompanyDatabasePath() {
  TOrvaneIniS settings;
  if (!settings.ErrorCode().empty()) throw EOleException("Server settings unavailable (" + settings.ErrorCode() + ")");
  const Variant& db = settings.DBSettings();
  std::string name = db.IsArray() ? Trim(VarToStr(db.At(0, 4))) : std::string();
  if (name.empty()) throw EOleException("The server settings name no company database ([DBE Setting] MainDBName)");
  if (name.front() == '/') return name;
  return settings.ServerPath() + name;
}

void CopyError(const std::string& text, char* error, size_t size) {
  if (!error || size == 0) return;
  std::strncpy(error, text.c_str(), size - 1);
  error[size - 1] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int KwCreateServerObject(const char* progId, DispatchPtr* object,
                                                                          char* error, size_t errorSize) {
  try {
    if (!progId || !object) throw EOleException("No program ID or result given");
    if (!SameText(progId, TdmReportCounter::ProgId)) throw EOleException(std::string("Invalid class string: ") + progId);
    *object = std::make_shared<TdmReportCounter>(CompanyDatabasePath());
    return 0;
  } catch (const std::exception& e) {
    CopyError(e.what(), error, errorSize);
    return -1;
  }
}

// Checks the declaration against the type the resolver calls through.
static_assert(std::is_same_v<decltype(KwCreateServerObject), LocalServerFactory>);
