#pragma once
// Opens the company database a location names: a PostgreSQL connection string ("postgresql://…",
// "postgres://…", or libpq's "key=value …" form, which begins with a keyword and '=') or else an
// SQLite file.

#include <memory>
#include <string>

#include "TCompanyStorage.h"

class TCompanyStorageOpener {
 public:
  static bool IsPostgres(const std::string& location);
  // With `create`, a missing SQLite file is created; a PostgreSQL database must exist (its tables
  // are created when missing either way).
  static std::unique_ptr<TCompanyStorage> Open(const std::string& location, bool create);
};
