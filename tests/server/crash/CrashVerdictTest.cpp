/*
 * Checks TCrashVerdict::Faults, which compares the evidence of a crash run, namely answered and
 * unanswered submissions, stored jobs and runs, jobs stored before the run and the engine's
 * integrity problems, and returns one text line per fault found. Sound builds evidence of three
 * answered jobs stored exactly as answered, with a consistent run history. Each case applies one
 * change to a fresh copy of it, then checks either that no line comes out or that the expected
 * text is among the lines.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TCrashVerdict.h"
#include "TSampleJob.h"
#include "WireCodec.h"

namespace {

using Evidence = TCrashVerdict::Evidence;

Variant SampleJob(const std::string& user, bool periodic) {
  TSampleJob::Options options;
  options.UserId = user;
  options.Periodic = periodic;
  return TSampleJob::Build(options);
}

// Three answered jobs stored as answered: a job of U001 that ran once, one of U001 not run yet,
// and a periodic job of U002 that ran twice, one run after the other.
Evidence Sound() {
  Evidence e;
  const struct {
    std::string User, Key, Id;
    bool Periodic;
    int Runs;
  } jobs[] = {{"U001", "k0", "20261213000001", false, 1},
              {"U001", "k1", "20261213000002", false, 0},
              {"U002", "k0", "20261213000003", true, 2}};
  for (const auto& j : jobs) {
    Variant job = SampleJob(j.User, j.Periodic);
    e.Answered.push_back({j.User, j.Key, j.Id, job});
    // JobData is the WireCodec encoding of the array sent, so the verdict can compare stored and
    // answered arrays.
    e.Jobs.push_back({j.Id, j.User, j.Key, WireCodec().EncodeValue(job), "queued", j.Runs, j.Periodic});
    // Run n starts at n and ends at n + 0.5, so run 2 of U002's job starts half a second after run
    // 1 ends.
    for (int run = 1; run <= j.Runs; ++run) e.Runs.push_back({j.Id, run, run * 1.0, run * 1.0 + 0.5, "done"});
  }
  return e;
}

// An empty result joins to "", and on failure each fault prints on its own line.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

TEST(CrashVerdict, FindsNoFaultInASoundRun) {
  const struct {
    const char* Name;
    std::function<void(Evidence&)> Change;
  } cases[] = {
      {"as answered", [](Evidence&) {}},
      {"an unanswered key stored once", [](Evidence& e) {
         // An unanswered submission may be stored once, or not at all as the next case shows.
         e.Unanswered.insert({"U002", "k9"});
         e.Jobs.push_back({"20261213000004", "U002", "k9", WireCodec().EncodeValue(SampleJob("U002", false)), "queued", 0, false});
       }},
      {"an unanswered key not stored", [](Evidence& e) { e.Unanswered.insert({"U002", "k9"}); }},
      {"a job stored before the run, without a key", [](Evidence& e) {
         // A job listed in JobsBefore is accepted without a key, data or an answer.
         e.JobsBefore.insert("20261212000001");
         e.Jobs.push_back({"20261212000001", "U003", "", "", "done", 0, false});
       }},
  };
  for (const auto& c : cases) {
    Evidence e = Sound();
    c.Change(e);
    EXPECT_EQ(Joined(TCrashVerdict::Faults(e)), "") << c.Name;
  }
}

// Each fault a crash can leave, put into an otherwise sound run, is named.
TEST(CrashVerdict, NamesEachFault) {
  // Each change breaks one thing only, so the expected text pins the fault to that change.
  const struct {
    const char* Name;
    std::function<void(Evidence&)> Change;
    const char* Says;
  } cases[] = {
      {"lost", [](Evidence& e) { e.Jobs.erase(e.Jobs.begin()); }, "20261213000001 (key k0 of U001) is lost"},
      {"stored twice", [](Evidence& e) {
         // The copy keeps key k0 of U001 under a new identifier, so that key is counted twice.
         e.Jobs.push_back(e.Jobs[0]);
         e.Jobs.back().JobId = "20261213000009";
       }, "key k0 of U001 is stored 2 times"},
      {"stored under another identifier", [](Evidence& e) { e.Jobs[1].JobId = "20261213000009"; },
       "answered 20261213000002 but is stored as 20261213000009"},
      {"identifier stored twice", [](Evidence& e) {
         // The copy keeps identifier 20261213000002 under a new key that is also answered with it,
         // so only the identifier repeats.
         e.Jobs.push_back(e.Jobs[1]);
         e.Jobs.back().RequestKey = "k1b";
         e.Answered.push_back({"U001", "k1b", "20261213000002", e.Answered[1].Job});
       }, "job identifier 20261213000002 is stored twice"},
      {"one identifier answered twice", [](Evidence& e) { e.Answered[1].JobId = "20261213000001"; },
       "answered to more than one submission"},
      {"another array", [](Evidence& e) { e.Jobs[0].JobData = WireCodec().EncodeValue(SampleJob("U001", true)); },
       "job 20261213000001 holds another array than was sent"},
      {"cut short", [](Evidence& e) { e.Jobs[2].JobData.resize(e.Jobs[2].JobData.size() / 2); },
       "job 20261213000003 cannot be decoded"},
      {"never sent", [](Evidence& e) { e.Jobs.push_back({"20261213000009", "U001", "zz", "", "queued", 0, false}); },
       "job 20261213000009 (key zz of U001) was never sent"},
      {"without its key", [](Evidence& e) { e.Jobs.push_back({"20261213000009", "U001", "", "", "queued", 0, false}); },
       "job 20261213000009 is stored without the key"},
      {"unanswered key stored twice", [](Evidence& e) {
         // Two stored jobs for one unanswered key; once is allowed, as the sound cases show.
         e.Unanswered.insert({"U002", "k9"});
         e.Jobs.push_back({"20261213000008", "U002", "k9", "", "queued", 0, false});
         e.Jobs.push_back({"20261213000009", "U002", "k9", "", "queued", 0, false});
       }, "unanswered key k9 of U002 is stored 2 times"},
      {"overlapping runs", [](Evidence& e) { e.Runs[2].StartedAt = e.Runs[1].FinishedAt - 0.1; },
       "job 20261213000003 run 2 began while run 1 still ran"},
      {"a job that does not repeat ran twice", [](Evidence& e) {
         // RunCount is raised to match, so only the second run of a job that does not repeat is at
         // fault.
         e.Runs.push_back({"20261213000001", 2, 3, 4, "done"});
         e.Jobs[0].RunCount = 2;
       }, "job 20261213000001 ran 2 times"},
      {"run count and history differ", [](Evidence& e) { e.Jobs[2].RunCount = 3; },
       "job 20261213000003 counts 3 runs but records 2"},
      {"a run number skipped", [](Evidence& e) { e.Runs[2].RunNo = 3; }, "job 20261213000003 run 3 is out of sequence"},
      {"a run ends before it starts", [](Evidence& e) { e.Runs[0].FinishedAt = 0; },
       "job 20261213000001 run 1 ends before it starts"},
      {"a run without its job", [](Evidence& e) { e.Runs.push_back({"", 1, 1, 2, "done"}); },
       "run 1 belongs to no stored job"},
      {"the engine's check", [](Evidence& e) { e.IntegrityProblems.push_back("page 7: btree not in order"); },
       "integrity check: page 7: btree not in order"},
  };
  // Runs[1] and Runs[2] are runs 1 and 2 of U002's job: the overlap case starts run 2 at 1.4 while
  // run 1 ends at 1.5.
  for (const auto& c : cases) {
    Evidence e = Sound();
    c.Change(e);
    std::string faults = Joined(TCrashVerdict::Faults(e));
    EXPECT_NE(faults.find(c.Says), std::string::npos) << c.Name << ":\n" << faults;
  }
}
