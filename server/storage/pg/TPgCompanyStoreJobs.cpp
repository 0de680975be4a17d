// The job runner's queue and the report's assembly-order reads on PostgreSQL. Several servers
// claim at once: a claim locks the row it takes and passes over rows other claims hold (SKIP
// LOCKED). Leases run out by the database's clock, so servers whose clocks differ agree on when
// a job was abandoned. A runner's own date-times (the lease end it asks for) are carried over to
// the database's clock through the pair of moments taken when it claimed the job: its clock
// (STARTED_AT) and the database's (CLAIM_TAKEN).
#include <stdexcept>

#include "StoredValues.h"
#include "TPgCompanyStore.h"

namespace {

// The runner's date-times count days, and make_interval takes seconds, so lease lengths are
// converted with this: a lease of 0.5 days is 43200 seconds.
constexpr double SecondsPerDay = 86400;

// Every job-state read selects these columns in this order, and ReadJobStateRow reads them by
// position. An unplanned job's NEXT_RUN reads as 0. The trailing space lets a WHERE clause be
// appended.
const char* const JobStateColumns =
    "SELECT JOB_ID, PROGRAM_ID, USER_ID, COMPANY_ID, SOURCE, STATUS, REASON, PROGRESS, MESSAGE_LOG, CREATED_AT, "
    "COALESCE(NEXT_RUN, 0), STARTED_AT, FINISHED_AT, RUN_MODE, RUN_COUNT, PERIODIC, OUTPUT_FILES FROM JOB_QUEUE ";

// Maps one row of JobStateColumns by position, so a column added to one must be added at the same
// place in the other. OUTPUT_FILES holds the file names one per line.
TCompanyStorage::JobState ReadJobStateRow(const PgResult& r, int row) {
  TCompanyStorage::JobState job;
  job.JobId = r.Text(row, 0);
  job.ProgramId = r.Text(row, 1);
  job.UserId = r.Text(row, 2);
  job.CompanyId = r.Text(row, 3);
  job.Source = r.Text(row, 4);
  job.Status = r.Text(row, 5);
  job.Reason = r.Text(row, 6);
  job.Progress = r.Text(row, 7);
  job.MessageLog = r.Text(row, 8);
  job.CreatedAt = r.Float(row, 9);
  job.NextRun = r.Float(row, 10);
  job.StartedAt = r.Float(row, 11);
  job.FinishedAt = r.Float(row, 12);
  job.RunMode = static_cast<int>(r.Int(row, 13));
  job.RunCount = static_cast<int>(r.Int(row, 14));
  job.Periodic = r.Int(row, 15) != 0;
  job.Files = SplitLines(r.Text(row, 16));
  return job;
}

// Order numbers compare as bytes; the end of a range matches as a prefix.
const char* const OrderConditions =
    "WHERE ($1::text = '' OR (TD001 || TD002) COLLATE \"C\" >= $1::text) "
    "AND ($2::text = '' OR left(TD001 || TD002, length($2::text)) COLLATE \"C\" <= $2::text) "
    "AND (cardinality($3::text[]) = 0 OR TD001 || TD002 = ANY ($3::text[])) "
    "AND ($4::text = '' OR TD003 COLLATE \"C\" >= $4::text) AND ($5::text = '' OR TD003 COLLATE \"C\" <= $5::text) "
    "AND ($6::text = '' OR TD004 COLLATE \"C\" >= $6::text) AND ($7::text = '' OR TD004 COLLATE \"C\" <= $7::text) "
    "AND ($8::text = '' OR TD011 = $8::text) ";

// An array literal of texts, every element quoted.
std::string TextArray(const std::vector<std::string>& texts) {
  // Builds an array literal with each element quoted and its quotes and backslashes escaped: the
  // names a and b"c give {"a","b\"c"}. An empty list gives {}, whose cardinality of 0 turns off
  // the order-list condition.
  std::string literal = "{";
  for (const std::string& text : texts) {
    // A size above 1 means an element already follows the opening brace, so a comma goes before
    // every element but the first.
    if (literal.size() > 1) literal += ',';
    literal += '"';
    for (char c : text) {
      if (c == '"' || c == '\\') literal += '\\';
      literal += c;
    }
    literal += '"';
  }
  return literal + "}";
}

// Binds the filter as $1 to $8 of OrderConditions, so the order of these calls must follow the
// placeholders. An empty text turns its condition off. The end of the order range compares only as
// many leading bytes as it has, so an end of A1 still admits A1999.
PgParams OrderFilter(const TCompanyStorage::AssemblyOrderFilter& f) {
  PgParams params;
  params.Text(f.OrderFrom).Text(f.OrderTo).Text(TextArray(f.Orders)).Text(f.AssemblyFrom).Text(f.AssemblyTo);
  params.Text(f.DocumentFrom).Text(f.DocumentTo).Text(f.Status);
  return params;
}

// Rows of a report are read in batches from a cursor, so that a large report is never held whole.
constexpr int OrderBatch = 500;

}  // namespace

