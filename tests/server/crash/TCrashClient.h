#pragma once
// One client of a crash run: logs in as its user and submits its share of jobs, each with a
// request key of its own, and sends a submission again with the same key until the server
// answers it, across any number of server restarts. After each reconnection it first sends its
// last answered submission again, which must be answered with the same job identifier.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TCrashVerdict.h"

class TSocketConnection;

class TCrashClient {
 public:
  struct Options {
    std::string UserId;
    std::string KeyPrefix;  // unique to the run; each key is the prefix and the job's number
    int Jobs = 0;
    std::function<int()> Port;  // the server's current port, 0 while it is down
    std::chrono::steady_clock::time_point Deadline;
    const std::atomic<bool>* Abort = nullptr;  // set when the run cannot go on (a server did not restart)
  };

  explicit TCrashClient(Options options);
  ~TCrashClient();

  // Submits every job, or stops at the deadline or when aborted.
  void Run();

  const std::string& UserId() const { return FOptions.UserId; }
  const std::vector<TCrashVerdict::Acknowledged>& Answered() const { return FAnswered; }
  // The key of a submission the deadline cut off before an answer; empty when none.
  const std::string& Unanswered() const { return FUnanswered; }
  // Re-sent keys answered alike, submissions answered "ERROR", log-ins refused (with the first
  // texts of both) and faults seen.
  int Resent() const { return FResent; }
  int Refusals() const { return FRefusals; }
  int LoginRefusals() const { return FLoginRefusals; }
  const std::vector<std::string>& RefusalTexts() const { return FRefusalTexts; }
  const std::vector<std::string>& Faults() const { return FFaults; }

 private:
  Variant Job(int number) const;
  // Connects and logs in when not connected; false while the server is down.
  bool Connected();
  // Answers the job identifier, "ERROR", or nothing when the connection broke.
  std::optional<std::string> Submit(const Variant& job, const std::string& key);
  void ResendLast();
  void Refused(int& count, const std::string& text);

  Options FOptions;
  std::unique_ptr<TSocketConnection> FConnection;
  std::vector<TCrashVerdict::Acknowledged> FAnswered;
  std::string FUnanswered;
  int FResent = 0;
  int FRefusals = 0;
  int FLoginRefusals = 0;
  std::vector<std::string> FRefusalTexts;
  std::vector<std::string> FFaults;
};
