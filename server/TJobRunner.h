#pragma once
// Runs the jobs the report object stores: queued jobs in the order they came, jobs to run at
// once before them, timed jobs at their start time and periodic jobs on their schedule (each
// run's date conditions moved to its run day by the job's dynamic date rules). A run writes the
// job's report files (PDF and/or HTML, as the job's output flags ask) into the report folder,
// named by the job (<job>.pdf) or, for a periodic job, by job and run (<job>-0003.pdf).
//
// A run is claimed with a lease in one transaction, so no two runners (threads or processes)
// ever run the same job at once; the runner renews the lease as the report progresses and
// shows the progress in the job's state. A job whose runner died (its lease ran out) is run
// again by the next runner that looks, or marked failed once it has been tried MaxAttempts
// times. A job that cannot be read fails alone; the others go on.
//
// The runner threads only read and update job rows; submissions never wait for a report.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TCompanyStorage.h"

class TJobRunner {
 public:
  struct Options {
    std::string DatabasePath;  // a file or a PostgreSQL connection string (TCompanyStorageOpener)
    std::string ReportFolder;  // ends in "/"
    int Threads = 2;
    std::chrono::seconds Lease{60};
    int MaxAttempts = 2;
    int CodePage = 936;  // language of the reports' fixed texts
    std::function<double()> Clock;                     // the current date-time; Now() when empty
    std::function<void(const std::string&)> Log;       // may be empty
    std::chrono::milliseconds PollInterval{1000};      // longest wait between looks at the queue
  };

  // What one run did.
  struct Outcome {
    std::string JobId;
    int RunNo = 0;
    std::string RunStatus;  // "done", "failed", or "stopped" (given back unfinished)
    std::string Reason;
    std::vector<std::string> Files;
    std::string JobStatus;  // the job's state afterwards ("queued" again for a periodic job's next run)
    double NextRun = 0;
  };

  explicit TJobRunner(Options options);
  ~TJobRunner();
  TJobRunner(const TJobRunner&) = delete;
  TJobRunner& operator=(const TJobRunner&) = delete;

  // Starts the runner threads. Stop (also the destructor) stops the running reports and gives
  // their jobs back to the queue, due as before, for the next runner.
  void Start();
  void Stop();
  // Makes the threads look at the queue now (after a submission).
  void Wake();

  // On the calling thread: runs every job due now, one after the other, and answers each run,
  // and each job that failed because it cannot be run at all (RunNo 0).
  std::vector<Outcome> RunDue();
  // Plans new jobs (a job that cannot be planned fails, and is added to `unplannable` when
  // given), then claims and runs one due job; nothing when none is due.
  std::optional<Outcome> RunOne(TCompanyStorage& store, std::vector<Outcome>* unplannable = nullptr);

 private:
  double Clock() const;
  void Plan(TCompanyStorage& store, std::vector<Outcome>* unplannable);
  Outcome Execute(TCompanyStorage& store, const TCompanyStorage::ClaimedJob& job);
  void Loop(int index);
  void Note(const std::string& line) const;

  Options FOptions;
  std::string FOwner;
  std::vector<std::thread> FThreads;
  std::mutex FLock;
  std::condition_variable FWake;
  bool FStopping = false;
  std::atomic<bool> FStopReports{false};
  int FWakeCount = 0;
};
