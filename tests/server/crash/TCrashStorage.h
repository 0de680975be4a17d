#pragma once
// What a crash run leaves in a company database, read straight from its tables, and the
// engine's own integrity checks. One implementation per storage engine.

#include <string>
#include <vector>

class TCrashStorage {
 public:
  // A row of the job queue.
  struct StoredJob {
    std::string JobId, UserId, RequestKey;  // RequestKey empty when the job has none
    std::string JobData;                    // the stored job array, encoded
    std::string Status;
    int RunCount = 0;
    bool Periodic = false;
  };

  // A finished run of the run history.
  struct StoredRun {
    std::string JobId;  // empty when the run's job is not in the queue
    int RunNo = 0;
    double StartedAt = 0, FinishedAt = 0;
    std::string Status;
  };

  virtual ~TCrashStorage() = default;

  // The location appserver and seed are given.
  virtual std::string Location() const = 0;
  virtual std::vector<StoredJob> Jobs() = 0;
  virtual std::vector<StoredRun> Runs() = 0;
  // Every problem the engine's integrity checks report; empty when they pass.
  virtual std::vector<std::string> IntegrityProblems() = 0;
};
