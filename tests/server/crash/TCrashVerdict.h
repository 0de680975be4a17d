#pragma once
// Judges what a crash run left behind against what the clients were told: every acknowledged
// submission is stored exactly once under its key, as the identifier it was answered with, its
// array intact; nothing is stored that no client sent; no job has two runs whose times overlap
// or a run history that disagrees with its run count; and the engine's integrity checks pass.

#include <set>
#include <string>
#include <vector>

#include "TCrashStorage.h"
#include "Variant.h"

class TCrashVerdict {
 public:
  // A submission the server answered with a job identifier.
  struct Acknowledged {
    std::string UserId, RequestKey, JobId;
    Variant Job;
  };

  struct Evidence {
    std::vector<Acknowledged> Answered;
    // Keys sent but never answered (the client gave up): each may be stored once, or not at all.
    std::set<std::pair<std::string, std::string>> Unanswered;  // user, key
    std::set<std::string> JobsBefore;  // identifiers of jobs stored before the run
    std::vector<TCrashStorage::StoredJob> Jobs;
    std::vector<TCrashStorage::StoredRun> Runs;
    std::vector<std::string> IntegrityProblems;
  };

  // Every fault found, one line each; empty when the run is sound.
  static std::vector<std::string> Faults(const Evidence& evidence);

 private:
  static void CheckAcknowledged(const Evidence& evidence, std::vector<std::string>& faults);
  static void CheckStrays(const Evidence& evidence, std::vector<std::string>& faults);
  static void CheckRuns(const Evidence& evidence, std::vector<std::string>& faults);
};
