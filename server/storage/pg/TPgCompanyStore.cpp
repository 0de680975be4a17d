/*
 * Keeps the server's companies, users, rights, lookup tables and job queue in PostgreSQL.
 * Construction brings the schema up to date under an advisory lock. After that, each call borrows
 * a connection through Connection as a Lease: either a pooled connection or, between BeginBulk and
 * CommitBulk, the single bulk connection whose transaction takes every call made through Run.
 * Reads use fixed SQL, written per method or picked from the master and lookup maps by table and
 * kind, and come back as text rows or records. The row setters are upserts, and AddJob numbers
 * jobs per day through a database sequence and collapses repeats that share a request key.
 */
#include "TPgCompanyStore.h"

#include <map>
#include <stdexcept>

#include "StoredValues.h"

namespace {

// The layout, one step per change, applied in order to a database that lacks them; a database
// records in KW_SCHEMA_VERSION the steps it has. A new change appends a step, never edits one.
const char* const SchemaSteps[] = {
    R"SQL(
CREATE TABLE ADMMB (
  MB001 TEXT PRIMARY KEY, MB002 TEXT NOT NULL DEFAULT '', MB003 TEXT NOT NULL DEFAULT '',
  MB004 TEXT NOT NULL DEFAULT 'R', MB005 TEXT NOT NULL DEFAULT 'N', MB006 TEXT NOT NULL DEFAULT '',
  MB007 TEXT NOT NULL DEFAULT '', MB008 TEXT NOT NULL DEFAULT '', MB009 TEXT NOT NULL DEFAULT 'N');
CREATE TABLE CMSMT (
  MT001 TEXT PRIMARY KEY, MT002 TEXT NOT NULL DEFAULT '', MT003 TEXT NOT NULL DEFAULT 'Y',
  MT004 TEXT NOT NULL DEFAULT 'N', MT005 TEXT NOT NULL DEFAULT '', MT006 TEXT NOT NULL DEFAULT '',
  MT007 TEXT NOT NULL DEFAULT '', MT008 TEXT NOT NULL DEFAULT '', MT009 TEXT NOT NULL DEFAULT 'Y',
  MT010 TEXT NOT NULL DEFAULT 'N', MT011 TEXT NOT NULL DEFAULT '', MT012 TEXT NOT NULL DEFAULT '',
  MT013 TEXT NOT NULL DEFAULT '');
CREATE TABLE CMSMS (
  MS001 TEXT NOT NULL, MS002 TEXT NOT NULL, MS003 TEXT NOT NULL DEFAULT '',
  MS004 TEXT NOT NULL DEFAULT '', MS005 TEXT NOT NULL DEFAULT '', MS006 TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (MS001, MS002));
CREATE TABLE CMSMA (
  MA001 TEXT PRIMARY KEY, MA002 TEXT NOT NULL DEFAULT '', MA003 TEXT NOT NULL DEFAULT '');
CREATE TABLE BOMTD (
  TD001 TEXT NOT NULL, TD002 TEXT NOT NULL, TD003 TEXT NOT NULL, TD004 TEXT NOT NULL,
  TD005 TEXT NOT NULL DEFAULT '', TD006 TEXT NOT NULL DEFAULT '', TD007 DOUBLE PRECISION NOT NULL DEFAULT 0,
  TD008 DOUBLE PRECISION NOT NULL DEFAULT 0, TD009 DOUBLE PRECISION NOT NULL DEFAULT 0,
  TD010 TEXT NOT NULL DEFAULT '', TD011 TEXT NOT NULL DEFAULT 'N' CHECK (TD011 IN ('Y', 'N', 'V')),
  TD012 TEXT NOT NULL DEFAULT '', TD013 TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (TD001, TD002));
CREATE INDEX BOMTD_ASSEMBLY_DATE ON BOMTD (TD003);
CREATE INDEX BOMTD_DOCUMENT_DATE ON BOMTD (TD004);
CREATE TABLE KWTMA (
  MA001 TEXT PRIMARY KEY, MA002 TEXT NOT NULL DEFAULT '', MA003 TEXT NOT NULL DEFAULT '',
  MA004 TEXT NOT NULL DEFAULT '', MA005 TEXT NOT NULL DEFAULT '');
CREATE TABLE KWTINTMA (
  MA001 TEXT PRIMARY KEY, MA002 TEXT NOT NULL DEFAULT '', MA003 TEXT NOT NULL DEFAULT '');
CREATE TABLE COMPANY (
  COMPANY_ID TEXT PRIMARY KEY, NAME TEXT NOT NULL DEFAULT '', DB_NAME TEXT NOT NULL DEFAULT '');
CREATE TABLE SYSINFO (
  COMPANY_ID TEXT NOT NULL, NAME TEXT NOT NULL, VALUE TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (COMPANY_ID, NAME));
CREATE TABLE MESSAGES (
  MSG_TYPE TEXT NOT NULL, MSG_ID TEXT NOT NULL, TEXT_GB TEXT NOT NULL DEFAULT '',
  TEXT_BIG5 TEXT NOT NULL DEFAULT '', TEXT_EN TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (MSG_TYPE, MSG_ID));
CREATE TABLE USER_RIGHTS (
  USER_ID TEXT NOT NULL, PROGRAM_ID TEXT NOT NULL, ROLE TEXT NOT NULL DEFAULT '',
  CAN_RUN TEXT NOT NULL DEFAULT 'N', CAN_EXPORT TEXT NOT NULL DEFAULT 'N',
  RIGHTS TEXT NOT NULL DEFAULT 'NNNNNNNN', DEPARTMENT TEXT NOT NULL DEFAULT '',
  REMARK TEXT NOT NULL DEFAULT '', LEVEL2 TEXT NOT NULL DEFAULT '', LEVEL3 TEXT NOT NULL DEFAULT '',
  BASE_LIMITED TEXT NOT NULL DEFAULT '', LIMITS TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (USER_ID, PROGRAM_ID));
CREATE TABLE CONDITION_SCHEMES (
  NCONDITION TEXT NOT NULL, CREATOR TEXT NOT NULL, PROGRAMME TEXT NOT NULL,
  SCONDITION TEXT NOT NULL DEFAULT '', VCONDITION TEXT NOT NULL DEFAULT '',
  CREATE_DATE TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (CREATOR, PROGRAMME, NCONDITION));
CREATE TABLE USER_LOGINS (
  USER_ID TEXT PRIMARY KEY, PASSWORD_HASH TEXT NOT NULL);
CREATE TABLE JOB_QUEUE (
  JOB_NO BIGINT PRIMARY KEY, JOB_ID TEXT NOT NULL, JOB_DATE TEXT NOT NULL,
  JOB_SEQ INTEGER NOT NULL CHECK (JOB_SEQ BETWEEN 1 AND 999999), SOURCE TEXT NOT NULL,
  PROGRAM_ID TEXT NOT NULL, COMPANY_ID TEXT NOT NULL, USER_ID TEXT NOT NULL,
  DATABASE_NAME TEXT NOT NULL DEFAULT '', PROGRAM_KIND TEXT NOT NULL DEFAULT '',
  RUN_MODE INTEGER NOT NULL DEFAULT 0, START_TIME DOUBLE PRECISION NOT NULL DEFAULT 0,
  PERIODIC INTEGER NOT NULL DEFAULT 0, COMPUTER_NAME TEXT NOT NULL DEFAULT '',
  STATUS TEXT NOT NULL, MESSAGE_LOG TEXT NOT NULL DEFAULT '', STATUS_TIME DOUBLE PRECISION NOT NULL DEFAULT 0,
  CREATED_AT DOUBLE PRECISION NOT NULL, JOB_DATA BYTEA NOT NULL, REQUEST_KEY TEXT);
CREATE INDEX JOB_QUEUE_STATUS ON JOB_QUEUE (STATUS, START_TIME);
CREATE UNIQUE INDEX JOB_QUEUE_REQUEST ON JOB_QUEUE (USER_ID, REQUEST_KEY) WHERE REQUEST_KEY IS NOT NULL;
-- The next number of a day, from a sequence of that day made on its first job. Sequences hand
-- out numbers without waiting for other submitters' commits; a failed submission skips one.
CREATE FUNCTION KW_NEXT_JOB_SEQ(day TEXT) RETURNS BIGINT LANGUAGE plpgsql AS $$
DECLARE
  name TEXT := 'kw_job_seq_' || day;
  seq REGCLASS;
BEGIN
  IF day !~ '^[0-9]{8}$' THEN
    RAISE EXCEPTION 'Not a job date: %', day USING ERRCODE = '22023';
  END IF;
  seq := to_regclass(name);
  IF seq IS NULL THEN
    BEGIN
      EXECUTE format('CREATE SEQUENCE IF NOT EXISTS %I', name);
    EXCEPTION WHEN unique_violation OR duplicate_table THEN
      NULL;  -- another server made it at the same moment
    END;
    seq := name::regclass;
  END IF;
  RETURN nextval(seq);
END $$;
)SQL",
    // Running jobs on several servers: who runs a job, and until when its lease holds.
    R"SQL(
ALTER TABLE JOB_QUEUE ADD COLUMN CLAIMED_BY TEXT, ADD COLUMN LEASE_UNTIL TIMESTAMPTZ,
  ADD COLUMN ATTEMPTS INTEGER NOT NULL DEFAULT 0;
CREATE INDEX JOB_QUEUE_LEASE ON JOB_QUEUE (LEASE_UNTIL) WHERE STATUS = 'running';
)SQL",
    // A scheme's date rule entries.
    R"SQL(
