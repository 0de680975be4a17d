#include "TSqliteCrashStorage.h"

#include "SqliteDatabase.h"

std::vector<TCrashStorage::StoredJob> TSqliteCrashStorage::Jobs() {
  SqliteDatabase db(FPath, false);
  SqliteStatement query = db.Prepare(
      "SELECT JOB_ID, USER_ID, COALESCE(REQUEST_KEY, ''), JOB_DATA, STATUS, RUN_COUNT, PERIODIC FROM JOB_QUEUE "
      "ORDER BY JOB_NO");
  std::vector<StoredJob> jobs;
  // JOB_DATA is read with Text here, while PostgreSQL reads it as bytes; both become the encoded
  // string that Damage decodes.
  while (query.Step())
    jobs.push_back({query.Text(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4),
                    static_cast<int>(query.Int(5)), query.Int(6) != 0});
  return jobs;
}

std::vector<TCrashStorage::StoredRun> TSqliteCrashStorage::Runs() {
  SqliteDatabase db(FPath, false);
  SqliteStatement query = db.Prepare(
      "SELECT COALESCE(q.JOB_ID, ''), r.RUN_NO, r.STARTED_AT, r.FINISHED_AT, r.STATUS FROM JOB_RUNS r "
      "LEFT JOIN JOB_QUEUE q ON q.JOB_NO = r.JOB_NO ORDER BY r.JOB_NO, r.RUN_NO");
  std::vector<StoredRun> runs;
  while (query.Step())
    runs.push_back({query.Text(0), static_cast<int>(query.Int(1)), query.Float(2), query.Float(3), query.Text(4)});
  return runs;
}

std::vector<std::string> TSqliteCrashStorage::IntegrityProblems() {
  SqliteDatabase db(FPath, false);
  std::vector<std::string> problems;
  SqliteStatement integrity = db.Prepare("PRAGMA integrity_check");
  // integrity_check returns the single row "ok" when the file is sound, so every other row is a
  // problem.
  while (integrity.Step())
    if (integrity.Text(0) != "ok") problems.push_back(integrity.Text(0));
  SqliteStatement keys = db.Prepare("PRAGMA foreign_key_check");
  while (keys.Step()) problems.push_back("foreign key of " + keys.Text(0) + " row " + keys.Text(1) + " dangles");
  return problems;
}
