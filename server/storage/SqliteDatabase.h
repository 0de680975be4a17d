#pragma once
// An open SQLite database file, closed when it goes out of scope. Writers wait for each other
// (busy time-out) instead of failing at once; transactions commit only when Commit is called.

#include <string>
#include <string_view>
#include <stdexcept>

#include "SqliteStatement.h"

class ESqliteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqliteDatabase {
 public:
  // Opens an existing file, or creates it when `create` is set.
  SqliteDatabase(const std::string& path, bool create);
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;
  ~SqliteDatabase();

  void Exec(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(FDb, sql); }
  int64_t Changes() const;

  // A write transaction taken at its start (so two writers never deadlock on an upgrade);
  // rolled back unless committed.
  class Transaction {
   public:
    explicit Transaction(SqliteDatabase& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void Commit();

   private:
    SqliteDatabase& FDb;
    bool FOpen = true;
  };

 private:
  sqlite3* FDb = nullptr;
};
