#include "CrashTestSupport.h"
#include "TSqliteCrashStorage.h"

using namespace crash_test;

// One daemon on an SQLite file, killed again and again while eight clients submit and its runner
// runs the jobs.
TEST(CrashConsistency, SqliteKeepsEveryAcknowledgedJobOnceThroughKills) {
  TempFolder folder;
  TSqliteCrashStorage storage(folder / "company.db");
  Seed(storage.Location(), folder);
  TCrashHarness harness(RunOptions(folder), storage);
  ExpectSound(harness.Run(), folder);
}
