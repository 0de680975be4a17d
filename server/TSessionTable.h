#pragma once
// The sessions of an application server: opened with a user's password, named by a random
// token, kept in memory (a restarted server forgets them and its clients log in again). A session
// unused for longer than its lifetime ends. Safe to use from several threads.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "TCaller.h"

class TCompanyStore;

// A log-in the server refuses; its text is for the client.
class ESessionRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSessionTable {
 public:
  explicit TSessionTable(const std::string& databasePath,
                         std::chrono::seconds lifetime = std::chrono::hours(12));
  ~TSessionTable();

  // Checks the password of a user of the company and answers a new session's token; raises
  // ESessionRefused with the same text whatever was wrong, so that a caller cannot learn which
  // user names exist.
  std::string Open(const std::string& userId, const std::string& companyId, const std::string& password);
  // The caller of a live session, or nothing.
  std::optional<TCaller> Find(const std::string& token);
  void Close(const std::string& token);

 private:
  struct Entry {
    TCaller Caller;
    std::chrono::steady_clock::time_point LastUse;
  };

  std::string NewToken();

  std::unique_ptr<TCompanyStore> FStore;
  std::chrono::seconds FLifetime;
  std::mutex FStoreLock;
  std::mutex FLock;
  std::map<std::string, Entry> FSessions;
};
