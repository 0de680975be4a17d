/*
 * Checks that a decoded job value has the expected shape and copies the environment fields out of
 * it. The constructor requires an outer array 0..2 or 0..4 and reads the environment first,
 * because both option arrays are checked against the OptionCount it sets. For the five-element
 * form it also checks the schedule and the dynamic-date arrays. Every helper throws EJobError
 * naming the first element that is out of shape, so a constructed object passed every check. Each
 * element goes through Deref before any test is made on it.
 */
#include "TJobArray.h"

#include "Text.h"

namespace {

const Variant& Plain(const Variant& v) { return v.Deref(); }

// A one-dimensional array with the given lower bound: the job, schedule and dynamic dates use 0,
// while the environment and the option lists use 1.
bool IsList(const Variant& v, int low) { return v.IsArray() && v.DimCount() == 1 && v.LowBound(1) == low; }

// A blank optional element yields an empty string without the type check. Otherwise the element
// must be a string, and a required one must not be empty after trimming. For example, a required "
// " trims to empty and throws.
std::string TextAt(const Variant& env, int index, const char* what, bool required) {
  const Variant& v = Plain(env.At(index));
  if (v.IsBlank() && !required) return {};
  if (!v.IsString()) throw EJobError(std::string("Environment element ") + std::to_string(index) + " (" + what + ") is not a text");
  std::string text = Trim(v.ToString());
  if (required && text.empty())
    throw EJobError(std::string("Environment element ") + std::to_string(index) + " (" + what + ") is empty");
  return text;
}

// Turns a ToInt failure into EJobError naming the element, so callers only ever see one exception
// type; DateAt below does the same for dates.
int IntegerAt(const Variant& env, int index, const char* what) {
  try {
    return Plain(env.At(index)).ToInt();
  } catch (const EVariantError&) {
    throw EJobError(std::string("Environment element ") + std::to_string(index) + " (" + what + ") is not a number");
  }
}

double DateAt(const Variant& env, int index, const char* what) {
  try {
    return Plain(env.At(index)).ToDate();
  } catch (const EVariantError&) {
    throw EJobError(std::string("Environment element ") + std::to_string(index) + " (" + what + ") is not a date");
  }
}

}  // namespace

TJobArray::TJobArray(const Variant& value) {
  const Variant& job = Plain(value);
  if (!IsList(job, 0)) throw EJobError("The job is not an array with lower bound 0");
  int high = job.HighBound(1);
  if (high != 2 && high != 4) throw EJobError("The job array has bounds 0.." + std::to_string(high) + ", expected 0..2 or 0..4");
  // The environment must be read before the options, since CheckOptions compares against the
  // OptionCount that ReadEnvironment sets.
  ReadEnvironment(Plain(job.At(0)));
  CheckOptions(Plain(job.At(1)), "option captions");
  CheckOptions(Plain(job.At(2)), "option values");
  // Only the 0..4 form is periodic; a 0..2 job returns here without any schedule checks.
  Periodic = high == 4;
  if (!Periodic) return;
  CheckSchedule(Plain(job.At(3)));
  CheckDynamicDates(Plain(job.At(4)));
}

void TJobArray::ReadEnvironment(const Variant& env) {
  if (!IsList(env, 1)) throw EJobError("The environment (job element 0) is not an array with lower bound 1");
  if (env.HighBound(1) < 9) throw EJobError("The environment has fewer than 9 elements");
  EnvCount = IntegerAt(env, 2, "EnvCount");
  // Element 2 must equal the real high bound, so an environment 1..9 must hold 9 in element 2.
  if (EnvCount != env.HighBound(1))
    throw EJobError("The environment has " + std::to_string(env.HighBound(1)) + " elements but says " +
                    std::to_string(EnvCount));
  ProgramId = UpperCase(TextAt(env, 1, "program ID", true));
  OptionCount = IntegerAt(env, 3, "OptionCount");
  if (OptionCount < 1) throw EJobError("The environment names no options");
  CompanyId = TextAt(env, 4, "company ID", true);
  UserId = TextAt(env, 5, "user ID", true);
  DatabaseName = TextAt(env, 6, "database name", false);
  BuildTime = DateAt(env, 7, "build time");
  ProgramKind = TextAt(env, 9, "program kind", false);
  // StartTime defaults to BuildTime. Only an environment with EnvCount of 11 or more supplies a
  // run mode (element 10, limited to 0..2) and its own start time (element 11). With EnvCount 10,
  // element 10 exists but is ignored.
  StartTime = BuildTime;
  if (EnvCount < 11) return;
  RunMode = IntegerAt(env, 10, "run mode");
  if (RunMode < 0 || RunMode > 2) throw EJobError("Run mode " + std::to_string(RunMode) + " is not 0, 1 or 2");
  StartTime = DateAt(env, 11, "start time");
}

void TJobArray::CheckOptions(const Variant& options, const char* what) const {
  if (!IsList(options, 1)) throw EJobError(std::string("The ") + what + " are not an array with lower bound 1");
  // Captions and values must each hold exactly OptionCount entries, starting at 1.
  if (options.HighBound(1) != OptionCount)
    throw EJobError(std::string("The ") + what + " have " + std::to_string(options.HighBound(1)) +
                    " elements, the environment says " + std::to_string(OptionCount));
}

void TJobArray::CheckSchedule(const Variant& schedule) const {
  if (!IsList(schedule, 0) || schedule.HighBound(1) != 3) throw EJobError("The schedule (job element 3) is not an array 0..3");
  // Only elements 2 and 3 are required to be arrays; elements 0 and 1 are not examined here.
  if (!Plain(schedule.At(2)).IsArray() || !Plain(schedule.At(3)).IsArray())
    throw EJobError("The schedule lacks its cycle style or its cycle range");
}

void TJobArray::CheckDynamicDates(const Variant& dates) const {
  if (!IsList(dates, 0)) throw EJobError("The dynamic dates (job element 4) are not an array with lower bound 0");
  int count = 0;
  try {
    // Element 0 holds the entry count and must equal the high bound, so a list 0..3 must start
    // with 3.
    count = Plain(dates.At(0)).ToInt();
  } catch (const EVariantError&) {
    throw EJobError("The dynamic dates do not start with their count");
  }
  if (count != dates.HighBound(1)) throw EJobError("The dynamic dates say " + std::to_string(count) + " entries but hold " +
                                                   std::to_string(dates.HighBound(1)));
}
