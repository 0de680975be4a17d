#pragma once
// One prepared SQLite statement: binds parameters by position (from 1), steps through rows and
// reads columns (from 0). Finalised when it goes out of scope.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& Bind(int index, int64_t value);
  SqliteStatement& Bind(int index, double value);
  SqliteStatement& BindBlob(int index, std::string_view bytes);
  SqliteStatement& BindNull(int index);

  // Advances to the next row: true while there is one.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();
  // Makes the statement ready to run again with new parameters.
  void Reset();

  // The number of columns a row of the statement has.
  int Columns() const;
  std::string Text(int column) const;
  int64_t Int(int column) const;
  double Float(int column) const;
  bool IsNull(int column) const;

 private:
  [[noreturn]] void Fail(const char* what) const;
  sqlite3* FDb;
  sqlite3_stmt* FStatement = nullptr;
};