ALTER TABLE CONDITION_SCHEMES ADD COLUMN DCONDITION TEXT NOT NULL DEFAULT '';
)SQL",
    // The runner's record of a job: its next run, the runs so far and the last one's outcome and
    // files, and one row per run.
    R"SQL(
ALTER TABLE JOB_QUEUE ADD COLUMN NEXT_RUN DOUBLE PRECISION, ADD COLUMN RUN_COUNT INTEGER NOT NULL DEFAULT 0,
  ADD COLUMN STARTED_AT DOUBLE PRECISION NOT NULL DEFAULT 0, ADD COLUMN FINISHED_AT DOUBLE PRECISION NOT NULL DEFAULT 0,
  ADD COLUMN PROGRESS TEXT NOT NULL DEFAULT '', ADD COLUMN REASON TEXT NOT NULL DEFAULT '',
  ADD COLUMN OUTPUT_FILES TEXT NOT NULL DEFAULT '';
CREATE INDEX JOB_QUEUE_DUE ON JOB_QUEUE (STATUS, NEXT_RUN);
CREATE INDEX JOB_QUEUE_USER ON JOB_QUEUE (USER_ID, COMPANY_ID, JOB_NO);
CREATE TABLE JOB_RUNS (
  JOB_NO BIGINT NOT NULL REFERENCES JOB_QUEUE (JOB_NO) ON DELETE CASCADE, RUN_NO INTEGER NOT NULL,
  RUN_DAY TEXT NOT NULL DEFAULT '', DUE_AT DOUBLE PRECISION NOT NULL DEFAULT 0,
  STARTED_AT DOUBLE PRECISION NOT NULL DEFAULT 0, FINISHED_AT DOUBLE PRECISION NOT NULL DEFAULT 0,
  STATUS TEXT NOT NULL, REASON TEXT NOT NULL DEFAULT '', FILES TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (JOB_NO, RUN_NO));
)SQL",
    // When, by the database's clock, the running job was claimed: with STARTED_AT, the claiming
    // runner's clock at that moment, it carries the runner's date-times over to the database's.
    R"SQL(
