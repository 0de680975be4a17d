/*
 * Opens one SQLite connection per object and builds three things on it: a write lock shared by
 * every connection of this process to the same file, a cache of prepared statements keyed by their
 * SQL text, and write transactions. A Transaction takes the file's mutex first and then runs BEGIN
 * IMMEDIATE, so writers in this process queue on the mutex and writers in other processes wait on
 * the busy time-out. Reuse lends a cached statement under its own mutex, and the Reused resets it
 * when the use ends.
 */
#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>

namespace {

constexpr int BusyTimeoutMs = 10000;

// One lock per database file for the writers of this process.
std::shared_ptr<std::mutex> WriteLockOf(const std::string& path) {
  static std::mutex registryLock;
  static std::map<std::string, std::weak_ptr<std::mutex>> locks;
  std::error_code ec;
  std::string key = std::filesystem::weakly_canonical(path, ec).string();
  if (ec) key = path;
  std::lock_guard guard(registryLock);
  std::shared_ptr<std::mutex> lock = locks[key].lock();
  if (!lock) locks[key] = lock = std::make_shared<std::mutex>();
  return lock;
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path, bool create) : FWriteLock(WriteLockOf(path)) {
  // FULLMUTEX serialises calls on this one connection, since Reuse may hand its statements to
  // several threads at once.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.c_str(), &FDb, flags, nullptr) != SQLITE_OK) {
    // SQLite leaves the handle null only when it could not allocate one; any other handle must be
    // closed even though the open failed.
    std::string message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
    sqlite3_close(FDb);
    throw ESqliteError("Cannot open the company database " + path + ": " + message);
  }
  sqlite3_busy_timeout(FDb, BusyTimeoutMs);
  sqlite3_extended_result_codes(FDb, 1);
}

SqliteDatabase::~SqliteDatabase() {
  // Kept statements are finalised before the connection closes, because sqlite3_close refuses a
  // connection that still has unfinalised statements.
  FKept.clear();
  sqlite3_close(FDb);
}

SqliteDatabase::Reused::Reused(SqliteStatement* kept, std::unique_lock<std::mutex> held,
                               std::unique_ptr<SqliteStatement> own)
    : FHeld(std::move(held)), FOwn(std::move(own)), FStatement(FOwn ? FOwn.get() : kept) {}

SqliteDatabase::Reused::~Reused() {
  // Only the kept statement is reset here; a statement prepared for this use alone is finalised by
  // FOwn's destructor. FHeld is released after this body runs, so no other thread can take the
  // statement before it is reset.
  if (FHeld.owns_lock()) FStatement->Reset();
}

SqliteDatabase::Reused SqliteDatabase::Reuse(std::string_view sql) {
  Kept* kept = nullptr;
  {
    std::lock_guard guard(FKeptLock);
    // The std::less<> comparator lets the string_view be looked up without building a string.
    auto found = FKept.find(sql);
    if (found == FKept.end()) found = FKept.emplace(std::string(sql), std::make_unique<Kept>()).first;
    kept = found->second.get();
  }
  // This never waits: while another thread uses the kept statement, a fresh one is prepared and
  // finalised after this use.
  std::unique_lock held(kept->InUse, std::try_to_lock);
  if (!held.owns_lock()) return Reused(nullptr, {}, std::make_unique<SqliteStatement>(FDb, sql));
  if (!kept->Statement) kept->Statement = std::make_unique<SqliteStatement>(FDb, sql);
  return Reused(kept->Statement.get(), std::move(held), nullptr);
}

void SqliteDatabase::Exec(std::string_view sql) {
  char* error = nullptr;
  std::string text(sql);
  if (sqlite3_exec(FDb, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errmsg(FDb);
    sqlite3_free(error);
    throw ESqliteError("Database statement failed: " + message);
  }
}

int64_t SqliteDatabase::Changes() const { return sqlite3_changes64(FDb); }

void SqliteDatabase::WatchLog(std::function<void(int pages)> watcher) {
  FLogWatcher = std::move(watcher);
  sqlite3_wal_hook(
      FDb,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<SqliteDatabase*>(self)->FLogWatcher(pages);
        return SQLITE_OK;
      },
      this);
}

// FWriter is initialised before BEGIN runs, so the mutex is held for the whole transaction and
// released only after the destructor's ROLLBACK.
SqliteDatabase::Transaction::Transaction(SqliteDatabase& db) : FWriter(*db.FWriteLock), FDb(db) {
  FDb.Exec("BEGIN IMMEDIATE");
}

SqliteDatabase::Transaction::~Transaction() {
  if (!FOpen) return;
  try {
    FDb.Exec("ROLLBACK");
  } catch (const ESqliteError&) {
    // The transaction is gone already (the connection rolled it back itself).
  }
}

// If COMMIT throws, FOpen stays true and the destructor rolls back.
void SqliteDatabase::Transaction::Commit() {
  FDb.Exec("COMMIT");
  FOpen = false;
}
