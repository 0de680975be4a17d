#include "CrashTestSupport.h"
#include "TPgCrashStorage.h"
#include "TPgScratchServer.h"

using namespace crash_test;

// Two daemons sharing one PostgreSQL database and its job queue, each killed on its own.
TEST(CrashConsistency, PostgresKeepsEveryAcknowledgedJobOnceThroughKillsOfTwoServers) {
  TempFolder folder;
  TPgScratchServer::Options durable;
  durable.Durable = true;
  TPgScratchServer postgres(durable);
  TPgCrashStorage storage(postgres.CreateDatabase("crash"));
  Seed(storage.Location(), folder);
  TCrashHarness::Options options = RunOptions(folder);
  options.Servers = 2;
  TCrashHarness harness(options, storage);
  ExpectSound(harness.Run(), folder);
}
