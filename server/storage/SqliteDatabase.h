#pragma once
// An open SQLite database file, closed when it goes out of scope. Writers wait for each other
// instead of failing at once: within this process on a lock per file (no polling), across
// processes on SQLite's busy time-out. Transactions commit only when Commit is called.

#include <memory>
#include <mutex>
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
    std::unique_lock<std::mutex> FWriter;
    SqliteDatabase& FDb;
    bool FOpen = true;
  };

 private:
  sqlite3* FDb = nullptr;
  std::shared_ptr<std::mutex> FWriteLock;
};
