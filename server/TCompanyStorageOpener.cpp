#include "TCompanyStorageOpener.h"

#include <algorithm>

#include "TCompanyStore.h"
#include "TPgCompanyStore.h"

namespace {

// libpq's "key=value …" form begins with a keyword (lower-case letters and '_', spaces around it
// allowed); a file path holding '=' does not.
bool IsKeyValueForm(const std::string& location) {
  size_t equals = location.find('=');
  if (equals == std::string::npos) return false;
  std::string key = location.substr(0, equals);
  key.erase(0, key.find_first_not_of(' '));
  key.erase(key.find_last_not_of(' ') + 1);
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

}  // namespace

bool TCompanyStorageOpener::IsPostgres(const std::string& location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://") || IsKeyValueForm(location);
}

std::unique_ptr<TCompanyStorage> TCompanyStorageOpener::Open(const std::string& location, bool create) {
  if (IsPostgres(location)) return std::make_unique<TPgCompanyStore>(location);
  return std::make_unique<TCompanyStore>(location, create);
}
