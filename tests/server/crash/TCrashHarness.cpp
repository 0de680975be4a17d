/*
 * Runs appserver processes against one database while client threads submit jobs to them, and
 * kills and restarts each process at seeded random moments. Run starts every slot's server, splits
 * the submissions over the clients, and starts one killer thread per slot; the killers stop once
 * the shared running count reaches zero. After that, RecoverAndStop kills every server once more,
 * restarts it and stops it. Judge then combines the client records with what the storage reads
 * back and passes them to TCrashVerdict. Clients see a server only through its slot's atomic Port,
 * and a failed restart sets FAbort, which ends every client. While killers run, FOutcomeLock
 * guards their shared Outcome.
 */
#include "TCrashHarness.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "BuildFolder.h"
#include "TCrashClient.h"
#include "TProgramRun.h"

namespace {

constexpr auto StartLimit = std::chrono::seconds(60);
constexpr auto StopLimit = std::chrono::seconds(30);

// The marker a runner logs when its run ended after another runner had claimed the same job.
const std::string OverlapMark = "the run ended after another runner took it over";

// Hexadecimal form of the seed used in key prefixes, for example seed 255 gives "ff", so client
// U001 uses keys "ff-U001-0", "ff-U001-1", and so on.
std::string Text(uint64_t seed) {
  std::ostringstream text;
  text << std::hex << seed;
  return text.str();
}

}  // namespace

std::string TCrashHarness::Outcome::Summary() const {
  std::ostringstream text;
  text << Submissions << " submissions, " << Acknowledged << " acknowledged, " << Kills << " kills, " << Resent
       << " keys sent again after a restart answered alike, " << Runs << " runs finished, " << Refusals
       << " submissions and " << LoginRefusals << " log-ins refused, " << Seconds << " s";
  return text.str();
}

TCrashHarness::TCrashHarness(Options options, TCrashStorage& storage) : FOptions(std::move(options)), FStorage(storage) {}

int TCrashHarness::SubmissionsFromEnvironment(int fallback) {
  const char* text = std::getenv("KW_CRASH_SUBMISSIONS");
  // std::stoi throws on text that is not a number, so a malformed setting fails the test before
  // any server starts.
  return text && *text ? std::stoi(text) : fallback;
}

uint64_t TCrashHarness::SeedFromEnvironment() {
  const char* text = std::getenv("KW_CRASH_SEED");
  // Base 0 accepts decimal, hexadecimal with 0x, or octal with a leading 0; without a setting, two
  // random draws are joined, the first in the high 32 bits.
  if (text && *text) return std::stoull(text, nullptr, 0);
  std::random_device random;
  return (static_cast<uint64_t>(random()) << 32) | random();
}

std::vector<std::string> TCrashHarness::ServerArguments() const {
  // Port 0 is passed, and the port actually used is read back by WaitListening, so a restarted
  // server may listen elsewhere; this is why clients read the port through the slot on every
  // connection.
  return {BuildBinFolder() + "/appserver", "--database", FStorage.Location(), "--port", "0", "--workers", "4",
          "--max-clients-per-address", "64", "--runner-threads", "2", "--lease", "2", "--max-attempts", "100",
          "--report-folder", FOptions.Folder + "/Reports"};
}

std::vector<std::string> TCrashHarness::OverlapsInLog() const {
  std::vector<std::string> overlaps;
  std::ifstream log(LogPath());
  // All servers, including every restart, write to the same log, so a marker from any of them is
  // found here.
  for (std::string line; std::getline(log, line);)
    if (line.find(OverlapMark) != std::string::npos) overlaps.push_back("two runs at once: " + line);
  return overlaps;
}

// Server is replaced on each restart by the slot's killer thread alone, and Port is atomic because
// client threads read it while that thread writes it.
struct TCrashHarness::Slot {
  std::unique_ptr<TProgramRun> Server;
  std::atomic<int> Port{0};
};

void TCrashHarness::KeepKilling(Slot& slot, uint64_t seed, const std::atomic<int>& running, Outcome& outcome) {
  // Each slot gets its own seed (Seed plus its index), so two slots kill at different moments but
  // a rerun with the same seed repeats them; life is drawn in milliseconds, both bounds included.
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int64_t> life(FOptions.ShortestLife.count(), FOptions.LongestLife.count());
  try {
    while (running > 0) {
      auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(life(random));
      while (running > 0 && std::chrono::steady_clock::now() < killAt) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (running == 0) return;
      // Port goes to 0 before the kill, so clients stop connecting to the dying process and wait
      // until the restarted one is listening.
      slot.Port = 0;
      slot.Server->Kill();
      {
        std::lock_guard lock(FOutcomeLock);
        ++outcome.Kills;
      }
      slot.Server = std::make_unique<TProgramRun>(ServerArguments(), LogPath());
      slot.Port = slot.Server->WaitListening(StartLimit);
    }
  } catch (const std::exception& e) {
    // After a failed restart the slot stays at port 0 and FAbort makes every client stop, because
    // its clients could never be answered again.
    slot.Port = 0;
    FAbort = true;
    std::lock_guard lock(FOutcomeLock);
    outcome.Faults.push_back(std::string("restart: ") + e.what());
  }
}

