#pragma once
// Reads and checks the shape of a report job array before it is queued:
//   [0] environment, bounds 1..EnvCount (EnvCount >= 9, also element 2),
//   [1] option captions and [2] option values, bounds 1..OptionCount (element 3),
//   and for a periodic job [3] the schedule [0..3] and [4] the dynamic dates [0..count].
// A job of any other shape raises EJobError naming the first fault.

#include <stdexcept>
#include <string>

#include "Variant.h"

class EJobError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TJobArray {
 public:
  explicit TJobArray(const Variant& job);

  std::string ProgramId, CompanyId, UserId, DatabaseName, ProgramKind;
  int EnvCount = 0;
  int OptionCount = 0;
  int RunMode = 0;
  double BuildTime = 0;
  double StartTime = 0;
  bool Periodic = false;

 private:
  void ReadEnvironment(const Variant& env);
  void CheckOptions(const Variant& options, const char* what) const;
  void CheckSchedule(const Variant& schedule) const;
  void CheckDynamicDates(const Variant& dates) const;
};
