/*
 * Drives stored report jobs through the shared storage. Each worker thread, or RunDue on the
 * caller's thread, calls RunOne repeatedly. RunOne plans newly submitted jobs, fails jobs whose
 * attempts ran out, then claims one due job under a lease and passes it to Execute. Execute
 * rebuilds the report request from the stored job array and runs the assembly report, while a
 * second connection renews the lease on each progress callback; FinishRun then records the run and
 * the job's next state. FLock guards FStopping and FWakeCount, which the loops wait on, and
 * progress callbacks read FStopReports to cut a running report short.
 */
#include "TJobRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "DateRuleEntry.h"
#include "DateTime.h"
#include "PeriodSchedule.h"
#include "TAssemblyReport.h"
#include "TCompanyStorageOpener.h"
#include "TJobArray.h"
#include "Text.h"
#include "WireCodec.h"

namespace {

// Date-times are day-based doubles, so the lease in seconds is divided by this: 60 s becomes about
// 0.000694 of a day.
constexpr double SecondsPerDay = 86400;
// The number passed to UnplannedJobs on each planning pass.
constexpr int PlanBatch = 100;

// Identifies this runner in claims and renewals as host:pid:random hex, so two runners in one
// process still get different owners.
std::string NewOwner() {
  char host[128] = {};
  ::gethostname(host, sizeof host - 1);
  std::random_device random;
  char owner[200];
  std::snprintf(owner, sizeof owner, "%s:%d:%08x", host, static_cast<int>(::getpid()), random());
  return owner;
}

Variant DecodeJob(const std::string& data) {
  try {
    return WireCodec().DecodeValue(data);
  } catch (const std::exception& e) {
    throw EJobError(std::string("The stored job cannot be read: ") + e.what());
  }
}

// Without element 13 the flags are 1. Otherwise only the low three bits are kept, so a stored 13
// (binary 1101) becomes 5.
int OutputFlags(const Variant& job) {
  const Variant& env = job.At(0).Deref();
  if (env.HighBound(1) < 13) return 1;
  try {
    return env.At(13).Deref().ToInt() & 7;
  } catch (const EVariantError&) {
    throw EJobError("The output flags (environment element 13) are not a number");
  }
}

// A one-off job's files are named by its ID alone; a periodic run appends the run number padded to
// four digits, so run 3 gets "-0003".
std::string RunName(const std::string& jobId, bool periodic, int runNo) {
  if (!periodic) return jobId;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%04d", runNo);
  return jobId + suffix;
}

// Becomes the job's progress text on every lease renewal.
std::string Percent(int64_t done, int64_t total) {
  return "rows " + std::to_string(done) + " of " + std::to_string(total);
}

}  // namespace

TJobRunner::TJobRunner(Options options) : FOptions(std::move(options)), FOwner(NewOwner()) {}

TJobRunner::~TJobRunner() { Stop(); }

double TJobRunner::Clock() const { return FOptions.Clock ? FOptions.Clock() : Now(); }

void TJobRunner::Note(const std::string& line) const {
  if (FOptions.Log) FOptions.Log(line);
}

void TJobRunner::Start() {
  std::lock_guard lock(FLock);
  FStopping = false;
  FStopReports = false;
  // At least one thread is started even when Threads is zero or negative; the index only appears
  // in log lines.
  for (int i = 0; i < std::max(1, FOptions.Threads); ++i) FThreads.emplace_back([this, i] { Loop(i); });
}

void TJobRunner::Stop() {
  {
    std::lock_guard lock(FLock);
    // Both flags are set under the lock, so a loop between its stop check and its wait cannot miss
    // them. Running reports see FStopReports at their next progress call.
    FStopping = true;
    FStopReports = true;
  }
  FWake.notify_all();
  for (std::thread& thread : FThreads) thread.join();
  FThreads.clear();
}

void TJobRunner::Wake() {
  {
    std::lock_guard lock(FLock);
    // Bumping the counter, rather than only notifying, lets a loop that was busy when Wake came
    // see the change in its wait predicate and look again at once.
    ++FWakeCount;
  }
  FWake.notify_all();
}

