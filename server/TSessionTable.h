#pragma once
// The sessions of an application server: opened with a user's password, named by a random
// token, kept in memory (a restarted server forgets them and its clients log in again). A session
// unused for longer than its lifetime ends. Too many failed log-ins from one address within a
// while shut that address out of logging in for a while; the address's log-ins checked at once
// stay below that number (the others wait for their turn). Safe to use from several threads.

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "TCaller.h"

class TCompanyStorage;

// A log-in the server refuses; its text is for the client.
class ESessionRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSessionTable {
 public:
  // After Failures failed log-ins from one address within Window, that address may not log in
  // for Lockout (its attempts are refused without a look at the password). Failures 0: no limit.
  struct TLoginLimit {
    size_t Failures = 5;
    std::chrono::milliseconds Window{std::chrono::minutes(1)};
    std::chrono::milliseconds Lockout{std::chrono::minutes(5)};
  };

  // databasePath: a file or a PostgreSQL connection string (TCompanyStorageOpener).
  explicit TSessionTable(const std::string& databasePath,
                         std::chrono::seconds lifetime = std::chrono::hours(12));
  ~TSessionTable();

  // Checks the password of a user of the company and answers a new session's token; raises
  // ESessionRefused with the same text whatever was wrong, so that a caller cannot learn which
  // user names exist.
  // The peer is the caller's address (empty: not known, and not limited); a locked-out address is
  // refused with a text of its own.
  std::string Open(const std::string& userId, const std::string& companyId, const std::string& password,
                   const std::string& peer = {});
  // The caller of a live session, or nothing.
  std::optional<TCaller> Find(const std::string& token);
  void Close(const std::string& token);
  void SetLoginLimit(TLoginLimit limit);

 private:
  struct Entry {
    TCaller Caller;
    std::chrono::steady_clock::time_point LastUse;
  };

  // The failed log-ins of one address: how many since the window began, how many attempts are
  // being checked now, and until when the address is shut out.
  struct Failures {
    size_t Count = 0;
    size_t Checking = 0;
    std::chrono::steady_clock::time_point WindowStart;
    std::chrono::steady_clock::time_point LockedUntil;
  };
  enum class TOutcome { Unknown, Failed, Succeeded };
  class TAttempt;

  std::string NewToken();
  // Counts an attempt of the address as being checked (false: the address is not limited), or
  // raises when the address is shut out. While its failures and the attempts being checked could
  // reach the limit, the attempt waits for one of them to end (a while at most, then it raises).
  bool BeginAttempt(const std::string& peer);
  void EndAttempt(const std::string& peer, TOutcome outcome);

  std::unique_ptr<TCompanyStorage> FStore;
  std::chrono::seconds FLifetime;
  std::mutex FStoreLock;
  std::mutex FLock;
  std::condition_variable FAttemptEnded;
  std::map<std::string, Entry> FSessions;
  TLoginLimit FLimit;
  std::map<std::string, Failures> FFailures;
};