// Answers the first reason found that this database cannot serve, or nothing when every check
// passes. The checks are: a standby, a read-only default, a layout version other than
// SchemaStepCount, then a job row that breaks the numbering rules or is marked running without its
// claim columns.
std::optional<std::string> TPgCompanyStore::IntegrityProblem() {
  PgResult state = Run(
      "SELECT pg_is_in_recovery(), current_setting('default_transaction_read_only'), "
      "(SELECT MAX(VERSION) FROM KW_SCHEMA_VERSION)");
  if (state.Text(0, 0) == "t") return "the database is a standby and cannot be written";
  if (state.Text(0, 1) == "on") return "the database is read-only (default_transaction_read_only)";
  if (state.Int(0, 2) != SchemaStepCount())
    return "the layout is version " + state.Text(0, 2) + ", this program knows " + std::to_string(SchemaStepCount());
  // A job's id and number both follow from its day and sequence. Day 123 with sequence 42 must
  // have JOB_ID 123000042, the sequence padded to six digits, and JOB_NO 123 * 1000000 + 42 =
  // 123000042.
  PgResult queue = Run(
      "SELECT JOB_ID FROM JOB_QUEUE WHERE JOB_ID <> JOB_DATE || lpad(JOB_SEQ::text, 6, '0') "
      "OR JOB_NO <> JOB_DATE::bigint * 1000000 + JOB_SEQ "
      "OR (STATUS = 'running' AND (CLAIMED_BY IS NULL OR LEASE_UNTIL IS NULL OR CLAIM_TAKEN IS NULL)) LIMIT 1");
  if (queue.Rows() > 0) return "the job queue row " + queue.Text(0, 0) + " is inconsistent";
  return std::nullopt;
}

// Counts log-ins with a non-empty hash whose user still has a row in KWTMA; a hash left for a user
// without such a row is not counted.
int64_t TPgCompanyStore::UsersWhoCanLogIn() {
  return Run("SELECT COUNT(*) FROM USER_LOGINS L JOIN KWTMA U ON U.MA001 = L.USER_ID WHERE L.PASSWORD_HASH <> ''")
      .Int(0, 0);
}

// Lists queued jobs that have no NEXT_RUN yet, oldest job number first, so that each can be given
// its first run time with PlanJob.
std::vector<TPgCompanyStore::PlanItem> TPgCompanyStore::UnplannedJobs(int limit) {
  PgResult r = Run(
      "SELECT JOB_ID, RUN_MODE, START_TIME, CREATED_AT, PERIODIC, JOB_DATA FROM JOB_QUEUE "
      "WHERE STATUS = 'queued' AND NEXT_RUN IS NULL ORDER BY JOB_NO LIMIT $1::bigint",
      PgParams().Int(limit));
  std::vector<PlanItem> items;
  for (int i = 0; i < r.Rows(); ++i)
    items.push_back({r.Text(i, 0), static_cast<int>(r.Int(i, 1)), r.Float(i, 2), r.Float(i, 3), r.Int(i, 4) != 0,
                     r.Bytes(i, 5)});
  return items;
}

