/*
 * Reads a PostgreSQL company database through short-lived connections opened from the conninfo,
 * one per method call. Jobs and Runs copy rows into the plain structs that the verdict compares.
 * IntegrityProblems first runs queries whose every row names a broken constraint, then runs the
 * amcheck index and heap checks.
 */
#include "TPgCrashStorage.h"

#include "PgConnection.h"

namespace {

// Each row is a problem, its text in the first column.
const char* const ConsistencyQueries[] = {
    "SELECT 'key ' || REQUEST_KEY || ' of ' || USER_ID || ' is stored ' || count(*) || ' times' FROM JOB_QUEUE "
    "WHERE REQUEST_KEY IS NOT NULL GROUP BY USER_ID, REQUEST_KEY HAVING count(*) > 1",
    "SELECT 'job identifier ' || JOB_ID || ' is stored ' || count(*) || ' times' FROM JOB_QUEUE GROUP BY JOB_ID "
    "HAVING count(*) > 1",
    "SELECT 'run ' || r.RUN_NO || ' of job number ' || r.JOB_NO || ' has no job' FROM JOB_RUNS r "
    "LEFT JOIN JOB_QUEUE q ON q.JOB_NO = r.JOB_NO WHERE q.JOB_NO IS NULL",
    "SELECT 'job ' || JOB_ID || ' is numbered ' || JOB_NO FROM JOB_QUEUE WHERE JOB_NO::text <> JOB_ID",
};

// Every B-tree index of the public schema checked against its table, then every table's heap.
const char* const IndexCheck =
    "SELECT c.relname, bt_index_check(c.oid, true)::text FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
    "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_am a ON a.oid = c.relam "
    "WHERE n.nspname = 'public' AND a.amname = 'btree' ORDER BY c.relname";
// verify_heapam returns one row per damaged item, so an empty result means every ordinary table
// ('r') passed.
const char* const HeapCheck =
    "SELECT c.relname || ' block ' || v.blkno || ': ' || v.msg FROM pg_class c "
    "JOIN pg_namespace n ON n.oid = c.relnamespace, LATERAL verify_heapam(c.oid) v "
    "WHERE n.nspname = 'public' AND c.relkind = 'r'";

}  // namespace

std::vector<TCrashStorage::StoredJob> TPgCrashStorage::Jobs() {
  PgConnection db(FConninfo);
  // COALESCE turns a null key into the empty string, which StoredJob treats as no key; JOB_DATA is
  // read as bytes because it holds the encoded array.
  PgResult r = db.Run("SELECT JOB_ID, USER_ID, COALESCE(REQUEST_KEY, ''), JOB_DATA, STATUS, RUN_COUNT, PERIODIC "
                      "FROM JOB_QUEUE ORDER BY JOB_NO");
  std::vector<StoredJob> jobs;
  for (int row = 0; row < r.Rows(); ++row)
    jobs.push_back({r.Text(row, 0), r.Text(row, 1), r.Text(row, 2), r.Bytes(row, 3), r.Text(row, 4),
                    static_cast<int>(r.Int(row, 5)), r.Int(row, 6) != 0});
  return jobs;
}

std::vector<TCrashStorage::StoredRun> TPgCrashStorage::Runs() {
  PgConnection db(FConninfo);
  // The LEFT JOIN keeps runs whose job is gone, with an empty JobId, so CheckRuns can report them.
  PgResult r = db.Run(
      "SELECT COALESCE(q.JOB_ID, ''), r.RUN_NO, r.STARTED_AT, r.FINISHED_AT, r.STATUS FROM JOB_RUNS r "
      "LEFT JOIN JOB_QUEUE q ON q.JOB_NO = r.JOB_NO ORDER BY r.JOB_NO, r.RUN_NO");
  std::vector<StoredRun> runs;
  for (int row = 0; row < r.Rows(); ++row)
    runs.push_back({r.Text(row, 0), static_cast<int>(r.Int(row, 1)), r.Float(row, 2), r.Float(row, 3), r.Text(row, 4)});
  return runs;
}

std::vector<std::string> TPgCrashStorage::IntegrityProblems() {
  PgConnection db(FConninfo);
  std::vector<std::string> problems;
  for (const char* query : ConsistencyQueries) {
    // These queries are outside the try, so an error in them propagates instead of becoming a
    // problem.
    PgResult r = db.Run(query);
    for (int row = 0; row < r.Rows(); ++row) problems.push_back(r.Text(row, 0));
  }
  try {
    db.Exec("CREATE EXTENSION IF NOT EXISTS amcheck");
    db.Run(IndexCheck);  // raises on the first damaged index
    // Runs only when every index passed, because an index failure jumps straight to the catch.
    PgResult heap = db.Run(HeapCheck);
    for (int row = 0; row < heap.Rows(); ++row) problems.push_back(heap.Text(row, 0));
  } catch (const EPgError& e) {
    // Any error from creating the extension or running a check becomes a single problem, and the
    // checks after it are not run.
    problems.push_back(std::string("amcheck: ") + e.what());
  }
  return problems;
}