ALTER TABLE JOB_QUEUE ADD COLUMN CLAIM_TAKEN TIMESTAMPTZ;
)SQL",
    // Claims find due jobs by JOB_QUEUE_DUE; the index by status and start time only cost writes.
    R"SQL(
DROP INDEX IF EXISTS JOB_QUEUE_STATUS;
)SQL",
};

// Any number; the same in every store, so that servers opening one database together take turns.
constexpr int64_t SchemaLockKey = 0x4B57534348454D41;

// The column order matches the indices ReadJobRow reads, 0 to 16; a NULL REQUEST_KEY, stored for a
// keyless job, comes back as empty text.
const char* const JobColumns =
    "JOB_ID, SOURCE, PROGRAM_ID, COMPANY_ID, USER_ID, DATABASE_NAME, PROGRAM_KIND, RUN_MODE, START_TIME, "
    "PERIODIC, COMPUTER_NAME, STATUS, MESSAGE_LOG, STATUS_TIME, CREATED_AT, JOB_DATA, COALESCE(REQUEST_KEY, '')";

// One SELECT and the number of text parameters it binds, counting from $1.
struct RowQuery {
  const char* Sql;
  // Texts binds exactly this many values, whatever the caller passed.
  size_t Params;
};

// Single-row checks keyed by table and kind; MasterRow throws for any pair missing here. ADMMB
// kind 11 compares against the parameter uppercased in the C collation, so lowercase input finds
// an uppercase key. CMSMA kind 02 binds nothing because its key is fixed in the SQL.
const std::map<std::pair<std::string, std::string>, RowQuery>& MasterQueries() {
  static const std::map<std::pair<std::string, std::string>, RowQuery> queries = {
      {{"ADMMB", "01"}, {"SELECT MB002, MB003, MB004, MB006, MB005, MB007, MB001, MB008 FROM ADMMB WHERE MB001 = $1::text", 1}},
      {{"ADMMB", "11"}, {"SELECT MB001, MB002, MB004, MB009 FROM ADMMB WHERE MB001 = upper($1::text COLLATE \"C\")", 1}},
      {{"CMSMT", "01"},
       {"SELECT MT002, MT003, MT004, MT005, MT006, MT007, MT008, MT009, MT010, MT011, MT012, MT013 "
        "FROM CMSMT WHERE MT001 = $1::text",
        1}},
      {{"CMSMS", "01"}, {"SELECT MS002, MS004, MS005, MS006, MS003 FROM CMSMS WHERE MS001 = $1::text AND MS002 = $2::text", 2}},
      {{"CMSMA", "02"}, {"SELECT MA002, MA003 FROM CMSMA WHERE MA001 = '02'", 0}},
      {{"KWTMA", "01"}, {"SELECT MA001, MA002, MA003, MA004 FROM KWTMA WHERE MA001 = $1::text", 1}},
      {{"BOMTD", "01"},
       {"SELECT TD001, TD002, TD003, TD004, TD006, TD011 FROM BOMTD WHERE TD001 = $1::text AND TD002 = $2::text", 2}},
      {{"GENES", "01"},
       {"SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE FROM CONDITION_SCHEMES "
        "WHERE NCONDITION = $1::text AND CREATOR = $2::text AND PROGRAMME = $3::text",
        3}},
  };
  // Built on the first call only; C++ runs a function-local static's initialization once, even
  // with concurrent callers.
  return queries;
}

// Sorted by bytes, and prefixes matched with ASCII letters in either case and no escape
// character, as the embedded engine does.
const std::map<std::pair<std::string, std::string>, RowQuery>& LookupQueries() {
  // The BOMTD prefix search trims each parameter and appends %, so " A1 " matches any key starting
  // with a1 in either case. With ESCAPE '', a % or _ inside the parameter still acts as a
  // wildcard, and at most 500 rows come back.
  static const std::map<std::pair<std::string, std::string>, RowQuery> queries = {
      {{"CMSMS", "01"},
       {"SELECT MS002, MS003, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = $1::text ORDER BY MS002 COLLATE \"C\"", 1}},
      {{"KWTMA", "04"}, {"SELECT MA001, MA002, MA003, MA004 FROM KWTMA ORDER BY MA001 COLLATE \"C\"", 0}},
      {{"BOMTD", "01"},
       {"SELECT TD001, TD002, TD003, TD004, TD006, TD011 FROM BOMTD "
        "WHERE TD001 COLLATE \"C\" ILIKE (trim($1::text) || '%') ESCAPE '' "
        "AND TD002 COLLATE \"C\" ILIKE (trim($2::text) || '%') ESCAPE '' "
        "ORDER BY TD001 COLLATE \"C\", TD002 COLLATE \"C\" LIMIT 500",
        2}},
  };
  return queries;
}

// Binds the first count values as text, fills any shortfall with empty text and drops any extras.
// Example: values {"A"} with count 2 binds "A" and "".
PgParams Texts(const std::vector<std::string>& values, size_t count) {
  PgParams params;
  for (size_t i = 0; i < count; ++i) params.Text(i < values.size() ? values[i] : std::string());
  return params;
}

// Every column of the row as text, in the SELECT's order, so a Row's positions follow the query's
// column list.
TPgCompanyStore::Row ReadRow(const PgResult& result, int row) {
  TPgCompanyStore::Row columns;
  for (int c = 0; c < result.Columns(); ++c) columns.push_back(result.Text(row, c));
  return columns;
}

