#pragma once
// An open SQLite database file, closed when it goes out of scope. Writers wait for each other
// instead of failing at once: within this process on a lock per file (no polling), across
// processes on SQLite's busy time-out. Transactions commit only when Commit is called.

#include <functional>
#include <map>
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
  // Calls `watcher` after each commit of this connection with the pages its write-ahead log then
  // holds. It takes the place of SQLite's automatic checkpoint on this connection.
  void WatchLog(std::function<void(int pages)> watcher);

  // A statement prepared once for this connection and kept for the next use of the same text.
  // The use ends with the Reused: the statement is then reset and its parameters cleared, so
  // that no read stays open. A statement that another thread is using meanwhile is prepared
  // afresh for this use.
  class Reused {
   public:
    Reused(Reused&&) = default;
    ~Reused();
    SqliteStatement& operator*() const { return *FStatement; }
    SqliteStatement* operator->() const { return FStatement; }

   private:
    friend class SqliteDatabase;
    Reused(SqliteStatement* kept, std::unique_lock<std::mutex> held, std::unique_ptr<SqliteStatement> own);
    std::unique_lock<std::mutex> FHeld;
    std::unique_ptr<SqliteStatement> FOwn;
    SqliteStatement* FStatement;
  };
  Reused Reuse(std::string_view sql);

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
  struct Kept {
    std::mutex InUse;
    std::unique_ptr<SqliteStatement> Statement;
  };

  sqlite3* FDb = nullptr;
  std::shared_ptr<std::mutex> FWriteLock;
  std::function<void(int)> FLogWatcher;
  std::mutex FKeptLock;
  std::map<std::string, std::unique_ptr<Kept>, std::less<>> FKept;  // finalised before the connection closes
};
