/*
 * Keeps a company's SQLite database: it creates and upgrades the schema, answers the forms' master
 * and lookup reads by table and sub-code, stores users, rights, messages and settings, and holds a
 * persistent job queue. Job submissions go through one JobWriter per database file and process,
 * which numbers jobs per day and commits them in shared transactions on its own connection. Every
 * other read and write uses the store's own connection, FDb. A job is planned while queued
 * (PlanJob sets NEXT_RUN) and leased by ClaimDueJob while running. FinishRun, ReleaseJob or
 * FailAbandonedJobs then moves it on, and CancelJob and FailQueuedJob end it while it is still
 * queued. Each method given a job identifier turns it into JOB_NO with JobNumber.
 */
#include "TCompanyStore.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "StoredValues.h"

namespace {

// Every table is made only if absent, so opening an existing file leaves its rows alone. JOB_NO
// INTEGER PRIMARY KEY makes the job number SQLite's rowid, the key every job lookup seeks by.
// BOMTD's two indexes serve ForEachAssemblyOrder's two orders, by TD003 and by TD004, and the
// CHECK holds TD011 to 'Y', 'N' or 'V'.
const char* const Schema = R"SQL(
CREATE TABLE IF NOT EXISTS ADMMB (
  MB001 TEXT PRIMARY KEY, MB002 TEXT NOT NULL DEFAULT '', MB003 TEXT NOT NULL DEFAULT '',
  MB004 TEXT NOT NULL DEFAULT 'R', MB005 TEXT NOT NULL DEFAULT 'N', MB006 TEXT NOT NULL DEFAULT '',
  MB007 TEXT NOT NULL DEFAULT '', MB008 TEXT NOT NULL DEFAULT '', MB009 TEXT NOT NULL DEFAULT 'N');
CREATE TABLE IF NOT EXISTS CMSMT (
  MT001 TEXT PRIMARY KEY, MT002 TEXT NOT NULL DEFAULT '', MT003 TEXT NOT NULL DEFAULT 'Y',
  MT004 TEXT NOT NULL DEFAULT 'N', MT005 TEXT NOT NULL DEFAULT '', MT006 TEXT NOT NULL DEFAULT '',
  MT007 TEXT NOT NULL DEFAULT '', MT008 TEXT NOT NULL DEFAULT '', MT009 TEXT NOT NULL DEFAULT 'Y',
  MT010 TEXT NOT NULL DEFAULT 'N', MT011 TEXT NOT NULL DEFAULT '', MT012 TEXT NOT NULL DEFAULT '',
  MT013 TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS CMSMS (
  MS001 TEXT NOT NULL, MS002 TEXT NOT NULL, MS003 TEXT NOT NULL DEFAULT '',
  MS004 TEXT NOT NULL DEFAULT '', MS005 TEXT NOT NULL DEFAULT '', MS006 TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (MS001, MS002));
CREATE TABLE IF NOT EXISTS CMSMA (
  MA001 TEXT PRIMARY KEY, MA002 TEXT NOT NULL DEFAULT '', MA003 TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS BOMTD (
  TD001 TEXT NOT NULL, TD002 TEXT NOT NULL, TD003 TEXT NOT NULL, TD004 TEXT NOT NULL,
  TD005 TEXT NOT NULL DEFAULT '', TD006 TEXT NOT NULL DEFAULT '', TD007 REAL NOT NULL DEFAULT 0,
  TD008 REAL NOT NULL DEFAULT 0, TD009 REAL NOT NULL DEFAULT 0, TD010 TEXT NOT NULL DEFAULT '',
  TD011 TEXT NOT NULL DEFAULT 'N' CHECK (TD011 IN ('Y', 'N', 'V')), TD012 TEXT NOT NULL DEFAULT '',
  TD013 TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (TD001, TD002));
CREATE INDEX IF NOT EXISTS BOMTD_ASSEMBLY_DATE ON BOMTD (TD003);
CREATE INDEX IF NOT EXISTS BOMTD_DOCUMENT_DATE ON BOMTD (TD004);
CREATE TABLE IF NOT EXISTS KWTMA (
  MA001 TEXT PRIMARY KEY, MA002 TEXT NOT NULL DEFAULT '', MA003 TEXT NOT NULL DEFAULT '',
  MA004 TEXT NOT NULL DEFAULT '', MA005 TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS KWTINTMA (
  MA001 TEXT PRIMARY KEY, MA002 TEXT NOT NULL DEFAULT '', MA003 TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS COMPANY (
  COMPANY_ID TEXT PRIMARY KEY, NAME TEXT NOT NULL DEFAULT '', DB_NAME TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS SYSINFO (
  COMPANY_ID TEXT NOT NULL, NAME TEXT NOT NULL, VALUE TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (COMPANY_ID, NAME));
CREATE TABLE IF NOT EXISTS MESSAGES (
  MSG_TYPE TEXT NOT NULL, MSG_ID TEXT NOT NULL, TEXT_GB TEXT NOT NULL DEFAULT '',
  TEXT_BIG5 TEXT NOT NULL DEFAULT '', TEXT_EN TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (MSG_TYPE, MSG_ID));
CREATE TABLE IF NOT EXISTS USER_RIGHTS (
  USER_ID TEXT NOT NULL, PROGRAM_ID TEXT NOT NULL, ROLE TEXT NOT NULL DEFAULT '',
  CAN_RUN TEXT NOT NULL DEFAULT 'N', CAN_EXPORT TEXT NOT NULL DEFAULT 'N',
  RIGHTS TEXT NOT NULL DEFAULT 'NNNNNNNN', DEPARTMENT TEXT NOT NULL DEFAULT '',
  REMARK TEXT NOT NULL DEFAULT '', LEVEL2 TEXT NOT NULL DEFAULT '', LEVEL3 TEXT NOT NULL DEFAULT '',
  BASE_LIMITED TEXT NOT NULL DEFAULT '', LIMITS TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (USER_ID, PROGRAM_ID));
CREATE TABLE IF NOT EXISTS CONDITION_SCHEMES (
  NCONDITION TEXT NOT NULL, CREATOR TEXT NOT NULL, PROGRAMME TEXT NOT NULL,
  SCONDITION TEXT NOT NULL DEFAULT '', VCONDITION TEXT NOT NULL DEFAULT '',
  CREATE_DATE TEXT NOT NULL DEFAULT '', DCONDITION TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (CREATOR, PROGRAMME, NCONDITION));
CREATE TABLE IF NOT EXISTS JOB_QUEUE (
  JOB_NO INTEGER PRIMARY KEY, JOB_ID TEXT NOT NULL, JOB_DATE TEXT NOT NULL, JOB_SEQ INTEGER NOT NULL, SOURCE TEXT NOT NULL,
  PROGRAM_ID TEXT NOT NULL, COMPANY_ID TEXT NOT NULL, USER_ID TEXT NOT NULL,
  DATABASE_NAME TEXT NOT NULL DEFAULT '', PROGRAM_KIND TEXT NOT NULL DEFAULT '',
  RUN_MODE INTEGER NOT NULL DEFAULT 0, START_TIME REAL NOT NULL DEFAULT 0,
  PERIODIC INTEGER NOT NULL DEFAULT 0, COMPUTER_NAME TEXT NOT NULL DEFAULT '',
  STATUS TEXT NOT NULL, MESSAGE_LOG TEXT NOT NULL DEFAULT '', STATUS_TIME REAL NOT NULL DEFAULT 0,
  CREATED_AT REAL NOT NULL, JOB_DATA BLOB NOT NULL, REQUEST_KEY TEXT);
CREATE TABLE IF NOT EXISTS USER_LOGINS (
  USER_ID TEXT PRIMARY KEY, PASSWORD_HASH TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS JOB_RUNS (
  JOB_NO INTEGER NOT NULL, RUN_NO INTEGER NOT NULL, RUN_DAY TEXT NOT NULL DEFAULT '', DUE_AT REAL NOT NULL DEFAULT 0,
  STARTED_AT REAL NOT NULL DEFAULT 0, FINISHED_AT REAL NOT NULL DEFAULT 0, STATUS TEXT NOT NULL,
  REASON TEXT NOT NULL DEFAULT '', FILES TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (JOB_NO, RUN_NO));
)SQL";

// Made once the runner's columns exist (older files gain them first). Every index costs each
// submission a page written and flushed: the queue keeps those its reads need, and the index by
// status and start time of older files goes (the due index answers every read by status).
const char* const RunnerIndexes =
    "CREATE INDEX IF NOT EXISTS JOB_QUEUE_DUE ON JOB_QUEUE (STATUS, NEXT_RUN);"
    "CREATE INDEX IF NOT EXISTS JOB_QUEUE_USER ON JOB_QUEUE (USER_ID, COMPANY_ID, JOB_NO);"
    "DROP INDEX IF EXISTS JOB_QUEUE_STATUS";

// The job queue of the first release: keyed by its text identifier, with a second index on day
// and number. Its rows move into the table above, keyed by the identifier as a number, whose
// rows are appended in order and need no index of their own.
const char* const JobQueueMigration = R"SQL(
ALTER TABLE JOB_QUEUE RENAME TO JOB_QUEUE_FIRST;
CREATE TABLE JOB_QUEUE (
  JOB_NO INTEGER PRIMARY KEY, JOB_ID TEXT NOT NULL, JOB_DATE TEXT NOT NULL, JOB_SEQ INTEGER NOT NULL, SOURCE TEXT NOT NULL,
  PROGRAM_ID TEXT NOT NULL, COMPANY_ID TEXT NOT NULL, USER_ID TEXT NOT NULL,
  DATABASE_NAME TEXT NOT NULL DEFAULT '', PROGRAM_KIND TEXT NOT NULL DEFAULT '',
  RUN_MODE INTEGER NOT NULL DEFAULT 0, START_TIME REAL NOT NULL DEFAULT 0,
  PERIODIC INTEGER NOT NULL DEFAULT 0, COMPUTER_NAME TEXT NOT NULL DEFAULT '',
  STATUS TEXT NOT NULL, MESSAGE_LOG TEXT NOT NULL DEFAULT '', STATUS_TIME REAL NOT NULL DEFAULT 0,
  CREATED_AT REAL NOT NULL, JOB_DATA BLOB NOT NULL, REQUEST_KEY TEXT);
INSERT INTO JOB_QUEUE (JOB_NO, JOB_ID, JOB_DATE, JOB_SEQ, SOURCE, PROGRAM_ID, COMPANY_ID, USER_ID, DATABASE_NAME,
  PROGRAM_KIND, RUN_MODE, START_TIME, PERIODIC, COMPUTER_NAME, STATUS, MESSAGE_LOG, STATUS_TIME, CREATED_AT, JOB_DATA)
  SELECT CAST(JOB_ID AS INTEGER), JOB_ID, JOB_DATE, JOB_SEQ, SOURCE, PROGRAM_ID, COMPANY_ID, USER_ID, DATABASE_NAME,
  PROGRAM_KIND, RUN_MODE, START_TIME, PERIODIC, COMPUTER_NAME, STATUS, MESSAGE_LOG, STATUS_TIME, CREATED_AT, JOB_DATA
  FROM JOB_QUEUE_FIRST;
DROP TABLE JOB_QUEUE_FIRST;
)SQL";

// Added after the first release: made on databases that lack them.
const char* const RequestKeyIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS JOB_QUEUE_REQUEST ON JOB_QUEUE (USER_ID, REQUEST_KEY) "
    "WHERE REQUEST_KEY IS NOT NULL";

// Columns added after the first release, made on databases that lack them.
struct AddedColumn {
  const char* Table;
  const char* Column;
  const char* Sql;
};

const std::vector<AddedColumn>& AddedColumns() {
  static const std::vector<AddedColumn> columns = {
      {"CONDITION_SCHEMES", "DCONDITION", "ALTER TABLE CONDITION_SCHEMES ADD COLUMN DCONDITION TEXT NOT NULL DEFAULT ''"},
      {"JOB_QUEUE", "NEXT_RUN", "ALTER TABLE JOB_QUEUE ADD COLUMN NEXT_RUN REAL"},
      {"JOB_QUEUE", "LEASE_OWNER", "ALTER TABLE JOB_QUEUE ADD COLUMN LEASE_OWNER TEXT"},
      {"JOB_QUEUE", "LEASE_UNTIL", "ALTER TABLE JOB_QUEUE ADD COLUMN LEASE_UNTIL REAL NOT NULL DEFAULT 0"},
      {"JOB_QUEUE", "ATTEMPTS", "ALTER TABLE JOB_QUEUE ADD COLUMN ATTEMPTS INTEGER NOT NULL DEFAULT 0"},
      {"JOB_QUEUE", "RUN_COUNT", "ALTER TABLE JOB_QUEUE ADD COLUMN RUN_COUNT INTEGER NOT NULL DEFAULT 0"},
      {"JOB_QUEUE", "STARTED_AT", "ALTER TABLE JOB_QUEUE ADD COLUMN STARTED_AT REAL NOT NULL DEFAULT 0"},
      {"JOB_QUEUE", "FINISHED_AT", "ALTER TABLE JOB_QUEUE ADD COLUMN FINISHED_AT REAL NOT NULL DEFAULT 0"},
      {"JOB_QUEUE", "PROGRESS", "ALTER TABLE JOB_QUEUE ADD COLUMN PROGRESS TEXT NOT NULL DEFAULT ''"},
      {"JOB_QUEUE", "REASON", "ALTER TABLE JOB_QUEUE ADD COLUMN REASON TEXT NOT NULL DEFAULT ''"},
      {"JOB_QUEUE", "OUTPUT_FILES", "ALTER TABLE JOB_QUEUE ADD COLUMN OUTPUT_FILES TEXT NOT NULL DEFAULT ''"},
  };
  return columns;
}

// Positional rows of the master tables, by table and sub-code: the statement answers the
// columns in the order the forms read them; its parameters are the caller's, in order.
struct RowQuery {
  // Params is how many of the caller's parameters BindParams binds, from ?1 up; it is 0 for a
  // statement whose condition is fixed, as CMSMA 02.
  const char* Sql;
  size_t Params;
};

// Keyed by (table, sub-code); MasterRow reads only the first row. ADMMB 11 compares MB001 with
// upper(?1), so that check matches only upper-case stored codes, whatever case the caller sends.
// GENES reads CONDITION_SCHEMES.
const std::map<std::pair<std::string, std::string>, RowQuery>& MasterQueries() {
  static const std::map<std::pair<std::string, std::string>, RowQuery> queries = {
      {{"ADMMB", "01"}, {"SELECT MB002, MB003, MB004, MB006, MB005, MB007, MB001, MB008 FROM ADMMB WHERE MB001 = ?1", 1}},
      {{"ADMMB", "11"}, {"SELECT MB001, MB002, MB004, MB009 FROM ADMMB WHERE MB001 = upper(?1)", 1}},
      {{"CMSMT", "01"},
       {"SELECT MT002, MT003, MT004, MT005, MT006, MT007, MT008, MT009, MT010, MT011, MT012, MT013 "
        "FROM CMSMT WHERE MT001 = ?1",
        1}},
      {{"CMSMS", "01"}, {"SELECT MS002, MS004, MS005, MS006, MS003 FROM CMSMS WHERE MS001 = ?1 AND MS002 = ?2", 2}},
      {{"CMSMA", "02"}, {"SELECT MA002, MA003 FROM CMSMA WHERE MA001 = '02'", 0}},
      {{"KWTMA", "01"}, {"SELECT MA001, MA002, MA003, MA004 FROM KWTMA WHERE MA001 = ?1", 1}},
      {{"BOMTD", "01"}, {"SELECT TD001, TD002, TD003, TD004, TD006, TD011 FROM BOMTD WHERE TD001 = ?1 AND TD002 = ?2", 2}},
      {{"GENES", "01"},
       {"SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE FROM CONDITION_SCHEMES "
        "WHERE NCONDITION = ?1 AND CREATOR = ?2 AND PROGRAMME = ?3",
        3}},
  };
  return queries;
}

// Lookups return every row. BOMTD 01 matches prefixes: both texts are trimmed and followed by '%',
// so ' A ' and 'B' find each order whose TD001 starts with A and TD002 with B, at most 500 in key
// order. An empty parameter matches every value.
const std::map<std::pair<std::string, std::string>, RowQuery>& LookupQueries() {
  static const std::map<std::pair<std::string, std::string>, RowQuery> queries = {
      {{"CMSMS", "01"}, {"SELECT MS002, MS003, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = ?1 ORDER BY MS002", 1}},
      {{"KWTMA", "04"}, {"SELECT MA001, MA002, MA003, MA004 FROM KWTMA ORDER BY MA001", 0}},
      {{"BOMTD", "01"},
       {"SELECT TD001, TD002, TD003, TD004, TD006, TD011 FROM BOMTD "
        "WHERE TD001 LIKE trim(?1) || '%' AND TD002 LIKE trim(?2) || '%' ORDER BY TD001, TD002 LIMIT 500",
        2}},
  };
  return queries;
}

// Reads every column of the current row as text, REAL columns included, in the order the statement
// selects them.
TCompanyStore::Row ReadRow(const SqliteStatement& statement) {
  TCompanyStore::Row row;
  for (int c = 0; c < statement.Columns(); ++c) row.push_back(statement.Text(c));
  return row;
}

// Binds exactly count parameters. A params shorter than count leaves the rest bound to empty
// strings, and extra params are never bound: with count 2 and params {"A"}, ?1 is "A" and ?2 is
// "".
void BindParams(SqliteStatement& statement, const std::vector<std::string>& params, size_t count) {
  for (size_t i = 0; i < count; ++i) statement.Bind(static_cast<int>(i + 1), i < params.size() ? params[i] : std::string());
}

// A JSON array of texts, for a list bound as one parameter and read with json_each.
std::string JsonTexts(const std::vector<std::string>& texts) {
  std::string json = "[";
  for (const std::string& text : texts) {
    // A comma goes before each text but the first, since json holds only "[" until the first text,
    // even an empty one, is added.
    if (json.size() > 1) json += ',';
    json += '"';
    for (unsigned char c : text) {
      if (c == '"' || c == '\\') {
        json += '\\';
        json += static_cast<char>(c);
      } else if (c < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        json += escaped;
      } else {
        json += static_cast<char>(c);
      }
    }
    json += '"';
  }
  return json + "]";
}

// Both texts end in a space, so the conditions and an ORDER BY can be appended directly.
const char* const OrderColumns =
    "SELECT TD001, TD002, TD003, TD004, TD005, TD006, TD007, TD008, TD009, TD010, TD011, TD012, TD013 FROM BOMTD ";
// Each filter is off when its parameter is empty. ?1 and ?2 bound the key TD001 || TD002, ?3 is a
// JSON list of keys where [] means any, ?4 to ?7 bound TD003 and TD004 inclusively, and ?8 must
// equal TD011. The upper bound compares only as many characters as ?2 has, so ?2 'AB' keeps key
// 'AB123', which a plain comparison would drop.
const char* const OrderConditions =
    "WHERE (?1 = '' OR TD001 || TD002 >= ?1) AND (?2 = '' OR substr(TD001 || TD002, 1, length(?2)) <= ?2) "
    "AND (json_array_length(?3) = 0 OR TD001 || TD002 IN (SELECT value FROM json_each(?3))) "
    "AND (?4 = '' OR TD003 >= ?4) AND (?5 = '' OR TD003 <= ?5) AND (?6 = '' OR TD004 >= ?6) "
    "AND (?7 = '' OR TD004 <= ?7) AND (?8 = '' OR TD011 = ?8) ";

// Binds the eight parameters in the order OrderConditions numbers them; f.Orders becomes the JSON
// text of ?3 through JsonTexts.
void BindOrderFilter(SqliteStatement& statement, const TCompanyStore::AssemblyOrderFilter& f) {
  statement.Bind(1, f.OrderFrom).Bind(2, f.OrderTo).Bind(3, JsonTexts(f.Orders)).Bind(4, f.AssemblyFrom);
  statement.Bind(5, f.AssemblyTo).Bind(6, f.DocumentFrom).Bind(7, f.DocumentTo).Bind(8, f.Status);
}

// NEXT_RUN is NULL while a job is unplanned and reads back here as 0; the trailing space lets a
// WHERE or ORDER BY follow.
const char* const JobStateColumns =
    "SELECT JOB_ID, PROGRAM_ID, USER_ID, COMPANY_ID, SOURCE, STATUS, REASON, PROGRESS, MESSAGE_LOG, CREATED_AT, "
    "COALESCE(NEXT_RUN, 0), STARTED_AT, FINISHED_AT, RUN_MODE, RUN_COUNT, PERIODIC, OUTPUT_FILES FROM JOB_QUEUE ";

// Columns are read by position and must stay in JobStateColumns' order. OUTPUT_FILES is stored as
// lines and split back into Files.
TCompanyStore::JobState ReadJobStateRow(const SqliteStatement& q) {
  TCompanyStore::JobState job;
  job.JobId = q.Text(0);
  job.ProgramId = q.Text(1);
  job.UserId = q.Text(2);
  job.CompanyId = q.Text(3);
  job.Source = q.Text(4);
  job.Status = q.Text(5);
  job.Reason = q.Text(6);
  job.Progress = q.Text(7);
  job.MessageLog = q.Text(8);
  job.CreatedAt = q.Float(9);
  job.NextRun = q.Float(10);
  job.StartedAt = q.Float(11);
  job.FinishedAt = q.Float(12);
  job.RunMode = static_cast<int>(q.Int(13));
  job.RunCount = static_cast<int>(q.Int(14));
  job.Periodic = q.Int(15) != 0;
  job.Files = SplitLines(q.Text(16));
  return job;
}

}  // namespace

// The one writer of the job queue of a database file in this process: group commit by leader and
// followers. A submitter queues its job; when no commit is running it takes the whole queue and
// commits it in one transaction on its own thread, else it waits and the next leader takes its job
// along. Each job is answered once the commit it rode in is on disk. Statements are prepared once.
// The log is copied back into the database file by a thread of its own, which takes the commit
// turn while it copies: the copy then takes the whole log, and the next commit writes the log from
// its start again instead of making the file longer, as each commit that appends to a growing log
// pays for the file's new size on disk. Submitters that come meanwhile wait and go in one commit.
class TCompanyStore::JobWriter {
 public:
  // FStopping is set under FLock, so the checkpoint thread cannot miss it between its check and
  // its wait. join waits for a checkpoint in progress to end before the connection and statements
  // are destroyed.
  ~JobWriter() {
    {
      std::lock_guard lock(FLock);
      FStopping = true;
    }
    FCheckpointDue.notify_all();
    FCheckpointer.join();
  }

  // Members are initialised in declaration order, so FDb is open before the statements are
  // prepared on it. synchronous is a setting of each connection and is set again on this one. The
  // thread starts last, once everything it touches exists.
  explicit JobWriter(const std::string& path)
      : FDb(path, false),
        FLastOfDay(Prepared(FDb, "SELECT MAX(JOB_NO) FROM JOB_QUEUE WHERE JOB_NO BETWEEN ?1 AND ?2")),
        FCompany(Prepared(FDb, "SELECT 1 FROM COMPANY WHERE COMPANY_ID = ?1")),
        FUser(Prepared(FDb, "SELECT 1 FROM KWTMA WHERE MA001 = ?1")),
        FEarlier(Prepared(FDb, "SELECT JOB_ID FROM JOB_QUEUE WHERE USER_ID = ?1 AND REQUEST_KEY = ?2")),
        FInsert(Prepared(
            FDb,
            "INSERT INTO JOB_QUEUE (JOB_NO, JOB_ID, JOB_DATE, JOB_SEQ, SOURCE, PROGRAM_ID, COMPANY_ID, USER_ID, "
            "DATABASE_NAME, PROGRAM_KIND, RUN_MODE, START_TIME, PERIODIC, COMPUTER_NAME, STATUS, MESSAGE_LOG, STATUS_TIME, "
            "CREATED_AT, JOB_DATA, REQUEST_KEY) VALUES (CAST(?1 AS INTEGER), ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
            "?12, ?13, ?14, ?15, ?16, ?17, ?18, NULLIF(?19, ''))")) {
    FDb.Exec("PRAGMA synchronous=FULL");
    // The reported page count is what Add and Checkpoints compare with PagesPerCheckpoint. It is
    // atomic because commits report it with FLock released.
    FDb.WatchLog([this](int pages) { FLogPages = pages; });
    FCheckpointer = std::thread([this] { Checkpoints(); });
  }

  // The writer of the file at `path`, shared by every store of this process that writes jobs there.
  static std::shared_ptr<JobWriter> Of(const std::string& path) {
    static std::mutex registryLock;
    static std::map<std::string, std::weak_ptr<JobWriter>> writers;
    std::error_code ec;
    // The key is the canonical path, so two spellings of one file share one writer; if
    // canonicalising fails, the path is used as given.
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (ec) key = path;
    std::lock_guard guard(registryLock);
    // The map holds weak pointers, so a writer lives as long as some store holds it. A lookup
    // after the last holder has gone makes a new writer under the same key.
    std::shared_ptr<JobWriter> writer = writers[key].lock();
    if (!writer) writers[key] = writer = std::make_shared<JobWriter>(path);
    return writer;
  }

  // The caller's Pending lives in this frame. FQueue holds its address until a leader marks it
  // Done, and that happens under FLock before this frame can return.
  std::string Add(const std::string& jobDate, const JobRecord& job) {
    Pending pending{jobDate, &job, {}, {}};
    std::unique_lock lock(FLock);
    FQueue.push_back(&pending);
    // Leader and follower in one loop. While a commit or checkpoint holds the turn, the caller
    // waits. Otherwise it takes every queued job, its own too if no earlier leader took it, and
    // commits them with FLock released so new jobs can queue meanwhile.
    while (!pending.Done) {
      if (FCommitting) {
        FCommitted.wait(lock);
        continue;
      }
      FCommitting = true;
      std::vector<Pending*> batch;
      // swap leaves FQueue empty for those who arrive during this commit; they form the next
      // batch.
      batch.swap(FQueue);
      lock.unlock();
      Commit(batch);
      lock.lock();
      FCommitting = false;
      // Done is set only after Commit returns, and under FLock. A follower woken by notify_all
      // then finds its job finished, or, if its job was not in this batch, leads or waits for the
      // next turn.
      for (Pending* p : batch) p->Done = true;
      FCommitted.notify_all();
      // Once the turn is given back, a log that has reached PagesPerCheckpoint pages wakes the
      // checkpointer, which takes the next free turn.
      if (FLogPages >= PagesPerCheckpoint) FCheckpointDue.notify_one();
    }
    // A job of a batch whose transaction failed rethrows that error even though Insert gave it an
    // identifier.
    if (pending.Error) std::rethrow_exception(pending.Error);
    return pending.JobId;
  }

 private:
  // Job points at the submitter's argument, which outlives the wait in Add. Commit fills JobId and
  // Error, and Done is read and written only under FLock.
  struct Pending {
    std::string JobDate;
    const JobRecord* Job;
    std::string JobId;
    std::exception_ptr Error;
    bool Done = false;
  };

  // As SQLite's own automatic checkpoint.
  static constexpr int PagesPerCheckpoint = 1000;
  // The highest number a day can take: LastOfDay looks for JOB_NO from the day's first number to
  // first + LastSequence.
  static constexpr int64_t LastSequence = 999999;

  static SqliteStatement Prepared(SqliteDatabase& db, const char* sql) { return db.Prepare(sql); }

  // Copies the log back in the commit turn: no commit appends to the log while it is copied.
  void Checkpoints() {
    std::unique_lock lock(FLock);
    while (true) {
      // Wakes when the writer is stopping or the log has reached PagesPerCheckpoint pages; the
      // predicate is checked again on every wake-up.
      FCheckpointDue.wait(lock, [this] { return FStopping || FLogPages >= PagesPerCheckpoint; });
      if (FStopping) return;
      // Waits for any running commit to end, then takes the commit turn, so Add's leaders wait on
      // FCommitted until the copy is done and the turn is given back.
      FCommitted.wait(lock, [this] { return !FCommitting; });
      FCommitting = true;
      // The count is cleared before the copy; the next value comes from the watcher during a later
      // commit.
      FLogPages = 0;
      lock.unlock();
      try {
        // PASSIVE copies what it can without waiting for other connections' readers or writers.
        FDb.Exec("PRAGMA wal_checkpoint(PASSIVE)");
      } catch (const ESqliteError&) {
        // Busy or failed: the next round tries again; the log only grows meanwhile.
      }
      lock.lock();
      FCommitting = false;
      FCommitted.notify_all();
    }
  }

  // One transaction per batch. A job whose insert fails keeps its own error while the rest still
  // commit, and if the transaction itself fails, every job of the batch gets that error. lastOfDay
  // lives only for this batch, so the next batch reads each day's last number from the table
  // again.
  void Commit(const std::vector<Pending*>& batch) {
    try {
      SqliteDatabase::Transaction transaction(FDb);
      std::map<std::string, int64_t> lastOfDay;
      for (Pending* p : batch) {
        try {
          p->JobId = Insert(*p, lastOfDay);
        } catch (...) {
          p->Error = std::current_exception();
        }
      }
      transaction.Commit();
    } catch (...) {
      for (Pending* p : batch) p->Error = std::current_exception();
    }
  }

  // One job of the batch: the day's next number comes from one index seek per day and batch.
  std::string Insert(const Pending& p, std::map<std::string, int64_t>& lastOfDay) {
    const JobRecord& job = *p.Job;
    // Company and user are checked before anything is numbered, so a rejected job takes no number.
    if (!Holds(FCompany, job.CompanyId)) throw std::invalid_argument("Unknown company " + job.CompanyId);
    if (!Holds(FUser, job.UserId)) throw std::invalid_argument("Unknown user " + job.UserId);
    // A request key already used by the same user returns the earlier job's identifier instead of
    // adding a job. This connection sees its own uncommitted rows, so a repeat inside one batch
    // finds the job inserted just before it. An empty key skips the check and is stored as NULL,
    // which the unique index leaves out.
    if (!job.RequestKey.empty()) {
      FEarlier.Reset();
      FEarlier.Bind(1, job.UserId).Bind(2, job.RequestKey);
      bool found = FEarlier.Step();
      std::string earlier = found ? FEarlier.Text(0) : std::string();
      FEarlier.Reset();
      if (found) return earlier;
    }
    // The first job of a day in this batch reads the day's last number from the table; the rest
    // count on from the map.
    auto day = lastOfDay.find(p.JobDate);
    if (day == lastOfDay.end()) day = lastOfDay.emplace(p.JobDate, LastOfDay(p.JobDate)).first;
    // The number of the day has six digits: one more would run into the next day's identifiers.
    if (day->second >= LastSequence)
      throw std::runtime_error("The job queue of " + p.JobDate + " is full: a day holds at most " +
                               std::to_string(LastSequence) + " jobs");
    // Example: with 41 jobs already on day D, the sequence becomes 42 and the identifier is D
    // followed by 000042; %06lld pads to the six digits that the full check above keeps
    // sufficient.
    int64_t sequence = ++day->second;
    char number[24];
    std::snprintf(number, sizeof number, "%06lld", static_cast<long long>(sequence));
    std::string jobId = p.JobDate + number;
    FInsert.Reset();
    FInsert.Bind(1, jobId).Bind(2, p.JobDate).Bind(3, sequence).Bind(4, job.Source).Bind(5, job.ProgramId);
    FInsert.Bind(6, job.CompanyId).Bind(7, job.UserId).Bind(8, job.DatabaseName).Bind(9, job.ProgramKind);
    // Parameters 1 to 19 follow FInsert's VALUES list; ?1 is also cast to the integer JOB_NO.
    FInsert.Bind(10, static_cast<int64_t>(job.RunMode)).Bind(11, job.StartTime).Bind(12, int64_t{job.Periodic});
    FInsert.Bind(13, job.ComputerName).Bind(14, job.Status).Bind(15, job.MessageLog).Bind(16, job.StatusTime);
    FInsert.Bind(17, job.CreatedAt).BindBlob(18, job.JobData).Bind(19, job.RequestKey);
    // On a failed insert the number is given back, so the next job of the batch takes it, and the
    // statement is reset for that job.
    try {
      FInsert.Run();
    } catch (...) {
      --day->second;
      FInsert.Reset();
      throw;
    }
    FInsert.Reset();
    return jobId;
  }

  // Binds, steps once and resets, leaving the prepared statement ready for the next call; true
  // when any row matches.
  static bool Holds(SqliteStatement& query, const std::string& key) {
    query.Bind(1, key);
    bool found = query.Step();
    query.Reset();
    return found;
  }

  // Returns how many numbers the day has used, read from its highest JOB_NO. The day's first
  // number is its date followed by six zeros, and its jobs lie between that and first +
  // LastSequence. A highest JOB_NO of first + 41 gives 41; a day without jobs reads NULL and gives
  // 0, so its first job is 000001.
  int64_t LastOfDay(const std::string& jobDate) {
    int64_t first = JobNumber(jobDate + "000000");
    // A negative JobNumber means the text does not form a job number, and the date is refused
    // before any query runs.
    if (first < 0) throw std::invalid_argument("Not a job date: " + jobDate);
    FLastOfDay.Reset();
    FLastOfDay.Bind(1, first).Bind(2, first + LastSequence);
    FLastOfDay.Step();
    int64_t last = FLastOfDay.IsNull(0) ? first : FLastOfDay.Int(0);
    FLastOfDay.Reset();
    return last - first;
  }

  // The writer's own connection, apart from every store's FDb. Commit and Checkpoints are its
  // users, and they never overlap because each holds FCommitting while it works.
  SqliteDatabase FDb;
  SqliteStatement FLastOfDay;
  SqliteStatement FCompany;
  SqliteStatement FUser;
  SqliteStatement FEarlier;
  SqliteStatement FInsert;
  // Guards FQueue, FCommitting, FStopping and each Pending's Done.
  std::mutex FLock;
  std::condition_variable FCommitted;
  std::vector<Pending*> FQueue;
  // The commit turn: true while a batch commits or the log is copied.
  bool FCommitting = false;
  std::condition_variable FCheckpointDue;
  std::atomic<int> FLogPages = 0;  // set by the log watcher of each commit
  bool FStopping = false;
  std::thread FCheckpointer;
};

TCompanyStore::~TCompanyStore() = default;

// WAL mode lets this store's reads go on while JobWriter's connection commits. synchronous=FULL
// flushes each commit. The schema is made or upgraded before any other call.
TCompanyStore::TCompanyStore(const std::string& path, bool create) : FPath(path), FDb(path, create) {
  FDb.Exec("PRAGMA journal_mode=WAL");
  FDb.Exec("PRAGMA synchronous=FULL");
  FDb.Exec("PRAGMA foreign_keys=ON");
  CreateSchema();
}

bool TCompanyStore::HasColumn(const char* table, const char* column) {
  SqliteStatement columns = FDb.Prepare("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
  columns.Bind(1, std::string_view(table)).Bind(2, std::string_view(column));
  return columns.Step();
}

// The order matters. JOB_QUEUE is moved to the numbered layout before its request-key index is
// made, then come the added columns, and RunnerIndexes come last because JOB_QUEUE_DUE needs
// NEXT_RUN, which older files gain only from AddedColumns. Each change is checked outside and
// again inside its transaction, so two stores opening an old file together make it once.
void TCompanyStore::CreateSchema() {
  FDb.Exec(Schema);
  if (!HasColumn("JOB_QUEUE", "JOB_NO")) {
    SqliteDatabase::Transaction transaction(FDb);
    if (!HasColumn("JOB_QUEUE", "JOB_NO")) FDb.Exec(JobQueueMigration);  // another store may have moved it meanwhile
    transaction.Commit();
  }
  FDb.Exec(RequestKeyIndex);
  for (const AddedColumn& added : AddedColumns()) {
    if (HasColumn(added.Table, added.Column)) continue;
    SqliteDatabase::Transaction transaction(FDb);
    if (!HasColumn(added.Table, added.Column)) FDb.Exec(added.Sql);
    transaction.Commit();
  }
  FDb.Exec(RunnerIndexes);
}

// The writer is looked up on the first job and kept. Every job of this store then goes through the
// shared writer of FPath, not through FDb.
std::string TCompanyStore::AddJob(const std::string& jobDate, const JobRecord& job) {
  if (!FJobWriter) FJobWriter = JobWriter::Of(FPath);
  return FJobWriter->Add(jobDate, job);
}

// The job is sought by JOB_NO, the number of its identifier; an unknown identifier gives nullopt.
// A job without a request key reads back with an empty RequestKey, and JOB_DATA is read as text.
std::optional<TCompanyStore::JobRecord> TCompanyStore::ReadJob(const std::string& jobId) {
  SqliteDatabase::Reused query = FDb.Reuse(
      "SELECT JOB_ID, SOURCE, PROGRAM_ID, COMPANY_ID, USER_ID, DATABASE_NAME, PROGRAM_KIND, RUN_MODE, START_TIME, "
      "PERIODIC, COMPUTER_NAME, STATUS, MESSAGE_LOG, STATUS_TIME, CREATED_AT, JOB_DATA, COALESCE(REQUEST_KEY, '') "
      "FROM JOB_QUEUE WHERE JOB_NO = ?1");
  query->Bind(1, JobNumber(jobId));
  if (!query->Step()) return std::nullopt;
  JobRecord job;
  job.JobId = query->Text(0);
  job.Source = query->Text(1);
  job.ProgramId = query->Text(2);
  job.CompanyId = query->Text(3);
  job.UserId = query->Text(4);
  job.DatabaseName = query->Text(5);
  job.ProgramKind = query->Text(6);
  job.RunMode = static_cast<int>(query->Int(7));
  job.StartTime = query->Float(8);
  job.Periodic = query->Int(9) != 0;
  job.ComputerName = query->Text(10);
  job.Status = query->Text(11);
  job.MessageLog = query->Text(12);
  job.StatusTime = query->Float(13);
  job.CreatedAt = query->Float(14);
  job.JobData = query->Text(15);
  job.RequestKey = query->Text(16);
  return job;
}

// Changes only the log and its time, not STATUS; false when no job has that number.
bool TCompanyStore::UpdateJobStatus(const std::string& jobId, const std::string& messageLog, double when) {
  SqliteDatabase::Reused update = FDb.Reuse("UPDATE JOB_QUEUE SET MESSAGE_LOG = ?2, STATUS_TIME = ?3 WHERE JOB_NO = ?1");
  update->Bind(1, JobNumber(jobId)).Bind(2, messageLog).Bind(3, when);
  update->Run();
  return FDb.Changes() > 0;
}

// Counts every job, whatever its status.
int64_t TCompanyStore::JobCount() {
  SqliteStatement query = FDb.Prepare("SELECT COUNT(*) FROM JOB_QUEUE");
  query.Step();
  return query.Int(0);
}

// quick_check answers a single row 'ok' when it finds nothing; otherwise the first problem it
// reports is returned and the rest are not read.
std::optional<std::string> TCompanyStore::IntegrityProblem() {
  SqliteStatement query = FDb.Prepare("PRAGMA quick_check");
  if (!query.Step()) return "the integrity check gave no answer";
  std::string first = query.Text(0);
  if (first == "ok") return std::nullopt;
  return first;
}

// Counts only logins with a non-empty hash whose user is still in KWTMA.
int64_t TCompanyStore::UsersWhoCanLogIn() {
  SqliteStatement query = FDb.Prepare(
      "SELECT COUNT(*) FROM USER_LOGINS L JOIN KWTMA U ON U.MA001 = L.USER_ID WHERE L.PASSWORD_HASH <> ''");
  query.Step();
  return query.Int(0);
}

bool TCompanyStore::CompanyExists(const std::string& companyId) {
  SqliteDatabase::Reused query = FDb.Reuse("SELECT 1 FROM COMPANY WHERE COMPANY_ID = ?1");
  query->Bind(1, companyId);
  return query->Step();
}

std::optional<std::string> TCompanyStore::CompanyDatabaseName(const std::string& companyId) {
  SqliteDatabase::Reused query = FDb.Reuse("SELECT DB_NAME FROM COMPANY WHERE COMPANY_ID = ?1");
  query->Bind(1, companyId);
  if (!query->Step()) return std::nullopt;
  return query->Text(0);
}

bool TCompanyStore::UserExists(const std::string& userId) {
  SqliteDatabase::Reused query = FDb.Reuse("SELECT 1 FROM KWTMA WHERE MA001 = ?1");
  query->Bind(1, userId);
  return query->Step();
}

// The join with KWTMA gives nullopt for a login whose user is no longer there, as well as for a
// user with no login.
std::optional<std::string> TCompanyStore::PasswordHash(const std::string& userId) {
  SqliteStatement query = FDb.Prepare(
      "SELECT L.PASSWORD_HASH FROM USER_LOGINS L JOIN KWTMA U ON U.MA001 = L.USER_ID WHERE L.USER_ID = ?1");
  query.Bind(1, userId);
  if (!query.Step()) return std::nullopt;
  return query.Text(0);
}

// Replaces any earlier hash. The user need not be in KWTMA, but PasswordHash finds the hash only
// when the user is there.
void TCompanyStore::SetPasswordHash(const std::string& userId, const std::string& hash) {
  InsertRow("INSERT OR REPLACE INTO USER_LOGINS (USER_ID, PASSWORD_HASH) VALUES (?1, ?2)", {userId, hash}, 2);
}

// Returns user then company of the job, or nullopt for an unknown identifier.
std::optional<std::pair<std::string, std::string>> TCompanyStore::JobOwner(const std::string& jobId) {
  SqliteDatabase::Reused query = FDb.Reuse("SELECT USER_ID, COMPANY_ID FROM JOB_QUEUE WHERE JOB_NO = ?1");
  query->Bind(1, JobNumber(jobId));
  if (!query->Step()) return std::nullopt;
  return std::make_pair(query->Text(0), query->Text(1));
}

// PROGRAM_ID is compared with the caller's id in upper case, so only upper-case stored ids match.
// The record carries userId and programId as the caller gave them, and LIMITS is split into lines
// as SetRights joined them.
std::optional<TCompanyStore::RightsRecord> TCompanyStore::Rights(const std::string& userId, const std::string& programId) {
  SqliteDatabase::Reused query = FDb.Reuse(
      "SELECT ROLE, CAN_RUN, CAN_EXPORT, RIGHTS, DEPARTMENT, REMARK, LEVEL2, LEVEL3, BASE_LIMITED, LIMITS "
      "FROM USER_RIGHTS WHERE USER_ID = ?1 AND PROGRAM_ID = upper(?2)");
  query->Bind(1, userId).Bind(2, programId);
  if (!query->Step()) return std::nullopt;
  return RightsRecord{userId,         programId,      query->Text(0), query->Text(1), query->Text(2),
                      query->Text(3),  query->Text(4),  query->Text(5), query->Text(6), query->Text(7),
                      query->Text(8),  SplitLines(query->Text(9))};
}

// An unknown table and sub-code pair throws, while nullopt means no row matched; only the first
// row is read.
std::optional<TCompanyStore::Row> TCompanyStore::MasterRow(const std::string& table, const std::string& kind,
                                                           const std::vector<std::string>& params) {
  auto found = MasterQueries().find({table, kind});
  if (found == MasterQueries().end()) throw std::invalid_argument("No master check for " + table + " " + kind);
  SqliteDatabase::Reused query = FDb.Reuse(found->second.Sql);
  BindParams(*query, params, found->second.Params);
  if (!query->Step()) return std::nullopt;
  return ReadRow(*query);
}

// As MasterRow, but every row is collected; an unknown pair throws invalid_argument.
std::vector<TCompanyStore::Row> TCompanyStore::LookupRows(const std::string& table, const std::string& kind,
                                                          const std::vector<std::string>& params) {
  auto found = LookupQueries().find({table, kind});
  if (found == LookupQueries().end()) throw std::invalid_argument("No lookup for " + table + " " + kind);
  SqliteStatement query = FDb.Prepare(found->second.Sql);
  BindParams(query, params, found->second.Params);
  std::vector<Row> rows;
  while (query.Step()) rows.push_back(ReadRow(query));
  return rows;
}

// Every setting of the company, sorted by name; an unknown company gives an empty list.
std::vector<std::pair<std::string, std::string>> TCompanyStore::SysInfo(const std::string& companyId) {
  SqliteStatement query = FDb.Prepare("SELECT NAME, VALUE FROM SYSINFO WHERE COMPANY_ID = ?1 ORDER BY NAME");
  query.Bind(1, companyId);
  std::vector<std::pair<std::string, std::string>> values;
  while (query.Step()) values.emplace_back(query.Text(0), query.Text(1));
  return values;
}

// Returns MA003, the value SetSystemSetting stores under the key MA001.
std::optional<std::string> TCompanyStore::SystemSetting(const std::string& key) {
  SqliteStatement query = FDb.Prepare("SELECT MA003 FROM KWTINTMA WHERE MA001 = ?1");
  query.Bind(1, key);
  if (!query.Step()) return std::nullopt;
  return query.Text(0);
}

// Code page 936 reads TEXT_GB, 950 reads TEXT_BIG5, and any other value reads TEXT_EN. A message
// that exists with that column empty returns an empty string, not nullopt.
std::optional<std::string> TCompanyStore::Message(const std::string& type, const std::string& id, int codePage) {
  const char* sql = codePage == 936   ? "SELECT TEXT_GB FROM MESSAGES WHERE MSG_TYPE = ?1 AND MSG_ID = ?2"
                    : codePage == 950 ? "SELECT TEXT_BIG5 FROM MESSAGES WHERE MSG_TYPE = ?1 AND MSG_ID = ?2"
                                      : "SELECT TEXT_EN FROM MESSAGES WHERE MSG_TYPE = ?1 AND MSG_ID = ?2";
  SqliteStatement query = FDb.Prepare(sql);
  query.Bind(1, type).Bind(2, id);
  if (!query.Step()) return std::nullopt;
  return query.Text(0);
}

// Until CommitBulk, this store's writes on FDb go into the one transaction FBulk holds. Job
// submissions are not part of it, as they use JobWriter's connection.
void TCompanyStore::BeginBulk() { FBulk = std::make_unique<SqliteDatabase::Transaction>(FDb); }

// Commits and drops the bulk transaction; calling it without BeginBulk throws logic_error.
void TCompanyStore::CommitBulk() {
  if (!FBulk) throw std::logic_error("CommitBulk without BeginBulk");
  FBulk->Commit();
  FBulk.reset();
}

// The row must have exactly count values, so BindParams never pads it here.
void TCompanyStore::InsertRow(const char* sql, const Row& columns, size_t count) {
  if (columns.size() != count) throw std::invalid_argument("Expected " + std::to_string(count) + " columns");
  SqliteStatement insert = FDb.Prepare(sql);
  BindParams(insert, columns, count);
  insert.Run();
}

// INSERT OR REPLACE overwrites an existing id, as in each Add and Set method below.
void TCompanyStore::AddCompany(const std::string& id, const std::string& name, const std::string& dbName) {
  InsertRow("INSERT OR REPLACE INTO COMPANY (COMPANY_ID, NAME, DB_NAME) VALUES (?1, ?2, ?3)", {id, name, dbName}, 3);
}

void TCompanyStore::SetSysInfo(const std::string& companyId, const std::string& name, const std::string& value) {
  InsertRow("INSERT OR REPLACE INTO SYSINFO (COMPANY_ID, NAME, VALUE) VALUES (?1, ?2, ?3)", {companyId, name, value}, 3);
}

void TCompanyStore::SetSystemSetting(const std::string& key, const std::string& description, const std::string& value) {
  InsertRow("INSERT OR REPLACE INTO KWTINTMA (MA001, MA002, MA003) VALUES (?1, ?2, ?3)", {key, description, value}, 3);
}

// Five values, MA001 to MA005 in order.
void TCompanyStore::AddUser(const Row& columns) {
  InsertRow("INSERT OR REPLACE INTO KWTMA (MA001, MA002, MA003, MA004, MA005) VALUES (?1, ?2, ?3, ?4, ?5)", columns, 5);
}

// Nine values, MB001 to MB009 in order.
void TCompanyStore::AddProgram(const Row& columns) {
  InsertRow("INSERT OR REPLACE INTO ADMMB (MB001, MB002, MB003, MB004, MB005, MB006, MB007, MB008, MB009) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
            columns, 9);
}

// Thirteen values, MT001 to MT013 in order.
void TCompanyStore::AddReportDefaults(const Row& columns) {
  InsertRow("INSERT OR REPLACE INTO CMSMT (MT001, MT002, MT003, MT004, MT005, MT006, MT007, MT008, MT009, MT010, "
            "MT011, MT012, MT013) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
            columns, 13);
}

// Six values, MS001 to MS006 in order; MS001 and MS002 together are the key that is replaced.
void TCompanyStore::AddNote(const Row& columns) {
  InsertRow("INSERT OR REPLACE INTO CMSMS (MS001, MS002, MS003, MS004, MS005, MS006) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            columns, 6);
}

// Stores address in MA002 and description in MA003 under code.
void TCompanyStore::SetSiteSetting(const std::string& code, const std::string& address, const std::string& description) {
  InsertRow("INSERT OR REPLACE INTO CMSMA (MA001, MA002, MA003) VALUES (?1, ?2, ?3)", {code, address, description}, 3);
}

// Each field is bound with its own type, so Quantity, UnitCost and TotalCost are stored as REAL;
// an order with the same TD001 and TD002 replaces the old one.
void TCompanyStore::AddAssemblyOrder(const AssemblyOrder& o) {
  SqliteStatement insert = FDb.Prepare(
      "INSERT OR REPLACE INTO BOMTD (TD001, TD002, TD003, TD004, TD005, TD006, TD007, TD008, TD009, TD010, TD011, "
      "TD012, TD013) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
  insert.Bind(1, o.OrderType).Bind(2, o.OrderNo).Bind(3, o.AssemblyDate).Bind(4, o.DocumentDate);
  insert.Bind(5, o.ProductCode).Bind(6, o.ProductName).Bind(7, o.Quantity).Bind(8, o.UnitCost).Bind(9, o.TotalCost);
  insert.Bind(10, o.Warehouse).Bind(11, o.Status).Bind(12, o.Creator).Bind(13, o.Remark);
  insert.Run();
}

// Simplified goes to TEXT_GB, Traditional to TEXT_BIG5 and English to TEXT_EN, the columns Message
// picks by code page.
void TCompanyStore::AddMessage(const MessageText& m) {
  InsertRow("INSERT OR REPLACE INTO MESSAGES (MSG_TYPE, MSG_ID, TEXT_GB, TEXT_BIG5, TEXT_EN) VALUES (?1, ?2, ?3, ?4, ?5)",
            {m.Type, m.Id, m.Simplified, m.Traditional, m.English}, 5);
}

// Limits is joined into lines for LIMITS and split again by Rights.
void TCompanyStore::SetRights(const RightsRecord& r) {
  InsertRow("INSERT OR REPLACE INTO USER_RIGHTS (USER_ID, PROGRAM_ID, ROLE, CAN_RUN, CAN_EXPORT, RIGHTS, DEPARTMENT, "
            "REMARK, LEVEL2, LEVEL3, BASE_LIMITED, LIMITS) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
            {r.UserId, r.ProgramId, r.Role, r.CanRun, r.CanExport, r.Rights, r.Department, r.Remark, r.Level2, r.Level3,
             r.BaseLimited, JoinLines(r.Limits)},
            12);
}

// Jobs still queued with no NEXT_RUN, lowest number first, at most limit; the caller plans each
// one with PlanJob.
std::vector<TCompanyStore::PlanItem> TCompanyStore::UnplannedJobs(int limit) {
  SqliteStatement query = FDb.Prepare(
      "SELECT JOB_ID, RUN_MODE, START_TIME, CREATED_AT, PERIODIC, JOB_DATA FROM JOB_QUEUE "
      "WHERE STATUS = 'queued' AND NEXT_RUN IS NULL ORDER BY JOB_NO LIMIT ?1");
  query.Bind(1, static_cast<int64_t>(limit));
  std::vector<PlanItem> items;
  while (query.Step())
    items.push_back({query.Text(0), static_cast<int>(query.Int(1)), query.Float(2), query.Float(3), query.Int(4) != 0,
                     query.Text(5)});
  return items;
}

// Plans only a job still queued and unplanned; a job cancelled or planned meanwhile gives false
// and is left as it is.
bool TCompanyStore::PlanJob(const std::string& jobId, double nextRun) {
  SqliteStatement update = FDb.Prepare(
      "UPDATE JOB_QUEUE SET NEXT_RUN = ?2 WHERE JOB_NO = ?1 AND STATUS = 'queued' AND NEXT_RUN IS NULL");
  update.Bind(1, JobNumber(jobId)).Bind(2, nextRun);
  update.Run();
  return FDb.Changes() > 0;
}

// Ends a job that is still queued. NEXT_RUN is cleared so the job no longer counts in NextDueTime;
// running or finished jobs give false.
bool TCompanyStore::FailQueuedJob(const std::string& jobId, const std::string& reason, double when) {
  SqliteStatement update = FDb.Prepare(
      "UPDATE JOB_QUEUE SET STATUS = 'failed', REASON = ?2, FINISHED_AT = ?3, NEXT_RUN = NULL "
      "WHERE JOB_NO = ?1 AND STATUS = 'queued'");
  update.Bind(1, JobNumber(jobId)).Bind(2, reason).Bind(3, when);
  update.Run();
  return FDb.Changes() > 0;
}

// The select and the claim run in one transaction. Candidates are queued jobs whose NEXT_RUN has
// come (unplanned ones never match) and running jobs whose lease has ended with attempts left.
// Expired running jobs come first, then RUN_MODE 1, then the rest, each by due time and number.
std::optional<TCompanyStore::ClaimedJob> TCompanyStore::ClaimDueJob(const std::string& owner, double now,
                                                                   double leaseDays, int maxAttempts) {
  SqliteDatabase::Transaction transaction(FDb);
  SqliteStatement query = FDb.Prepare(
      "SELECT JOB_NO, JOB_ID, JOB_DATA, COALESCE(NEXT_RUN, 0), RUN_COUNT, ATTEMPTS, PERIODIC, START_TIME "
      "FROM JOB_QUEUE WHERE (STATUS = 'queued' AND NEXT_RUN <= ?1) "
      "OR (STATUS = 'running' AND LEASE_UNTIL < ?1 AND ATTEMPTS < ?2) "
      "ORDER BY CASE WHEN STATUS = 'running' THEN 0 WHEN RUN_MODE = 1 THEN 1 ELSE 2 END, NEXT_RUN, JOB_NO LIMIT 1");
  query.Bind(1, now).Bind(2, static_cast<int64_t>(maxAttempts));
  if (!query.Step()) return std::nullopt;
  ClaimedJob job;
  int64_t number = query.Int(0);
  job.JobId = query.Text(1);
  job.JobData = query.Text(2);
  job.DueAt = query.Float(3);
  // RunNo and Attempts are the values after this claim: RUN_COUNT 2 and ATTEMPTS 0 give run 3,
  // attempt 1, and an expired lease taken back with ATTEMPTS 1 gives attempt 2.
  job.RunNo = static_cast<int>(query.Int(4)) + 1;
  job.Attempts = static_cast<int>(query.Int(5)) + 1;
  job.Periodic = query.Int(6) != 0;
  job.StartTime = query.Float(7);
  SqliteStatement claim = FDb.Prepare(
      "UPDATE JOB_QUEUE SET STATUS = 'running', LEASE_OWNER = ?2, LEASE_UNTIL = ?3, ATTEMPTS = ATTEMPTS + 1, "
      "STARTED_AT = ?4, PROGRESS = '' WHERE JOB_NO = ?1");
  // The lease ends at now + leaseDays, so now, the lease and the due times share one unit.
  // STARTED_AT and an empty PROGRESS mark the new attempt.
  claim.Bind(1, number).Bind(2, owner).Bind(3, now + leaseDays).Bind(4, now);
  claim.Run();
  transaction.Commit();
  return job;
}

// The other side of ClaimDueJob's reclaim: running jobs whose lease has ended with no attempts
// left. The list and the update use the same conditions in one transaction, so the identifiers
// returned are those failed.
std::vector<std::string> TCompanyStore::FailAbandonedJobs(double now, int maxAttempts, const std::string& reason) {
  SqliteDatabase::Transaction transaction(FDb);
  SqliteStatement query = FDb.Prepare(
      "SELECT JOB_ID FROM JOB_QUEUE WHERE STATUS = 'running' AND LEASE_UNTIL < ?1 AND ATTEMPTS >= ?2 ORDER BY JOB_NO");
  query.Bind(1, now).Bind(2, static_cast<int64_t>(maxAttempts));
  std::vector<std::string> failed;
  while (query.Step()) failed.push_back(query.Text(0));
  SqliteStatement update = FDb.Prepare(
      "UPDATE JOB_QUEUE SET STATUS = 'failed', REASON = ?3, FINISHED_AT = ?1, LEASE_OWNER = NULL, NEXT_RUN = NULL "
      "WHERE STATUS = 'running' AND LEASE_UNTIL < ?1 AND ATTEMPTS >= ?2");
  update.Bind(1, now).Bind(2, static_cast<int64_t>(maxAttempts)).Bind(3, reason);
  update.Run();
  transaction.Commit();
  return failed;
}

// Only the lease holder of a running job can extend it; false means the job is no longer running
// under owner.
bool TCompanyStore::RenewLease(const std::string& jobId, const std::string& owner, double until,
                               const std::string& progress) {
  SqliteStatement update = FDb.Prepare(
      "UPDATE JOB_QUEUE SET LEASE_UNTIL = ?3, PROGRESS = ?4 WHERE JOB_NO = ?1 AND STATUS = 'running' AND LEASE_OWNER = ?2");
  update.Bind(1, JobNumber(jobId)).Bind(2, owner).Bind(3, until).Bind(4, progress);
  update.Run();
  return FDb.Changes() > 0;
}

// done and failed end the job. queued with a non-zero nextRun plans its next run, while 0 becomes
// NULL and hands the job back to UnplannedJobs. ATTEMPTS returns to 0 and RUN_COUNT rises by one.
bool TCompanyStore::FinishRun(const std::string& jobId, const std::string& owner, const JobRun& run,
                              const std::string& status, double nextRun) {
  if (status != "done" && status != "failed" && status != "queued")
    throw std::invalid_argument("A run cannot leave its job in the state " + status);
  SqliteDatabase::Transaction transaction(FDb);
  SqliteStatement update = FDb.Prepare(
      "UPDATE JOB_QUEUE SET STATUS = ?3, REASON = ?4, FINISHED_AT = ?5, LEASE_OWNER = NULL, LEASE_UNTIL = 0, "
      "ATTEMPTS = 0, RUN_COUNT = RUN_COUNT + 1, NEXT_RUN = NULLIF(?6, 0), OUTPUT_FILES = ?7, PROGRESS = '' "
      "WHERE JOB_NO = ?1 AND STATUS = 'running' AND LEASE_OWNER = ?2");
  update.Bind(1, JobNumber(jobId)).Bind(2, owner).Bind(3, status).Bind(4, run.Reason).Bind(5, run.FinishedAt);
  update.Bind(6, nextRun).Bind(7, JoinLines(run.Files));
  update.Run();
  // A job no longer held by owner is left unchanged and gets no history row.
  if (FDb.Changes() == 0) return false;
  // Keyed by job and run.RunNo, so finishing the same run number again replaces its row.
  SqliteStatement history = FDb.Prepare(
      "INSERT OR REPLACE INTO JOB_RUNS (JOB_NO, RUN_NO, RUN_DAY, DUE_AT, STARTED_AT, FINISHED_AT, STATUS, REASON, FILES) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  history.Bind(1, JobNumber(jobId)).Bind(2, static_cast<int64_t>(run.RunNo)).Bind(3, run.RunDay).Bind(4, run.DueAt);
  history.Bind(5, run.StartedAt).Bind(6, run.FinishedAt).Bind(7, run.Status).Bind(8, run.Reason);
  history.Bind(9, JoinLines(run.Files));
  history.Run();
  transaction.Commit();
  return true;
}

// Gives the job back without counting the attempt. ATTEMPTS drops by the one the claim added,
// never below 0, and NEXT_RUN, already reached when the job was claimed, is kept.
bool TCompanyStore::ReleaseJob(const std::string& jobId, const std::string& owner) {
  SqliteStatement update = FDb.Prepare(
      "UPDATE JOB_QUEUE SET STATUS = 'queued', LEASE_OWNER = NULL, LEASE_UNTIL = 0, ATTEMPTS = max(ATTEMPTS - 1, 0), "
      "PROGRESS = '' WHERE JOB_NO = ?1 AND STATUS = 'running' AND LEASE_OWNER = ?2");
  update.Bind(1, JobNumber(jobId)).Bind(2, owner);
  update.Run();
  return FDb.Changes() > 0;
}

// Only a queued job can be cancelled; a running one gives false.
bool TCompanyStore::CancelJob(const std::string& jobId) {
  SqliteStatement update = FDb.Prepare(
      "UPDATE JOB_QUEUE SET STATUS = 'cancelled', NEXT_RUN = NULL WHERE JOB_NO = ?1 AND STATUS = 'queued'");
  update.Bind(1, JobNumber(jobId));
  update.Run();
  return FDb.Changes() > 0;
}

// JobStateColumns ends in a space, so the WHERE follows it directly.
std::optional<TCompanyStore::JobState> TCompanyStore::ReadJobState(const std::string& jobId) {
  SqliteDatabase::Reused query = FDb.Reuse(std::string(JobStateColumns) + "WHERE JOB_NO = ?1");
  query->Bind(1, JobNumber(jobId));
  if (!query->Step()) return std::nullopt;
  return ReadJobStateRow(*query);
}

std::vector<TCompanyStore::JobState> TCompanyStore::UserJobs(const std::string& userId, const std::string& companyId,
                                                             int limit) {
  // Two statements, so that a user's list is read through the index by user instead of the whole queue.
  SqliteStatement query =
      userId.empty()
          ? FDb.Prepare(std::string(JobStateColumns) + "ORDER BY JOB_NO DESC LIMIT ?3")
          : FDb.Prepare(std::string(JobStateColumns) + "WHERE USER_ID = ?1 AND COMPANY_ID = ?2 ORDER BY JOB_NO DESC LIMIT ?3");
  // With only ?3 in the statement, SQLite still numbers parameters up to 3, so binding ?1 and ?2
  // is accepted and they go unused. An empty userId lists the newest jobs of every user and
  // company.
  query.Bind(1, userId).Bind(2, companyId).Bind(3, static_cast<int64_t>(limit));
  std::vector<JobState> jobs;
  while (query.Step()) jobs.push_back(ReadJobStateRow(query));
  return jobs;
}

// Runs of the job in run order, as FinishRun recorded them; an unknown job gives an empty list.
std::vector<TCompanyStore::JobRun> TCompanyStore::JobRuns(const std::string& jobId) {
  SqliteStatement query = FDb.Prepare(
      "SELECT RUN_NO, RUN_DAY, STATUS, REASON, DUE_AT, STARTED_AT, FINISHED_AT, FILES FROM JOB_RUNS "
      "WHERE JOB_NO = ?1 ORDER BY RUN_NO");
  query.Bind(1, JobNumber(jobId));
  std::vector<JobRun> runs;
  while (query.Step())
    runs.push_back({static_cast<int>(query.Int(0)), query.Text(1), query.Text(2), query.Text(3), query.Float(4),
                    query.Float(5), query.Float(6), SplitLines(query.Text(7))});
  return runs;
}

// The earlier of the first planned queued job and the first lease to end; MIN skips NULLs, so with
// neither there is no time. Running jobs count even with no attempts left, as they wait for
// FailAbandonedJobs.
std::optional<double> TCompanyStore::NextDueTime() {
  SqliteStatement query = FDb.Prepare(
      "SELECT MIN(m) FROM (SELECT MIN(NEXT_RUN) AS m FROM JOB_QUEUE WHERE STATUS = 'queued' "
      "UNION ALL SELECT MIN(LEASE_UNTIL) FROM JOB_QUEUE WHERE STATUS = 'running')");
  if (!query.Step() || query.IsNull(0)) return std::nullopt;
  return query.Float(0);
}

// Uses the same conditions and bindings as ForEachAssemblyOrder, so the count matches the rows a
// walk would visit.
int64_t TCompanyStore::CountAssemblyOrders(const AssemblyOrderFilter& filter) {
  SqliteStatement query = FDb.Prepare(std::string("SELECT COUNT(*) FROM BOMTD ") + OrderConditions);
  BindOrderFilter(query, filter);
  query.Step();
  return query.Int(0);
}

// Rows reach row one at a time as they are read, and a false return stops the walk. ByDocumentDate
// orders by TD004, otherwise by TD003, each then by key.
void TCompanyStore::ForEachAssemblyOrder(const AssemblyOrderFilter& filter,
                                         const std::function<bool(const AssemblyOrder&)>& row) {
  const char* order = filter.ByDocumentDate ? "ORDER BY TD004, TD001, TD002" : "ORDER BY TD003, TD001, TD002";
  SqliteStatement query = FDb.Prepare(std::string(OrderColumns) + OrderConditions + order);
  BindOrderFilter(query, filter);
  while (query.Step()) {
    AssemblyOrder o{query.Text(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4),
                    query.Text(5), query.Float(6), query.Float(7), query.Float(8), query.Text(9),
                    query.Text(10), query.Text(11), query.Text(12)};
    if (!row(o)) return;
  }
}