// Positions follow JobColumns; PERIODIC is stored as an integer, and any nonzero value reads as
// true.
TPgCompanyStore::JobRecord ReadJobRow(const PgResult& r, int row) {
  TPgCompanyStore::JobRecord job;
  job.JobId = r.Text(row, 0);
  job.Source = r.Text(row, 1);
  job.ProgramId = r.Text(row, 2);
  job.CompanyId = r.Text(row, 3);
  job.UserId = r.Text(row, 4);
  job.DatabaseName = r.Text(row, 5);
  job.ProgramKind = r.Text(row, 6);
  job.RunMode = static_cast<int>(r.Int(row, 7));
  job.StartTime = r.Float(row, 8);
  job.Periodic = r.Int(row, 9) != 0;
  job.ComputerName = r.Text(row, 10);
  job.Status = r.Text(row, 11);
  job.MessageLog = r.Text(row, 12);
  job.StatusTime = r.Float(row, 13);
  job.CreatedAt = r.Float(row, 14);
  job.JobData = r.Bytes(row, 15);
  job.RequestKey = r.Text(row, 16);
  return job;
}

}  // namespace

// A borrowed connection: back to the pool when it goes, unless it broke or was left inside a
// transaction; the bulk transaction's connection is held under its lock instead.
class TPgCompanyStore::Lease {
 public:
  // A pooled lease: it owns the connection and keeps the store it returns the connection to.
  Lease(TPgCompanyStore* store, std::unique_ptr<PgConnection> connection)
      : FStore(store), FOwned(std::move(connection)), FConnection(FOwned.get()) {}
  // A bulk lease: it borrows the bulk connection and keeps FBulkLock locked while it lives, so
  // other unpooled Connection calls, BeginBulk and CommitBulk wait until it goes. FOwned stays
  // empty, so the destructor does nothing.
  Lease(PgConnection* bulk, std::unique_lock<std::mutex> lock) : FConnection(bulk), FBulkLock(std::move(lock)) {}
  // A moved-from lease keeps an empty FOwned and no lock, so only the moved-to lease returns the
  // connection.
  Lease(Lease&&) = default;
  ~Lease() {
    if (!FOwned) return;
    std::lock_guard guard(FStore->FPoolLock);
    // A closed connection, or one still inside a transaction, is not reused; it is destroyed with
    // the lease and its slot is freed, so a later Connection may open a fresh one.
    if (FOwned->IsOpen() && !FOwned->InTransaction())
      FStore->FIdle.push_back(std::move(FOwned));
    else
      --FStore->FOpenConnections;
    // Wakes one waiter in Connection in either case, since an idle connection or a free slot now
    // exists.
    FStore->FReturned.notify_one();
  }
  PgConnection& operator*() const { return *FConnection; }
  PgConnection* operator->() const { return FConnection; }

 private:
  TPgCompanyStore* FStore = nullptr;
  std::unique_ptr<PgConnection> FOwned;
  // The connection in use, whether owned or bulk; operator* and operator-> both go through it.
  PgConnection* FConnection;
  std::unique_lock<std::mutex> FBulkLock;
};

// Keeps at least one connection even for a count of 0 or below. Migrate runs here, so a store
// exists only on a database with every schema step applied, and a failing step throws out of the
// constructor.
TPgCompanyStore::TPgCompanyStore(const std::string& conninfo, int maxConnections)
    : FConninfo(conninfo), FMaxConnections(std::max(1, maxConnections)) {
  Migrate();
}

TPgCompanyStore::~TPgCompanyStore() = default;

// While a bulk transaction is open, unpooled calls share its connection and hold FBulkLock until
// the lease goes. Otherwise that lock is released at the closing brace, and the call falls through
// to the pool like a pooled one.
TPgCompanyStore::Lease TPgCompanyStore::Connection(bool pooled) {
  if (!pooled) {
    std::unique_lock bulk(FBulkLock);
    if (FBulk) return Lease(FBulkConnection.get(), std::move(bulk));
  }
  std::unique_lock lock(FPoolLock);
  // Blocks until a connection is idle or fewer than FMaxConnections are open. Example: with a
  // maximum of 2 and both leased, a third caller waits until one lease is destroyed.
  FReturned.wait(lock, [this] { return !FIdle.empty() || FOpenConnections < FMaxConnections; });
  if (!FIdle.empty()) {
    std::unique_ptr<PgConnection> idle = std::move(FIdle.back());
    FIdle.pop_back();
    return Lease(this, std::move(idle));
  }
  // The slot is counted before unlocking, so no other caller can pass the maximum while this one
  // opens its connection outside the lock.
  ++FOpenConnections;
  lock.unlock();
  try {
    return Lease(this, std::make_unique<PgConnection>(FConninfo));
  } catch (...) {
    // Opening failed: the slot is given back and a waiter is woken so it can try, before the error
    // is rethrown.
    lock.lock();
    --FOpenConnections;
    FReturned.notify_one();
    throw;
  }
}

// Runs inside the bulk transaction when one is open.
PgResult TPgCompanyStore::Run(const std::string& sql, const PgParams& params) { return Connection()->Run(sql, params); }

// Always uses a pool connection, outside any bulk transaction.
PgResult TPgCompanyStore::RunPooled(const std::string& sql, const PgParams& params) {
  return Connection(true)->Run(sql, params);
}

// Streams a query's rows to batch, size rows at a time, through a cursor that exists only inside
// the transaction opened here. It stops when batch returns false or a fetch returns fewer than
// size rows. Example: with size 100, 200 rows reach batch as 100, 100 and then 0 rows, and 250
// rows as 100, 100 and 50.
void TPgCompanyStore::ForEachBatch(const std::string& query, const PgParams& params, int size,
                                   const std::function<bool(const PgResult&)>& batch) {
  Lease connection = Connection(true);
  PgConnection::Transaction transaction(*connection);
  connection->Run("DECLARE kw_rows NO SCROLL CURSOR FOR " + query, params);
  const std::string fetch = "FETCH " + std::to_string(size) + " FROM kw_rows";
  while (true) {
    PgResult rows = connection->Exec(fetch);
    if (!batch(rows) || rows.Rows() < size) break;
  }
  // The cursor is closed and the transaction committed only on a normal end; a throw from batch or
  // a fetch skips both.
  connection->Exec("CLOSE kw_rows");
  transaction.Commit();
}

