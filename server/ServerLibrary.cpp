// The application server as a library loaded into the client's process: creates the report
// object on this computer over the company database that the server settings name
// (OrvaneS.ini, [DBE Setting] MainDBName; a relative name lies in the server folder).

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

}  // namespace

extern "C" __attribute__((visibility("default"))) int KwCreateServerObject(const char* progId, DispatchPtr* object,
                                                                          char* error, size_t errorSize) {
  return AnswerServerObject(progId, object, error, errorSize, [](std::string_view id) -> DispatchPtr {
    if (!SameText(id, TdmReportCounter::ProgId)) return nullptr;
    return std::make_shared<TdmReportCounter>(CompanyDatabasePath());
  });
}

// Checks the declaration against the type the resolver calls through.
static_assert(std::is_same_v<decltype(KwCreateServerObject), LocalServerFactory>);
