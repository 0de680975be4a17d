/*
 * Wraps one sqlite3_stmt. Every failing SQLite call goes through Fail, which throws ESqliteError
 * with the connection's latest error message, and each Bind returns the statement so calls can be
 * chained.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

#include "SqliteDatabase.h"

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : FDb(db) {
  // The explicit length lets a string_view that is not NUL-terminated be prepared.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &FStatement, nullptr) != SQLITE_OK)
    Fail("prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(FStatement); }

void SqliteStatement::Fail(const char* what) const {
  throw ESqliteError(std::string("Database ") + what + " failed: " + sqlite3_errmsg(FDb));
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end as soon as Bind returns.
  if (sqlite3_bind_text(FStatement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    Fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(FStatement, index, value) != SQLITE_OK) Fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
  if (sqlite3_bind_double(FStatement, index, value) != SQLITE_OK) Fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
  if (sqlite3_bind_blob(FStatement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    Fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
  if (sqlite3_bind_null(FStatement, index) != SQLITE_OK) Fail("bind");
  return *this;
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(FStatement);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Any other code, such as SQLITE_BUSY or a constraint failure, throws; Fail never returns.
  Fail("step");
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

void SqliteStatement::Reset() {
  // Clearing the bindings after the reset means the next use starts with every parameter NULL, not
  // the old values.
  sqlite3_reset(FStatement);
  sqlite3_clear_bindings(FStatement);
}

int SqliteStatement::Columns() const { return sqlite3_column_count(FStatement); }

std::string SqliteStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(FStatement, column);
  // A NULL column reads as an empty string; IsNull tells the two apart.
  if (!text) return {};
  // The length comes from sqlite3_column_bytes, so embedded zero bytes are kept. It is read after
  // sqlite3_column_text, which is the order SQLite requires.
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(FStatement, column)));
}

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(FStatement, column); }

double SqliteStatement::Float(int column) const { return sqlite3_column_double(FStatement, column); }

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(FStatement, column) == SQLITE_NULL; }