int64_t TPgCompanyStore::SchemaStepCount() { return static_cast<int64_t>(std::size(SchemaSteps)); }

// Runs on a pool connection, never the bulk one, and in a single transaction.
void TPgCompanyStore::Migrate() {
  Lease connection = Connection(true);
  PgConnection::Transaction transaction(*connection);
  // The advisory lock lasts until the transaction ends, so a second server migrating the same
  // database waits here and then reads the version the first one committed.
  connection->Run("SELECT pg_advisory_xact_lock($1::bigint)", PgParams().Int(SchemaLockKey));
  connection->Exec("CREATE TABLE IF NOT EXISTS KW_SCHEMA_VERSION (VERSION INTEGER PRIMARY KEY)");
  // The highest recorded step, or 0 on a new database. Example: with 3 recorded, the loop runs the
  // steps at indices 3 onward and records 4, 5 and so on, one row per step.
  int64_t done = connection->Run("SELECT COALESCE(MAX(VERSION), 0) FROM KW_SCHEMA_VERSION").Int(0, 0);
  for (int64_t step = done; step < SchemaStepCount(); ++step) {
    connection->Exec(SchemaSteps[step]);
    connection->Run("INSERT INTO KW_SCHEMA_VERSION (VERSION) VALUES ($1::integer)", PgParams().Int(step + 1));
  }
  // Commit is reached only after every pending step and its record have succeeded.
  transaction.Commit();
}

// Returns the new job's id, or the id already stored for the same user and a nonempty RequestKey.
// The date is accepted only when JobNumber gives a non-negative number for it with six zeros
// appended, and the company and user must exist; each failed check throws invalid_argument.
std::string TPgCompanyStore::AddJob(const std::string& jobDate, const JobRecord& job) {
  if (JobNumber(jobDate + "000000") < 0) throw std::invalid_argument("Not a job date: " + jobDate);
  if (!CompanyExists(job.CompanyId)) throw std::invalid_argument("Unknown company " + job.CompanyId);
  if (!UserExists(job.UserId)) throw std::invalid_argument("Unknown user " + job.UserId);
  Lease connection = Connection(true);
  const char* const earlier = "SELECT JOB_ID FROM JOB_QUEUE WHERE USER_ID = $1::text AND REQUEST_KEY = $2::text";
  // An empty key skips this lookup and is stored as NULL through NULLIF below. The partial unique
  // index ignores NULL keys, so keyless jobs are never collapsed.
  if (!job.RequestKey.empty()) {
    PgResult found = connection->Run(earlier, PgParams().Text(job.UserId).Text(job.RequestKey));
    if (found.Rows() > 0) return found.Text(0, 0);
  }
  PgParams params;
  params.Text(jobDate).Text(job.Source).Text(job.ProgramId).Text(job.CompanyId).Text(job.UserId);
  params.Text(job.DatabaseName).Text(job.ProgramKind).Int(job.RunMode).Float(job.StartTime).Int(job.Periodic ? 1 : 0);
  params.Text(job.ComputerName).Text(job.Status).Text(job.MessageLog).Float(job.StatusTime).Float(job.CreatedAt);
  params.Bytes(job.JobData).Text(job.RequestKey);
  try {
    // JOB_NO and JOB_ID both come from the day and that day's next sequence number. Example: day D
    // with sequence 42 gives JOB_NO D × 1000000 + 42 and a JOB_ID of D followed by 000042.
    PgResult added = connection->Run(
        "INSERT INTO JOB_QUEUE (JOB_NO, JOB_ID, JOB_DATE, JOB_SEQ, SOURCE, PROGRAM_ID, COMPANY_ID, USER_ID, "
        "DATABASE_NAME, PROGRAM_KIND, RUN_MODE, START_TIME, PERIODIC, COMPUTER_NAME, STATUS, MESSAGE_LOG, STATUS_TIME, "
        "CREATED_AT, JOB_DATA, REQUEST_KEY) "
        "SELECT $1::text::bigint * 1000000 + n.SEQ, $1::text || lpad(n.SEQ::text, 6, '0'), $1::text, n.SEQ, $2::text, "
        "$3::text, $4::text, $5::text, $6::text, $7::text, $8::integer, $9::double precision, $10::integer, $11::text, "
        "$12::text, $13::text, $14::double precision, $15::double precision, $16::bytea, NULLIF($17::text, '') "
        "FROM (SELECT KW_NEXT_JOB_SEQ($1::text) AS SEQ) n "
        "ON CONFLICT (USER_ID, REQUEST_KEY) WHERE REQUEST_KEY IS NOT NULL DO NOTHING RETURNING JOB_ID",
        params);
    // No returned row means ON CONFLICT skipped the insert because the key already exists.
    if (added.Rows() > 0) return added.Text(0, 0);
  } catch (const EPgError& error) {
    // 23514 is PostgreSQL's check violation, raised by JOB_SEQ's check once the day's sequence
    // passes 999999. Every other database error passes through unchanged.
    if (error.SqlState() == "23514") throw std::runtime_error("No job numbers are left for the day " + jobDate);
    throw;
  }
  // The same user's submission with the same key was stored by another server meanwhile.
  PgResult found = connection->Run(earlier, PgParams().Text(job.UserId).Text(job.RequestKey));
  // Reached only when the insert conflicted and the lookup still finds no row.
  if (found.Rows() == 0) throw std::runtime_error("The job was neither stored nor found");
  return found.Text(0, 0);
}

