#include "TCompanyStorageOpener.h"

#include "TCompanyStore.h"
#include "TPgCompanyStore.h"

bool TCompanyStorageOpener::IsPostgres(const std::string& location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://") ||
         location.find('=') != std::string::npos;
}

std::unique_ptr<TCompanyStorage> TCompanyStorageOpener::Open(const std::string& location, bool create) {
  if (IsPostgres(location)) return std::make_unique<TPgCompanyStore>(location);
  return std::make_unique<TCompanyStore>(location, create);
}