void TJobRunner::Loop(int index) {
  std::unique_ptr<TCompanyStorage> store;
  while (true) {
    int seen = 0;
    {
      std::lock_guard lock(FLock);
      seen = FWakeCount;  // a wake while this look runs makes the next one come at once
    }
    bool ran = false;
    try {
      // The connection is opened lazily and dropped after any error, so the next pass reconnects.
      if (!store) store = TCompanyStorageOpener::Open(FOptions.DatabasePath, false);
      ran = RunOne(*store).has_value();
    } catch (const std::exception& e) {
      Note("runner " + std::to_string(index) + ": " + e.what());
      store.reset();
    }
    std::unique_lock lock(FLock);
    if (FStopping) return;
    // After a run the loop looks again without waiting, because more jobs may be due.
    if (ran) continue;
    // Waits at most PollInterval, returning early on Stop or on any Wake since seen was read.
    FWake.wait_for(lock, FOptions.PollInterval, [&] { return FStopping || FWakeCount != seen; });
    if (FStopping) return;
  }
}

std::vector<TJobRunner::Outcome> TJobRunner::RunDue() {
  std::unique_ptr<TCompanyStorage> store = TCompanyStorageOpener::Open(FOptions.DatabasePath, false);
  std::vector<Outcome> outcomes;
  while (auto outcome = RunOne(*store, &outcomes)) outcomes.push_back(*outcome);
  return outcomes;
}

void TJobRunner::Plan(TCompanyStorage& store, std::vector<Outcome>* unplannable) {
  for (const TCompanyStorage::PlanItem& item : store.UnplannedJobs(PlanBatch)) {
    try {
      Variant job = DecodeJob(item.JobData);
      TJobArray shape(job);
      // First due moment by run mode: mode 1 plans the job at moment 0, mode 2 at its stored start
      // time, and any other mode at its creation time. A periodic job replaces this with the
      // schedule's first run moment from its start time.
      double next = item.RunMode == 1 ? 0 : item.RunMode == 2 ? item.StartTime : item.CreatedAt;
      if (shape.Periodic) next = FirstRunMoment(DecodeSchedule(job.At(3).Deref()), item.StartTime);
      store.PlanJob(item.JobId, next);
    } catch (const std::exception& e) {
      std::string reason = std::string("The job cannot be run: ") + e.what();
      if (!store.FailQueuedJob(item.JobId, reason, Clock())) continue;  // another runner got there first
      Note("job " + item.JobId + " failed: " + e.what());
      // Reported with run number 0 and "failed" as both run and job status.
      if (unplannable) unplannable->push_back({item.JobId, 0, "failed", reason, {}, "failed", 0});
    }
  }
}

std::optional<TJobRunner::Outcome> TJobRunner::RunOne(TCompanyStorage& store, std::vector<Outcome>* unplannable) {
  Plan(store, unplannable);
  double now = Clock();
  // Jobs whose attempts are used up are failed before a claim is tried; each one is only logged.
  for (const std::string& jobId : store.FailAbandonedJobs(now, FOptions.MaxAttempts,
                                                         "The server stopped while the job ran, " +
                                                             std::to_string(FOptions.MaxAttempts) + " times"))
    Note("job " + jobId + " failed: its runs were interrupted too often");
  double lease = static_cast<double>(FOptions.Lease.count()) / SecondsPerDay;
  auto claimed = store.ClaimDueJob(FOwner, now, lease, FOptions.MaxAttempts);
  if (!claimed) return std::nullopt;
  return Execute(store, *claimed);
}