// Sets the run time only while the job is queued and still unplanned. A second planning, or a job
// failed or cancelled meanwhile, answers false and changes nothing.
bool TPgCompanyStore::PlanJob(const std::string& jobId, double nextRun) {
  return Run("UPDATE JOB_QUEUE SET NEXT_RUN = $2::double precision "
             "WHERE JOB_NO = $1::bigint AND STATUS = 'queued' AND NEXT_RUN IS NULL",
             PgParams().Int(JobNumber(jobId)).Float(nextRun))
             .Affected() > 0;
}

// Fails a job only while it is queued; a running job is left to FinishRun or FailAbandonedJobs.
// Clearing NEXT_RUN keeps the job out of NextDueTime.
bool TPgCompanyStore::FailQueuedJob(const std::string& jobId, const std::string& reason, double when) {
  return Run("UPDATE JOB_QUEUE SET STATUS = 'failed', REASON = $2::text, FINISHED_AT = $3::double precision, "
             "NEXT_RUN = NULL WHERE JOB_NO = $1::bigint AND STATUS = 'queued'",
             PgParams().Int(JobNumber(jobId)).Text(reason).Float(when))
             .Affected() > 0;
}

// Takes at most one job in a single statement. It takes either a queued job whose NEXT_RUN has
// come by the runner's clock, or a running job whose lease ran out by the database's clock and
// that has attempts left. Expired running jobs go first, then RUN_MODE 1, then the rest by due
// time and number. SKIP LOCKED makes a concurrent claim pass over the row this one holds and take
// the next. The claim counts one more attempt and records the two moments that RenewLease and
// NextDueTime convert through.
std::optional<TPgCompanyStore::ClaimedJob> TPgCompanyStore::ClaimDueJob(const std::string& owner, double now,
                                                                       double leaseDays, int maxAttempts) {
  // RunPooled keeps the claim out of an open bulk transaction. clock_timestamp dates the lease at
  // the statement's actual moment rather than at the transaction's start. A leaseDays of 0.01
  // gives a lease of 864 seconds.
  PgResult r = RunPooled(
      "WITH next AS (SELECT JOB_NO FROM JOB_QUEUE "
      "WHERE (STATUS = 'queued' AND NEXT_RUN <= $2::double precision) "
      "OR (STATUS = 'running' AND LEASE_UNTIL < clock_timestamp() AND ATTEMPTS < $4::integer) "
      "ORDER BY CASE WHEN STATUS = 'running' THEN 0 WHEN RUN_MODE = 1 THEN 1 ELSE 2 END, NEXT_RUN, JOB_NO "
      "LIMIT 1 FOR UPDATE SKIP LOCKED) "
      "UPDATE JOB_QUEUE q SET STATUS = 'running', CLAIMED_BY = $1::text, CLAIM_TAKEN = clock_timestamp(), "
      "LEASE_UNTIL = clock_timestamp() + make_interval(secs => $3::double precision), ATTEMPTS = q.ATTEMPTS + 1, "
      "STARTED_AT = $2::double precision, PROGRESS = '' FROM next WHERE q.JOB_NO = next.JOB_NO "
      "RETURNING q.JOB_ID, q.JOB_DATA, COALESCE(q.NEXT_RUN, 0), q.RUN_COUNT, q.ATTEMPTS, q.PERIODIC, q.START_TIME",
      PgParams().Text(owner).Float(now).Float(leaseDays * SecondsPerDay).Int(maxAttempts));
  if (r.Rows() == 0) return std::nullopt;
  ClaimedJob job;
  job.JobId = r.Text(0, 0);
  job.JobData = r.Bytes(0, 1);
  job.DueAt = r.Float(0, 2);
  // RUN_COUNT counts finished runs, so this claim is run RUN_COUNT + 1. A job taken over after its
  // lease ran out gets the same number again, and FinishRun's ON CONFLICT then overwrites that
  // run's record.
  job.RunNo = static_cast<int>(r.Int(0, 3)) + 1;
  job.Attempts = static_cast<int>(r.Int(0, 4));
  job.Periodic = r.Int(0, 5) != 0;
  job.StartTime = r.Float(0, 6);
  return job;
}