// Finds the job by the number JobNumber derives from its id, not by the JOB_ID text.
std::optional<TPgCompanyStore::JobRecord> TPgCompanyStore::ReadJob(const std::string& jobId) {
  PgResult r = Run(std::string("SELECT ") + JobColumns + " FROM JOB_QUEUE WHERE JOB_NO = $1::bigint",
                   PgParams().Int(JobNumber(jobId)));
  if (r.Rows() == 0) return std::nullopt;
  return ReadJobRow(r, 0);
}

// Sets only MESSAGE_LOG and STATUS_TIME and leaves STATUS as it is; returns false when no job has
// that number.
bool TPgCompanyStore::UpdateJobStatus(const std::string& jobId, const std::string& messageLog, double when) {
  return Run("UPDATE JOB_QUEUE SET MESSAGE_LOG = $2::text, STATUS_TIME = $3::double precision WHERE JOB_NO = $1::bigint",
             PgParams().Int(JobNumber(jobId)).Text(messageLog).Float(when))
             .Affected() > 0;
}

int64_t TPgCompanyStore::JobCount() { return Run("SELECT COUNT(*) FROM JOB_QUEUE").Int(0, 0); }

// The job's user and company, in that order, or nothing for an unknown job.
std::optional<std::pair<std::string, std::string>> TPgCompanyStore::JobOwner(const std::string& jobId) {
  PgResult r = Run("SELECT USER_ID, COMPANY_ID FROM JOB_QUEUE WHERE JOB_NO = $1::bigint", PgParams().Int(JobNumber(jobId)));
  if (r.Rows() == 0) return std::nullopt;
  return std::make_pair(r.Text(0, 0), r.Text(0, 1));
}

bool TPgCompanyStore::CompanyExists(const std::string& companyId) {
  return Run("SELECT 1 FROM COMPANY WHERE COMPANY_ID = $1::text", PgParams().Text(companyId)).Rows() > 0;
}

// Nothing for an unknown company; a company stored with no database name gives empty text.
std::optional<std::string> TPgCompanyStore::CompanyDatabaseName(const std::string& companyId) {
  PgResult r = Run("SELECT DB_NAME FROM COMPANY WHERE COMPANY_ID = $1::text", PgParams().Text(companyId));
  if (r.Rows() == 0) return std::nullopt;
  return r.Text(0, 0);
}

// A user exists when KWTMA holds the id.
bool TPgCompanyStore::UserExists(const std::string& userId) {
  return Run("SELECT 1 FROM KWTMA WHERE MA001 = $1::text", PgParams().Text(userId)).Rows() > 0;
}

// The join makes a login whose user is no longer in KWTMA read as absent.
std::optional<std::string> TPgCompanyStore::PasswordHash(const std::string& userId) {
  PgResult r = Run("SELECT L.PASSWORD_HASH FROM USER_LOGINS L JOIN KWTMA U ON U.MA001 = L.USER_ID WHERE L.USER_ID = $1::text",
                   PgParams().Text(userId));
  if (r.Rows() == 0) return std::nullopt;
  return r.Text(0, 0);
}

// Replaces any earlier hash for the user; it goes through InsertRow, so it joins an open bulk
// transaction.
void TPgCompanyStore::SetPasswordHash(const std::string& userId, const std::string& hash) {
  InsertRow("INSERT INTO USER_LOGINS (USER_ID, PASSWORD_HASH) VALUES ($1, $2) "
            "ON CONFLICT (USER_ID) DO UPDATE SET PASSWORD_HASH = EXCLUDED.PASSWORD_HASH",
            {userId, hash}, 2);
}

// The program id is matched after uppercasing in the C collation, while the record echoes userId
// and programId as passed. LIMITS is stored as one text joined by JoinLines in SetRights and read
// back through SplitLines.
std::optional<TPgCompanyStore::RightsRecord> TPgCompanyStore::Rights(const std::string& userId, const std::string& programId) {
  PgResult r = Run(
      "SELECT ROLE, CAN_RUN, CAN_EXPORT, RIGHTS, DEPARTMENT, REMARK, LEVEL2, LEVEL3, BASE_LIMITED, LIMITS "
      "FROM USER_RIGHTS WHERE USER_ID = $1::text AND PROGRAM_ID = upper($2::text COLLATE \"C\")",
      PgParams().Text(userId).Text(programId));
  if (r.Rows() == 0) return std::nullopt;
  return RightsRecord{userId,        programId,     r.Text(0, 0), r.Text(0, 1), r.Text(0, 2), r.Text(0, 3),
                      r.Text(0, 4),  r.Text(0, 5),  r.Text(0, 6), r.Text(0, 7), r.Text(0, 8), SplitLines(r.Text(0, 9))};
}

// The first row of the query picked by table and kind, or nothing when there are no rows; an
// unknown pair throws invalid_argument. Texts pads too few params with empty text and drops
// extras.
std::optional<TPgCompanyStore::Row> TPgCompanyStore::MasterRow(const std::string& table, const std::string& kind,
                                                               const std::vector<std::string>& params) {
  auto found = MasterQueries().find({table, kind});
  if (found == MasterQueries().end()) throw std::invalid_argument("No master check for " + table + " " + kind);
  PgResult r = Run(found->second.Sql, Texts(params, found->second.Params));
  if (r.Rows() == 0) return std::nullopt;
  return ReadRow(r, 0);
}

// Every row of the lookup query, in its ORDER BY; an unknown pair throws invalid_argument.
std::vector<TPgCompanyStore::Row> TPgCompanyStore::LookupRows(const std::string& table, const std::string& kind,
                                                              const std::vector<std::string>& params) {
  auto found = LookupQueries().find({table, kind});
  if (found == LookupQueries().end()) throw std::invalid_argument("No lookup for " + table + " " + kind);
  PgResult r = Run(found->second.Sql, Texts(params, found->second.Params));
  std::vector<Row> rows;
  for (int i = 0; i < r.Rows(); ++i) rows.push_back(ReadRow(r, i));
  return rows;
}