void TCrashHarness::RecoverAndStop(std::vector<std::unique_ptr<Slot>>& slots, Outcome& outcome) {
  // All servers are killed before any restarts, so with two slots neither can finish the other's
  // recovery; each restart must recover from the kill by itself.
  for (auto& slot : slots) slot->Server->Kill();
  for (auto& slot : slots) {
    try {
      slot->Server = std::make_unique<TProgramRun>(ServerArguments(), LogPath());
      slot->Server->WaitListening(StartLimit);
    } catch (const std::exception& e) {
      outcome.Faults.push_back(std::string("last restart: ") + e.what());
    }
  }
  // A clean SIGTERM stop must exit with 0; any other code becomes a fault. No lock is taken here
  // because the killer threads have already been joined.
  for (auto& slot : slots)
    if (int code = slot->Server->Stop(StopLimit); code != 0)
      outcome.Faults.push_back("a server stopped on SIGTERM with code " + std::to_string(code));
}

void TCrashHarness::Judge(const std::vector<std::unique_ptr<TCrashClient>>& clients, TCrashVerdict::Evidence& evidence,
                          Outcome& outcome) {
  for (const auto& client : clients) {
    evidence.Answered.insert(evidence.Answered.end(), client->Answered().begin(), client->Answered().end());
    if (!client->Unanswered().empty()) evidence.Unanswered.insert({client->UserId(), client->Unanswered()});
    outcome.Resent += client->Resent();
    outcome.Refusals += client->Refusals();
    outcome.LoginRefusals += client->LoginRefusals();
    for (const std::string& text : client->RefusalTexts()) outcome.RefusalTexts.push_back(text);
    for (const std::string& fault : client->Faults()) outcome.Faults.push_back(fault);
  }
  outcome.Submissions = FOptions.Submissions;
  outcome.Acknowledged = static_cast<int>(evidence.Answered.size());
  // For example, 1000 submissions with 990 acknowledged adds "10 submissions were not answered
  // within the time limit"; under FAbort the time-limit suffix is left off, because a failed
  // restart stopped the clients.
  if (outcome.Acknowledged < outcome.Submissions)
    outcome.Faults.push_back(std::to_string(outcome.Submissions - outcome.Acknowledged) +
                             std::string(" submissions were not answered") + (FAbort ? "" : " within the time limit"));
  // The storage is read only after RecoverAndStop, so the jobs and runs judged are those the last
  // recovery left.
  evidence.Jobs = FStorage.Jobs();
  evidence.Runs = FStorage.Runs();
  outcome.Runs = static_cast<int>(evidence.Runs.size());
  evidence.IntegrityProblems = FStorage.IntegrityProblems();
  for (const std::string& fault : TCrashVerdict::Faults(evidence)) outcome.Faults.push_back(fault);
  for (const std::string& fault : OverlapsInLog()) outcome.Faults.push_back(fault);
}

TCrashHarness::Outcome TCrashHarness::Run() {
  auto started = std::chrono::steady_clock::now();
  TCrashVerdict::Evidence evidence;
  // Jobs already seeded are recorded before any server starts, so CheckStrays does not report them
  // as never sent.
  for (const TCrashStorage::StoredJob& job : FStorage.Jobs()) evidence.JobsBefore.insert(job.JobId);

  std::vector<std::unique_ptr<Slot>> slots;
  for (int s = 0; s < FOptions.Servers; ++s) {
    slots.push_back(std::make_unique<Slot>());
    slots.back()->Server = std::make_unique<TProgramRun>(ServerArguments(), LogPath());
    slots.back()->Port = slots.back()->Server->WaitListening(StartLimit);
  }

  std::vector<std::unique_ptr<TCrashClient>> clients;
  for (int c = 0; c < FOptions.Clients; ++c) {
    TCrashClient::Options options;
    // Client 0 becomes U001 and client 9 becomes U010.
    options.UserId = (c + 1 < 10 ? "U00" : "U0") + std::to_string(c + 1);
    options.KeyPrefix = Text(FOptions.Seed) + "-" + options.UserId;
    // The remainder goes to the first clients: 10 submissions over 8 clients gives clients 0 and 1
    // two jobs each and the other six clients one each.
    options.Jobs = FOptions.Submissions / FOptions.Clients + (c < FOptions.Submissions % FOptions.Clients ? 1 : 0);
    Slot& slot = *slots[static_cast<size_t>(c % FOptions.Servers)];
    // Slots are held by unique_ptr, so the captured reference stays valid while the vector grows;
    // it is used only until Run returns.
    options.Port = [&slot] { return slot.Port.load(); };
    options.Deadline = started + FOptions.Limit;
    options.Abort = &FAbort;
    clients.push_back(std::make_unique<TCrashClient>(options));
  }
  std::atomic<int> running{FOptions.Clients};
  std::vector<std::thread> threads;
  for (auto& client : clients)
    threads.emplace_back([&client, &running] {
      client->Run();
      --running;
    });

  Outcome outcome;
  std::vector<std::thread> killers;
  for (size_t s = 0; s < slots.size(); ++s)
    killers.emplace_back([&, s] { KeepKilling(*slots[s], FOptions.Seed + s, running, outcome); });
  // Clients are joined first; the killers end on their own once running reaches zero.
  for (std::thread& thread : threads) thread.join();
  for (std::thread& killer : killers) killer.join();

  RecoverAndStop(slots, outcome);
  Judge(clients, evidence, outcome);
  outcome.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return outcome;
}