// Counterpart of ClaimDueJob's attempt limit: a running job past its lease with ATTEMPTS at or
// above maxAttempts is never claimed again, so here it is failed and its claim cleared. The CTE
// lets the ids come back sorted by job number, an order RETURNING alone does not promise.
std::vector<std::string> TPgCompanyStore::FailAbandonedJobs(double now, int maxAttempts, const std::string& reason) {
  PgResult r = RunPooled(
      "WITH failed AS (UPDATE JOB_QUEUE SET STATUS = 'failed', REASON = $3::text, FINISHED_AT = $1::double precision, "
      "CLAIMED_BY = NULL, LEASE_UNTIL = NULL, CLAIM_TAKEN = NULL, NEXT_RUN = NULL "
      "WHERE STATUS = 'running' AND LEASE_UNTIL < clock_timestamp() AND ATTEMPTS >= $2::integer "
      "RETURNING JOB_NO, JOB_ID) SELECT JOB_ID FROM failed ORDER BY JOB_NO",
      PgParams().Float(now).Int(maxAttempts).Text(reason));
  std::vector<std::string> failed;
  for (int i = 0; i < r.Rows(); ++i) failed.push_back(r.Text(i, 0));
  return failed;
}

// Extends the lease of a job this owner still holds and records its progress. until is in the
// runner's clock; the lease end becomes CLAIM_TAKEN plus until minus STARTED_AT days. Example: a
// job claimed at runner time 100.5 and renewed until 100.75 gets LEASE_UNTIL 0.25 days (21600
// seconds) after CLAIM_TAKEN. False means the job no longer runs under this owner, for instance
// because another server took it over.
bool TPgCompanyStore::RenewLease(const std::string& jobId, const std::string& owner, double until,
                                 const std::string& progress) {
  return RunPooled("UPDATE JOB_QUEUE SET PROGRESS = $4::text, "
                   "LEASE_UNTIL = CLAIM_TAKEN + make_interval(secs => ($3::double precision - STARTED_AT) * 86400) "
                   "WHERE JOB_NO = $1::bigint AND STATUS = 'running' AND CLAIMED_BY = $2::text",
                   PgParams().Int(JobNumber(jobId)).Text(owner).Float(until).Text(progress))
             .Affected() > 0;
}

