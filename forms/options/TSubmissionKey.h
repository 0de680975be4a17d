#pragma once
// The request key a job submission carries. The application server stores one job per key and
// user, and answers the stored job's identifier when the key comes again. A submission whose
// outcome the form never learnt (the reply was lost) keeps its key, so that submitting the same
// job again gets the job the server stored, if it did, instead of a second one. Any answer of the
// server settles the key; a different job gets a fresh one.

#include <string>

#include "Variant.h"

class TSubmissionKey {
 public:
  // The key to send `request` with: the unsettled key when the request is the same job as the one
  // it was made for (only the times the packing stamps may differ), else a fresh one.
  std::string For(const Variant& request);
  // The server answered the submission (an identifier or a refusal).
  void Settle();
  bool Unsettled() const { return !FKey.empty(); }

  // The job as the user set it: the request without the times the packing stamps (the build
  // time, and the start of a job that runs at once or in the queue).
  static Variant JobOf(const Variant& request);

 private:
  std::string FKey;
  Variant FJob;
};
