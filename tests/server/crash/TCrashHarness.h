#pragma once
// Kills the application servers at random moments while clients submit jobs and the servers'
// runners run them, restarts each at once, and judges afterwards what the database holds against what the
// clients were answered (TCrashVerdict).
//
// The moments come from a seeded generator; the seed is printed, and a run with the same seed
// (KW_CRASH_SEED) kills after the same pauses. The database is seeded by the caller's storage
// before the run.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TCrashStorage.h"
#include "TCrashVerdict.h"

class TCrashClient;

class TCrashHarness {
 public:
  struct Options {
    std::string Folder;  // the server's log and report files go here
    int Submissions = 1000;
    int Clients = 8;
    int Servers = 1;  // daemons sharing the database, each killed on its own; client c uses c % Servers
    uint64_t Seed = 1;
    // Pause between the server listening and its kill, drawn evenly from this range.
    std::chrono::milliseconds ShortestLife{100}, LongestLife{1500};
    std::chrono::seconds Limit{600};  // the clients give up after this
  };

  struct Outcome {
    int Submissions = 0, Acknowledged = 0, Kills = 0, Resent = 0, Refusals = 0, LoginRefusals = 0, Runs = 0;
    double Seconds = 0;
    std::vector<std::string> RefusalTexts;
    std::vector<std::string> Faults;  // empty when the run is sound
    std::string Summary() const;
  };

  TCrashHarness(Options options, TCrashStorage& storage);

  Outcome Run();

  // The count and seed from KW_CRASH_SUBMISSIONS and KW_CRASH_SEED when set (a fresh seed else).
  static int SubmissionsFromEnvironment(int fallback);
  static uint64_t SeedFromEnvironment();

 private:
  struct Slot;
  std::vector<std::string> ServerArguments() const;
  // Kills the slot's server after random pauses and restarts it, until no client runs.
  void KeepKilling(Slot& slot, uint64_t seed, const std::atomic<int>& running, Outcome& outcome);
  // A last kill of every server, a restart and a clean stop: the state judged is one recovered
  // after a kill.
  void RecoverAndStop(std::vector<std::unique_ptr<Slot>>& slots, Outcome& outcome);
  void Judge(const std::vector<std::unique_ptr<TCrashClient>>& clients, TCrashVerdict::Evidence& evidence,
             Outcome& outcome);
  std::string LogPath() const { return FOptions.Folder + "/appserver.log"; }
  // Runs of one job that overlapped, as the runners logged them.
  std::vector<std::string> OverlapsInLog() const;

  Options FOptions;
  TCrashStorage& FStorage;
  std::mutex FOutcomeLock;
  std::atomic<bool> FAbort{false};
};