TJobRunner::Outcome TJobRunner::Execute(TCompanyStorage& store, const TCompanyStorage::ClaimedJob& job) {
  double lease = static_cast<double>(FOptions.Lease.count()) / SecondsPerDay;
  // Starts as "done"; each catch below changes RunStatus and Reason, and the code after the try
  // records whatever status results.
  Outcome outcome{job.JobId, job.RunNo, "done", {}, {}, {}, 0};
  TCompanyStorage::JobRun run;
  run.RunNo = job.RunNo;
  run.DueAt = job.DueAt;
  run.StartedAt = Clock();
  std::optional<TPeriodSchedule> schedule;
  try {
    Variant array = DecodeJob(job.JobData);
    TJobArray shape(array);
    // Only the assembly report's program ID is accepted, compared without regard to case.
    if (!SameText(shape.ProgramId, TAssemblyReport::ProgramId))
      throw EJobError("No report module for program " + shape.ProgramId);
    TReportRequest request;
    request.Captions = array.At(1);
    request.Values = array.At(2);
    request.CompanyId = shape.CompanyId;
    request.CodePage = FOptions.CodePage;
    request.Folder = FOptions.ReportFolder;
    TAssemblyReport::ApplyOutputFlags(OutputFlags(array), request);
    if (shape.Periodic) {
      schedule = DecodeSchedule(array.At(3).Deref());
      // RunDay is the due date, or the run's start when there is no due moment; the dynamic date
      // rules then move the option values to that day.
      run.RunDay = DateToYMDStr(job.DueAt > 0 ? job.DueAt : run.StartedAt);
      request.Values = ApplyDynamicDates(array.At(2), DecodeDynamicDates(array.At(4).Deref()), run.RunDay);
    }
    request.BaseName = RunName(job.JobId, shape.Periodic, job.RunNo);
    // The lease is renewed through a connection of its own: the report's connection is inside
    // the read of its rows, and a write there could not see the commits of other runners.
    std::unique_ptr<TCompanyStorage> leaseStore = TCompanyStorageOpener::Open(FOptions.DatabasePath, false);
    // Returning false stops the report, either because Stop was called or because the renewal
    // failed for an owner without the claim; the EReportStopped catch below handles that stop.
    request.Progress = [&](int64_t done, int64_t total) {
      return !FStopReports && leaseStore->RenewLease(job.JobId, FOwner, Clock() + lease, Percent(done, total));
    };
    TReportResult result = TAssemblyReport::Run(store, request);
    run.Files = result.Files;
  } catch (const EReportStopped&) {
    // A stop counts as "stopped" only when this runner was asked to stop and could hand the job
    // back. The job is then queued as before and no run is recorded. Any other stop is treated as
    // a lost claim and fails the run.
    if (FStopReports && store.ReleaseJob(job.JobId, FOwner)) {
      Note("job " + job.JobId + " given back unfinished: the runner is stopping");
      return {job.JobId, job.RunNo, "stopped", {}, {}, "queued", 0};
    }
    outcome.RunStatus = "failed";
    outcome.Reason = "The run lost its claim on the job";
  } catch (const std::exception& e) {
    outcome.RunStatus = "failed";
    outcome.Reason = e.what();
  }
  run.Status = outcome.RunStatus;
  run.Reason = outcome.Reason;
  run.FinishedAt = Clock();
  outcome.Files = run.Files;
  if (schedule) {
    // The next moment is sought from the later of the due moment and the finish, so a run that
    // ends after its due moment is scheduled onward from its finish.
    std::vector<double> next = NextRunMoments(*schedule, job.StartTime, std::max(job.DueAt, run.FinishedAt), 1);
    if (!next.empty()) outcome.NextRun = next.front();
  }
  // A periodic job with a next moment returns to "queued" even after a failed run; otherwise the
  // job takes the run's status.
  outcome.JobStatus = outcome.NextRun > 0 ? "queued" : outcome.RunStatus;
  if (!store.FinishRun(job.JobId, FOwner, run, outcome.JobStatus, outcome.NextRun)) {
    // FinishRun refusing means another owner holds the job or it was cancelled, so the outcome
    // reports "lost".
    outcome.JobStatus = "lost";
    Note("job " + job.JobId + ": the run ended after another runner took it over or it was cancelled");
  }
  Note("job " + job.JobId + " run " + std::to_string(job.RunNo) + " " + outcome.RunStatus +
       (outcome.Reason.empty() ? "" : ": " + outcome.Reason));
  return outcome;
}
