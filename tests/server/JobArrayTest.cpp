/*
 * Checks how TJobArray reads a job variant built by TSampleJob: the plain and periodic samples
 * must yield their program, company, user, counts, run mode and kind, and each damaged copy must
 * make the constructor throw EJobError.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TJobArray.h"
#include "TSampleJob.h"

TEST(JobArray, ReadsTheEnvironmentOfPlainAndPeriodicJobs) {
  TJobArray plain(TSampleJob::Build({}));
  EXPECT_EQ(plain.ProgramId, "ZELR07");
  EXPECT_EQ(plain.CompanyId, "KWT01");
  EXPECT_EQ(plain.UserId, "U001");
  EXPECT_EQ(plain.EnvCount, 14);
  EXPECT_EQ(plain.OptionCount, 10);
  EXPECT_EQ(plain.RunMode, 0);
  EXPECT_FALSE(plain.Periodic);

  TSampleJob::Options options;
  options.Periodic = true;
  options.AnsiTexts = true;
  TJobArray periodic(TSampleJob::Build(options));
  EXPECT_TRUE(periodic.Periodic);
  EXPECT_EQ(periodic.RunMode, 2);
  EXPECT_EQ(periodic.ProgramKind, "r");
}

TEST(JobArray, RefusesJobsOfAnotherShape) {
  using Change = std::function<void(Variant&)>;
  struct Case {
    const char* Name;
    Change Damage;
  };
  // Returns a reference to element 0, the environment array, so the damages below change the job
  // in place rather than a copy.
  auto env = [](Variant& job) -> Variant& { return job.At(0); };
  const Case cases[] = {
      {"not an array", [](Variant& job) { job = "job"; }},
      {"four elements", [](Variant& job) { job.Redim(3); }},
      {"environment from 0", [](Variant& job) { job.Put(0, Variant::ArrayOf({"ZELR07"})); }},
      {"EnvCount not its bound", [&](Variant& job) { env(job).Put(2, int32_t{12}); }},
      {"EnvCount not a number", [&](Variant& job) { env(job).Put(2, "many"); }},
      {"program ID empty", [&](Variant& job) { env(job).Put(1, ""); }},
      {"user missing", [&](Variant& job) { env(job).Put(5, Variant::Null()); }},
      {"build time not a date", [&](Variant& job) { env(job).Put(7, "yesterday"); }},
      {"run mode 3", [&](Variant& job) { env(job).Put(10, int32_t{3}); }},
      {"captions shorter than OptionCount", [](Variant& job) { job.At(1).Redim(9); }},
      {"values replaced by an empty text", [](Variant& job) { job.Put(2, ""); }},
      {"values from 0", [](Variant& job) { job.Put(2, Variant::Array(0, 9)); }},
      {"periodic job without a schedule array",
       [](Variant& job) {
         // Redim(4) gives the job elements 0 to 4; element 3 is left unset while element 4 is
         // filled, so no schedule array is present.
         job.Redim(4);
         job.Put(4, Variant::ArrayOf({int32_t{0}}));
       }},
      {"dynamic dates miscounted",
       [](Variant& job) {
         job.Redim(4);
         job.Put(3, Variant::ArrayOf({"Y", "07:05", Variant::ArrayOf({int32_t{0}, "1"}), Variant::ArrayOf({"20261211", int32_t{0}})}));
         // The first entry claims two dynamic dates, but only one entry follows it.
         job.Put(4, Variant::ArrayOf({int32_t{2}, "only one entry"}));
       }},
  };
  for (const Case& c : cases) {
    // A fresh sample per case keeps each damage on its own. The braces make the macro's statement
    // build a temporary; with parentheses it would declare a variable named job.
    Variant job = TSampleJob::Build({});
    c.Damage(job);
    EXPECT_THROW(TJobArray{job}, EJobError) << c.Name;
  }
}
