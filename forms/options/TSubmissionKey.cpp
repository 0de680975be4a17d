/*
 * Decides which request key a job submission carries. JobOf blanks the times that packing stamps
 * into the request's environment, so two packings of one job compare equal. For reuses the
 * unsettled key only for an equal job, and Settle forgets both key and job once the server has
 * answered.
 */
#include "TSubmissionKey.h"

#include "RemoteDispatch.h"
#include "TfrmBaseOpt.h"

namespace {
// Elements of the environment (the request's first element).
constexpr int BuildTimeAt = 7;
constexpr int RunModeAt = 10;
constexpr int StartAt = 11;
}  // namespace

Variant TSubmissionKey::JobOf(const Variant& request) {
  Variant job = request.Deref();
  if (!job.IsArray() || job.HighBound() < job.LowBound()) return job;
  Variant& environment = job[job.LowBound()];
  if (!environment.IsArray()) return job;
  auto holds = [&](int at) { return at >= environment.LowBound() && at <= environment.HighBound(); };
  if (holds(BuildTimeAt)) environment[BuildTimeAt] = Variant();
  // A timed job's start was chosen by the user, so it stays part of the job; the start of a queued
  // or immediate job is only a stamp.
  const bool timed = holds(RunModeAt) && environment[RunModeAt].IsNumeric() && environment[RunModeAt].ToInt() == rmAtTime;
  if (holds(StartAt) && !timed) environment[StartAt] = Variant();
  return job;
}

std::string TSubmissionKey::For(const Variant& request) {
  Variant job = JobOf(request);
  if (FKey.empty() || !(job == FJob)) FKey = RemoteDispatch::NewRequestKey();
  FJob = std::move(job);
  return FKey;
}

void TSubmissionKey::Settle() {
  FKey.clear();
  FJob = Variant();
}