// Names come in byte order through the C collation, so the order does not depend on the database's
// locale.
std::vector<std::pair<std::string, std::string>> TPgCompanyStore::SysInfo(const std::string& companyId) {
  PgResult r = Run("SELECT NAME, VALUE FROM SYSINFO WHERE COMPANY_ID = $1::text ORDER BY NAME COLLATE \"C\"",
                   PgParams().Text(companyId));
  std::vector<std::pair<std::string, std::string>> values;
  for (int i = 0; i < r.Rows(); ++i) values.emplace_back(r.Text(i, 0), r.Text(i, 1));
  return values;
}

std::optional<std::string> TPgCompanyStore::SystemSetting(const std::string& key) {
  PgResult r = Run("SELECT MA003 FROM KWTINTMA WHERE MA001 = $1::text", PgParams().Text(key));
  if (r.Rows() == 0) return std::nullopt;
  return r.Text(0, 0);
}

// Code page 936 reads TEXT_GB, 950 reads TEXT_BIG5, and any other value reads TEXT_EN.
std::optional<std::string> TPgCompanyStore::Message(const std::string& type, const std::string& id, int codePage) {
  const char* sql = codePage == 936   ? "SELECT TEXT_GB FROM MESSAGES WHERE MSG_TYPE = $1::text AND MSG_ID = $2::text"
                    : codePage == 950 ? "SELECT TEXT_BIG5 FROM MESSAGES WHERE MSG_TYPE = $1::text AND MSG_ID = $2::text"
                                      : "SELECT TEXT_EN FROM MESSAGES WHERE MSG_TYPE = $1::text AND MSG_ID = $2::text";
  PgResult r = Run(sql, PgParams().Text(type).Text(id));
  if (r.Rows() == 0) return std::nullopt;
  return r.Text(0, 0);
}

// Opens the bulk transaction, which every call through Run joins until CommitBulk. The bulk
// connection is opened on first use and kept for later bulk transactions. A second BeginBulk
// before CommitBulk throws logic_error.
void TPgCompanyStore::BeginBulk() {
  std::lock_guard guard(FBulkLock);
  if (FBulk) throw std::logic_error("BeginBulk inside a bulk transaction");
  if (!FBulkConnection) FBulkConnection = std::make_unique<PgConnection>(FConninfo);
  FBulk = std::make_unique<PgConnection::Transaction>(*FBulkConnection);
}

// Taking FBulkLock waits for any lease on the bulk connection to end. FBulk is moved out before
// Commit, so it is cleared even when Commit throws and a later BeginBulk can start.
void TPgCompanyStore::CommitBulk() {
  std::lock_guard guard(FBulkLock);
  if (!FBulk) throw std::logic_error("CommitBulk without BeginBulk");
  std::unique_ptr<PgConnection::Transaction> bulk = std::move(FBulk);
  bulk->Commit();
}

// The columns must number exactly count, or invalid_argument is thrown. They are bound as text and
// sent through Run, so an open bulk transaction takes the row.
void TPgCompanyStore::InsertRow(const char* sql, const Row& columns, size_t count) {
  if (columns.size() != count) throw std::invalid_argument("Expected " + std::to_string(count) + " columns");
  Run(sql, Texts(columns, count));
}

// This and the setters below are upserts: a row with the same key has its other columns replaced.
void TPgCompanyStore::AddCompany(const std::string& id, const std::string& name, const std::string& dbName) {
  InsertRow("INSERT INTO COMPANY (COMPANY_ID, NAME, DB_NAME) VALUES ($1, $2, $3) "
            "ON CONFLICT (COMPANY_ID) DO UPDATE SET NAME = EXCLUDED.NAME, DB_NAME = EXCLUDED.DB_NAME",
            {id, name, dbName}, 3);
}

// One row per company and name; SysInfo lists them.
void TPgCompanyStore::SetSysInfo(const std::string& companyId, const std::string& name, const std::string& value) {
  InsertRow("INSERT INTO SYSINFO (COMPANY_ID, NAME, VALUE) VALUES ($1, $2, $3) "
            "ON CONFLICT (COMPANY_ID, NAME) DO UPDATE SET VALUE = EXCLUDED.VALUE",
            {companyId, name, value}, 3);
}

// key becomes MA001, and SystemSetting reads MA003 back by it.
void TPgCompanyStore::SetSystemSetting(const std::string& key, const std::string& description, const std::string& value) {
  InsertRow("INSERT INTO KWTINTMA (MA001, MA002, MA003) VALUES ($1, $2, $3) "
            "ON CONFLICT (MA001) DO UPDATE SET MA002 = EXCLUDED.MA002, MA003 = EXCLUDED.MA003",
            {key, description, value}, 3);
}

// columns holds MA001 to MA005 in order.
void TPgCompanyStore::AddUser(const Row& columns) {
  InsertRow("INSERT INTO KWTMA (MA001, MA002, MA003, MA004, MA005) VALUES ($1, $2, $3, $4, $5) "
            "ON CONFLICT (MA001) DO UPDATE SET MA002 = EXCLUDED.MA002, MA003 = EXCLUDED.MA003, "
            "MA004 = EXCLUDED.MA004, MA005 = EXCLUDED.MA005",
            columns, 5);
}

// columns holds MB001 to MB009 in order; any other length throws.
void TPgCompanyStore::AddProgram(const Row& columns) {
  InsertRow("INSERT INTO ADMMB (MB001, MB002, MB003, MB004, MB005, MB006, MB007, MB008, MB009) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (MB001) DO UPDATE SET "
            "MB002 = EXCLUDED.MB002, MB003 = EXCLUDED.MB003, MB004 = EXCLUDED.MB004, MB005 = EXCLUDED.MB005, "
            "MB006 = EXCLUDED.MB006, MB007 = EXCLUDED.MB007, MB008 = EXCLUDED.MB008, MB009 = EXCLUDED.MB009",
            columns, 9);
}