// Ends a run held by this owner: the job becomes done, failed or queued again, its claim and
// attempts are reset, and the run is recorded in JOB_RUNS. A nextRun of 0 stores NEXT_RUN as NULL,
// so a job queued again with 0 reappears in UnplannedJobs. When the owner no longer holds the job
// the UPDATE matches nothing, the INSERT reads no rows from it, and the answer is false.
bool TPgCompanyStore::FinishRun(const std::string& jobId, const std::string& owner, const JobRun& run,
                                const std::string& status, double nextRun) {
  if (status != "done" && status != "failed" && status != "queued")
    throw std::invalid_argument("A run cannot leave its job in the state " + status);
  PgParams params;
  params.Int(JobNumber(jobId)).Text(owner).Text(status).Text(run.Reason).Float(run.FinishedAt).Float(nextRun);
  // Parameters $7 to $12 in this order: files joined one per line, run number, run day, due time,
  // start time and the run's own status.
  params.Text(JoinLines(run.Files)).Int(run.RunNo).Text(run.RunDay).Float(run.DueAt).Float(run.StartedAt);
  params.Text(run.Status);
  // One statement: the job's row and its run's record are written together or not at all.
  return RunPooled("WITH finished AS (UPDATE JOB_QUEUE SET STATUS = $3::text, REASON = $4::text, "
                   "FINISHED_AT = $5::double precision, CLAIMED_BY = NULL, LEASE_UNTIL = NULL, CLAIM_TAKEN = NULL, "
                   "ATTEMPTS = 0, RUN_COUNT = RUN_COUNT + 1, NEXT_RUN = NULLIF($6::double precision, 0), "
                   "OUTPUT_FILES = $7::text, PROGRESS = '' "
                   "WHERE JOB_NO = $1::bigint AND STATUS = 'running' AND CLAIMED_BY = $2::text RETURNING JOB_NO) "
                   "INSERT INTO JOB_RUNS (JOB_NO, RUN_NO, RUN_DAY, DUE_AT, STARTED_AT, FINISHED_AT, STATUS, REASON, FILES) "
                   "SELECT JOB_NO, $8::integer, $9::text, $10::double precision, $11::double precision, "
                   "$5::double precision, $12::text, $4::text, $7::text FROM finished "
                   "ON CONFLICT (JOB_NO, RUN_NO) DO UPDATE SET RUN_DAY = EXCLUDED.RUN_DAY, DUE_AT = EXCLUDED.DUE_AT, "
                   "STARTED_AT = EXCLUDED.STARTED_AT, FINISHED_AT = EXCLUDED.FINISHED_AT, STATUS = EXCLUDED.STATUS, "
                   "REASON = EXCLUDED.REASON, FILES = EXCLUDED.FILES",
                   params)
             .Affected() > 0;
}

// Hands a claimed job back without using up an attempt: the decrement undoes the claim's increment
// and never goes below 0. NEXT_RUN is kept, so a job already due can be claimed again at once.
bool TPgCompanyStore::ReleaseJob(const std::string& jobId, const std::string& owner) {
  return RunPooled("UPDATE JOB_QUEUE SET STATUS = 'queued', CLAIMED_BY = NULL, LEASE_UNTIL = NULL, CLAIM_TAKEN = NULL, "
                   "ATTEMPTS = GREATEST(ATTEMPTS - 1, 0), PROGRESS = '' "
                   "WHERE JOB_NO = $1::bigint AND STATUS = 'running' AND CLAIMED_BY = $2::text",
                   PgParams().Int(JobNumber(jobId)).Text(owner))
             .Affected() > 0;
}

// Only a queued job can be cancelled; a running, finished or already cancelled one answers false.
bool TPgCompanyStore::CancelJob(const std::string& jobId) {
  return Run("UPDATE JOB_QUEUE SET STATUS = 'cancelled', NEXT_RUN = NULL WHERE JOB_NO = $1::bigint AND STATUS = 'queued'",
             PgParams().Int(JobNumber(jobId)))
             .Affected() > 0;
}

std::optional<TPgCompanyStore::JobState> TPgCompanyStore::ReadJobState(const std::string& jobId) {
  // Looked up by JOB_NO; an unknown job gives no rows and so nothing.
  PgResult r = Run(std::string(JobStateColumns) + "WHERE JOB_NO = $1::bigint", PgParams().Int(JobNumber(jobId)));
  if (r.Rows() == 0) return std::nullopt;
  return ReadJobStateRow(r, 0);
}

// An empty userId lists the jobs of every user and company; otherwise the company must match too.
// Newest first, since job numbers rise with day and sequence.
std::vector<TPgCompanyStore::JobState> TPgCompanyStore::UserJobs(const std::string& userId, const std::string& companyId,
                                                                 int limit) {
  PgResult r = Run(std::string(JobStateColumns) +
                       "WHERE ($1::text = '' OR (USER_ID = $1::text AND COMPANY_ID = $2::text)) "
                       "ORDER BY JOB_NO DESC LIMIT $3::bigint",
                   PgParams().Text(userId).Text(companyId).Int(limit));
  std::vector<JobState> jobs;
  for (int i = 0; i < r.Rows(); ++i) jobs.push_back(ReadJobStateRow(r, i));
  return jobs;
}

