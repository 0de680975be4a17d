#pragma once
// What the crash tests share: a seeded company, the run's options from the environment, and the
// verdict printed and checked.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "BuildFolder.h"
#include "TCrashHarness.h"
#include "TProgramRun.h"
#include "TempFolder.h"

namespace crash_test {

using namespace std::chrono_literals;

// Submissions of a run when KW_CRASH_SUBMISSIONS does not say: as many as finish in well under a
// minute with the sanitizers on a busy machine.
constexpr int DefaultSubmissions = 800;

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string LogEnd(const std::string& path) {
  std::string text = ReadText(path);
  return text.size() > 20000 ? text.substr(text.size() - 20000) : text;
}

// A demo company with cheap password hashes at the location.
inline void Seed(const std::string& location, const TempFolder& folder) {
  TProgramRun seed({BuildBinFolder() + "/seed", "--database", location, "--orders", "50", "--fast-password-hashes"},
                   folder / "seed.log");
  if (seed.Wait(120s) != 0) throw std::runtime_error("seed failed: " + ReadText(folder / "seed.log"));
}

inline TCrashHarness::Options RunOptions(const TempFolder& folder) {
  TCrashHarness::Options options;
  options.Folder = folder.Path();
  options.Submissions = TCrashHarness::SubmissionsFromEnvironment(DefaultSubmissions);
  options.Seed = TCrashHarness::SeedFromEnvironment();
  options.Limit = std::chrono::seconds(120 + options.Submissions / 10);  // ten times the rate seen here
  std::cout << "crash run of " << options.Submissions << " submissions, seed 0x" << std::hex << options.Seed << std::dec
            << " (KW_CRASH_SEED=0x" << std::hex << options.Seed << std::dec << " replays its kills)" << std::endl;
  return options;
}

inline void ExpectSound(const TCrashHarness::Outcome& outcome, const TempFolder& folder) {
  std::cout << "crash run: " << outcome.Summary() << std::endl;
  for (const std::string& text : std::set<std::string>(outcome.RefusalTexts.begin(), outcome.RefusalTexts.end()))
    std::cout << "  refused: " << text << std::endl;
  EXPECT_GT(outcome.Kills, 0);
  std::string faults;
  for (size_t i = 0; i < outcome.Faults.size() && i < 40; ++i) faults += outcome.Faults[i] + "\n";
  EXPECT_TRUE(outcome.Faults.empty()) << outcome.Faults.size() << " faults, the first:\n" << faults
                                      << "end of the server log:\n" << LogEnd(folder / "appserver.log");
}

}  // namespace crash_test