// columns holds MT001 to MT013 in order; MT001 is the key.
void TPgCompanyStore::AddReportDefaults(const Row& columns) {
  InsertRow("INSERT INTO CMSMT (MT001, MT002, MT003, MT004, MT005, MT006, MT007, MT008, MT009, MT010, MT011, MT012, "
            "MT013) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13) ON CONFLICT (MT001) DO UPDATE SET "
            "MT002 = EXCLUDED.MT002, MT003 = EXCLUDED.MT003, MT004 = EXCLUDED.MT004, MT005 = EXCLUDED.MT005, "
            "MT006 = EXCLUDED.MT006, MT007 = EXCLUDED.MT007, MT008 = EXCLUDED.MT008, MT009 = EXCLUDED.MT009, "
            "MT010 = EXCLUDED.MT010, MT011 = EXCLUDED.MT011, MT012 = EXCLUDED.MT012, MT013 = EXCLUDED.MT013",
            columns, 13);
}

// columns holds MS001 to MS006; MS001 and MS002 together form the key.
void TPgCompanyStore::AddNote(const Row& columns) {
  InsertRow("INSERT INTO CMSMS (MS001, MS002, MS003, MS004, MS005, MS006) VALUES ($1, $2, $3, $4, $5, $6) "
            "ON CONFLICT (MS001, MS002) DO UPDATE SET MS003 = EXCLUDED.MS003, MS004 = EXCLUDED.MS004, "
            "MS005 = EXCLUDED.MS005, MS006 = EXCLUDED.MS006",
            columns, 6);
}

// The row with code 02 is the one the CMSMA kind 02 master check reads.
void TPgCompanyStore::SetSiteSetting(const std::string& code, const std::string& address, const std::string& description) {
  InsertRow("INSERT INTO CMSMA (MA001, MA002, MA003) VALUES ($1, $2, $3) "
            "ON CONFLICT (MA001) DO UPDATE SET MA002 = EXCLUDED.MA002, MA003 = EXCLUDED.MA003",
            {code, address, description}, 3);
}

// Quantities and costs are bound as doubles, not text. A Status other than Y, N or V fails TD011's
// check in the database.
void TPgCompanyStore::AddAssemblyOrder(const AssemblyOrder& o) {
  PgParams params;
  params.Text(o.OrderType).Text(o.OrderNo).Text(o.AssemblyDate).Text(o.DocumentDate).Text(o.ProductCode);
  params.Text(o.ProductName).Float(o.Quantity).Float(o.UnitCost).Float(o.TotalCost).Text(o.Warehouse);
  params.Text(o.Status).Text(o.Creator).Text(o.Remark);
  Run("INSERT INTO BOMTD (TD001, TD002, TD003, TD004, TD005, TD006, TD007, TD008, TD009, TD010, TD011, TD012, TD013) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13) ON CONFLICT (TD001, TD002) DO UPDATE SET "
      "TD003 = EXCLUDED.TD003, TD004 = EXCLUDED.TD004, TD005 = EXCLUDED.TD005, TD006 = EXCLUDED.TD006, "
      "TD007 = EXCLUDED.TD007, TD008 = EXCLUDED.TD008, TD009 = EXCLUDED.TD009, TD010 = EXCLUDED.TD010, "
      "TD011 = EXCLUDED.TD011, TD012 = EXCLUDED.TD012, TD013 = EXCLUDED.TD013",
      params);
}

// Simplified goes to TEXT_GB and Traditional to TEXT_BIG5, the columns Message reads for 936 and
// 950.
void TPgCompanyStore::AddMessage(const MessageText& m) {
  InsertRow("INSERT INTO MESSAGES (MSG_TYPE, MSG_ID, TEXT_GB, TEXT_BIG5, TEXT_EN) VALUES ($1, $2, $3, $4, $5) "
            "ON CONFLICT (MSG_TYPE, MSG_ID) DO UPDATE SET TEXT_GB = EXCLUDED.TEXT_GB, TEXT_BIG5 = EXCLUDED.TEXT_BIG5, "
            "TEXT_EN = EXCLUDED.TEXT_EN",
            {m.Type, m.Id, m.Simplified, m.Traditional, m.English}, 5);
}

// Limits is joined into one text by JoinLines, and Rights splits it back.
void TPgCompanyStore::SetRights(const RightsRecord& r) {
  InsertRow("INSERT INTO USER_RIGHTS (USER_ID, PROGRAM_ID, ROLE, CAN_RUN, CAN_EXPORT, RIGHTS, DEPARTMENT, REMARK, LEVEL2, "
            "LEVEL3, BASE_LIMITED, LIMITS) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) "
            "ON CONFLICT (USER_ID, PROGRAM_ID) DO UPDATE SET ROLE = EXCLUDED.ROLE, CAN_RUN = EXCLUDED.CAN_RUN, "
            "CAN_EXPORT = EXCLUDED.CAN_EXPORT, RIGHTS = EXCLUDED.RIGHTS, DEPARTMENT = EXCLUDED.DEPARTMENT, "
            "REMARK = EXCLUDED.REMARK, LEVEL2 = EXCLUDED.LEVEL2, LEVEL3 = EXCLUDED.LEVEL3, "
            "BASE_LIMITED = EXCLUDED.BASE_LIMITED, LIMITS = EXCLUDED.LIMITS",
            {r.UserId, r.ProgramId, r.Role, r.CanRun, r.CanExport, r.Rights, r.Department, r.Remark, r.Level2, r.Level3,
             r.BaseLimited, JoinLines(r.Limits)},
            12);
}
