/*
 * Checks the stored jobs and runs of a crash run against what clients were answered, appending one
 * line per fault. Faults copies the engine's integrity problems, then runs the acknowledged, stray
 * and run-history checks in turn, each reading the same Evidence. A key is a user and request key
 * together, because keys are compared per user. JobsByKey groups stored jobs by that pair, in
 * storage order, and both acknowledged and stray checks rely on it.
 */
#include "TCrashVerdict.h"

#include <algorithm>
#include <map>

#include "WireCodec.h"

namespace {

using StoredJob = TCrashStorage::StoredJob;
using StoredRun = TCrashStorage::StoredRun;
using UserKey = std::pair<std::string, std::string>;

std::string Named(const UserKey& key) { return "key " + key.second + " of " + key.first; }

// Jobs with no key are left out. The pointers point into evidence.Jobs, which is not changed while
// the map is used.
std::map<UserKey, std::vector<const StoredJob*>> JobsByKey(const std::vector<StoredJob>& jobs) {
  std::map<UserKey, std::vector<const StoredJob*>> byKey;
  for (const StoredJob& job : jobs)
    if (!job.RequestKey.empty()) byKey[{job.UserId, job.RequestKey}].push_back(&job);
  return byKey;
}

// Empty when the stored array decodes to exactly the one sent, else what is wrong.
std::string Damage(const StoredJob& stored, const Variant& sent) {
  try {
    // Equality is on the decoded Variant, so a different encoding of the same array still passes.
    return WireCodec().DecodeValue(stored.JobData) == sent ? std::string() : "holds another array than was sent";
  } catch (const std::exception& e) {
    return std::string("cannot be decoded: ") + e.what();
  }
}

}  // namespace

std::vector<std::string> TCrashVerdict::Faults(const Evidence& evidence) {
  std::vector<std::string> faults;
  for (const std::string& problem : evidence.IntegrityProblems) faults.push_back("integrity check: " + problem);
  CheckAcknowledged(evidence, faults);
  CheckStrays(evidence, faults);
  CheckRuns(evidence, faults);
  return faults;
}

void TCrashVerdict::CheckAcknowledged(const Evidence& evidence, std::vector<std::string>& faults) {
  auto byKey = JobsByKey(evidence.Jobs);
  std::map<std::string, int> answers;
  for (const Acknowledged& a : evidence.Answered) {
    UserKey key{a.UserId, a.RequestKey};
    // The fault is added only when a count reaches exactly 2, so an identifier answered three
    // times is reported once.
    if (++answers[a.JobId] == 2) faults.push_back("job " + a.JobId + " was answered to more than one submission");
    auto found = byKey.find(key);
    if (found == byKey.end()) {
      faults.push_back("acknowledged job " + a.JobId + " (" + Named(key) + ") is lost");
      continue;
    }
    const std::vector<const StoredJob*>& stored = found->second;
    // Duplicates are reported, but only the first row, the lowest JOB_NO in storage order, is
    // compared with the answer.
    if (stored.size() > 1)
      faults.push_back(Named(key) + " is stored " + std::to_string(stored.size()) + " times");
    const StoredJob& job = *stored.front();
    if (job.JobId != a.JobId) {
      faults.push_back(Named(key) + " was answered " + a.JobId + " but is stored as " + job.JobId);
      // When the identifier differs, the array check is skipped, because that row may belong to
      // another submission.
      continue;
    }
    std::string damage = Damage(job, a.Job);
    if (!damage.empty()) faults.push_back("job " + a.JobId + " " + damage);
  }
}

void TCrashVerdict::CheckStrays(const Evidence& evidence, std::vector<std::string>& faults) {
  // Every key that was sent at all, answered or not; a new stored job with any other key was never
  // sent.
  std::set<UserKey> sent = evidence.Unanswered;
  for (const Acknowledged& a : evidence.Answered) sent.insert({a.UserId, a.RequestKey});
  std::set<std::string> ids;
  for (const StoredJob& job : evidence.Jobs) {
    // Identifiers are checked for duplicates across all jobs, including those stored before the
    // run.
    if (!ids.insert(job.JobId).second) faults.push_back("job identifier " + job.JobId + " is stored twice");
    if (evidence.JobsBefore.count(job.JobId)) continue;
    if (job.RequestKey.empty()) {
      faults.push_back("job " + job.JobId + " is stored without the key it was sent with");
      continue;
    }
    if (!sent.count({job.UserId, job.RequestKey}))
      faults.push_back("job " + job.JobId + " (" + Named({job.UserId, job.RequestKey}) + ") was never sent");
  }
  // Duplicates of answered keys were already reported by CheckAcknowledged, so only unanswered
  // keys are checked here.
  for (const auto& [key, stored] : JobsByKey(evidence.Jobs))
    if (stored.size() > 1 && evidence.Unanswered.count(key))
      faults.push_back("unanswered " + Named(key) + " is stored " + std::to_string(stored.size()) + " times");
}

// A job's finished runs are numbered 1, 2, … without a gap, as many as its run count, and each
// began after the one before it ended; a job that does not repeat has at most one.
void TCrashVerdict::CheckRuns(const Evidence& evidence, std::vector<std::string>& faults) {
  std::map<std::string, const StoredJob*> jobs;
  for (const StoredJob& job : evidence.Jobs) jobs[job.JobId] = &job;
  std::map<std::string, std::vector<StoredRun>> runsOf;
  for (const StoredRun& run : evidence.Runs) {
    // A run whose job is missing from the queue arrives with an empty JobId, so it matches no
    // stored job here.
    if (!jobs.count(run.JobId)) {
      faults.push_back("run " + std::to_string(run.RunNo) + " belongs to no stored job");
      continue;
    }
    runsOf[run.JobId].push_back(run);
  }
  for (const auto& [id, job] : jobs) {
    // Indexing creates an empty list for a job with no runs, so its run count is compared with 0.
    std::vector<StoredRun>& runs = runsOf[id];
    std::sort(runs.begin(), runs.end(), [](const StoredRun& a, const StoredRun& b) { return a.RunNo < b.RunNo; });
    std::string name = "job " + id;
    if (static_cast<int>(runs.size()) != job->RunCount)
      faults.push_back(name + " counts " + std::to_string(job->RunCount) + " runs but records " +
                       std::to_string(runs.size()));
    if (!job->Periodic && runs.size() > 1) faults.push_back(name + " ran " + std::to_string(runs.size()) + " times");
    for (size_t i = 0; i < runs.size(); ++i) {
      const StoredRun& run = runs[i];
      std::string runName = name + " run " + std::to_string(run.RunNo);
      // Runs numbered 1 and 3 put run 3 at index 1, so run 3 is reported out of sequence.
      if (run.RunNo != static_cast<int>(i + 1)) faults.push_back(runName + " is out of sequence");
      if (run.FinishedAt < run.StartedAt) faults.push_back(runName + " ends before it starts");
      // Compared after sorting by run number: if run 2 starts before run 1 finished, the two
      // overlapped.
      if (i > 0 && run.StartedAt < runs[i - 1].FinishedAt)
        faults.push_back(runName + " began while run " + std::to_string(runs[i - 1].RunNo) + " still ran");
    }
  }
}