// Answers one job's run records in run order. FinishRun writes one record for each finished run,
// keyed by job number and run number.
std::vector<TPgCompanyStore::JobRun> TPgCompanyStore::JobRuns(const std::string& jobId) {
  PgResult r = Run(
      "SELECT RUN_NO, RUN_DAY, STATUS, REASON, DUE_AT, STARTED_AT, FINISHED_AT, FILES FROM JOB_RUNS "
      "WHERE JOB_NO = $1::bigint ORDER BY RUN_NO",
      PgParams().Int(JobNumber(jobId)));
  std::vector<JobRun> runs;
  for (int i = 0; i < r.Rows(); ++i)
    runs.push_back({static_cast<int>(r.Int(i, 0)), r.Text(i, 1), r.Text(i, 2), r.Text(i, 3), r.Float(i, 4),
                    r.Float(i, 5), r.Float(i, 6), SplitLines(r.Text(i, 7))});
  return runs;
}

// Answers the earliest moment, in the runner's clock, at which the queue may have work: the
// earliest planned run of a queued job or the earliest lease end of a running one. A claim at
// 100.5 with a 21600-second lease gives 100.75. MIN skips NULLs, and with neither kind of row
// nothing is answered.
std::optional<double> TPgCompanyStore::NextDueTime() {
  // A running job's lease end in its runner's clock: the inverse of the carry-over above.
  PgResult r = Run(
      "SELECT MIN(m) FROM (SELECT MIN(NEXT_RUN) AS m FROM JOB_QUEUE WHERE STATUS = 'queued' "
      "UNION ALL SELECT MIN(STARTED_AT + extract(epoch FROM LEASE_UNTIL - CLAIM_TAKEN)::double precision / 86400) "
      "FROM JOB_QUEUE WHERE STATUS = 'running') due");
  if (r.IsNull(0, 0)) return std::nullopt;
  return r.Float(0, 0);
}

// Uses the same conditions and parameters as ForEachAssemblyOrder, so the count matches the rows
// that reading would deliver.
int64_t TPgCompanyStore::CountAssemblyOrders(const AssemblyOrderFilter& filter) {
  return Run(std::string("SELECT COUNT(*) FROM BOMTD ") + OrderConditions, OrderFilter(filter)).Int(0, 0);
}

// Reads the matching orders through ForEachBatch in batches of OrderBatch. With ByDocumentDate
// they sort by TD004, otherwise by TD003, then by TD001 and TD002, all in byte order.
void TPgCompanyStore::ForEachAssemblyOrder(const AssemblyOrderFilter& filter,
                                           const std::function<bool(const AssemblyOrder&)>& row) {
  const char* order = filter.ByDocumentDate ? "ORDER BY TD004 COLLATE \"C\", TD001 COLLATE \"C\", TD002 COLLATE \"C\""
                                            : "ORDER BY TD003 COLLATE \"C\", TD001 COLLATE \"C\", TD002 COLLATE \"C\"";
  ForEachBatch(std::string("SELECT TD001, TD002, TD003, TD004, TD005, TD006, TD007, TD008, TD009, TD010, TD011, "
                           "TD012, TD013 FROM BOMTD ") +
                   OrderConditions + order,
               OrderFilter(filter), OrderBatch, [&](const PgResult& r) {
                 for (int i = 0; i < r.Rows(); ++i) {
                   // Columns map by position into AssemblyOrder; columns 6 to 8 are read as
                   // numbers, the rest as text.
                   AssemblyOrder o{r.Text(i, 0),  r.Text(i, 1),  r.Text(i, 2),  r.Text(i, 3), r.Text(i, 4),
                                   r.Text(i, 5),  r.Float(i, 6), r.Float(i, 7), r.Float(i, 8), r.Text(i, 9),
                                   r.Text(i, 10), r.Text(i, 11), r.Text(i, 12)};
                   // A false from the caller's callback ends this batch and tells ForEachBatch to
                   // stop reading.
                   if (!row(o)) return false;
                 }
                 return true;
               });
}
