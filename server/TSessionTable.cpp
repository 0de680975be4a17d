#include "TSessionTable.h"

#include <sodium.h>

#include "TCompanyStorageOpener.h"
#include "TPasswordHash.h"

namespace {

const char* const Refusal = "Log-in refused: unknown user or company, or wrong password";
const char* const LockedOut = "Log-in refused: too many failed log-ins from this address; try again later";
constexpr size_t MaxCredential = 256;
// How long a log-in waits for its turn while an address's other attempts are being checked.
constexpr std::chrono::seconds MaxTurnWait{10};

}  // namespace

// One log-in attempt of an address, counted from its start to its outcome; an attempt that ended
// in a failure of the server, not of the caller, counts as neither.
class TSessionTable::TAttempt {
 public:
  TAttempt(TSessionTable& table, const std::string& peer)
      : FTable(table), FPeer(peer), FCounted(FTable.BeginAttempt(FPeer)) {}
  TAttempt(const TAttempt&) = delete;
  TAttempt& operator=(const TAttempt&) = delete;
  ~TAttempt() {
    if (FCounted) FTable.EndAttempt(FPeer, Outcome);
  }
  TOutcome Outcome = TOutcome::Unknown;

 private:
  TSessionTable& FTable;
  const std::string& FPeer;
  bool FCounted;
};

TSessionTable::TSessionTable(const std::string& databasePath, std::chrono::seconds lifetime)
    : FStore(TCompanyStorageOpener::Open(databasePath, false)), FLifetime(lifetime) {
  if (sodium_init() < 0) throw std::runtime_error("The password library cannot start");
}

TSessionTable::~TSessionTable() = default;

std::string TSessionTable::Open(const std::string& userId, const std::string& companyId, const std::string& password,
                                const std::string& peer) {
  TAttempt attempt(*this, peer);
  if (userId.empty() || userId.size() > MaxCredential || companyId.size() > MaxCredential ||
      password.size() > MaxCredential) {
    attempt.Outcome = TOutcome::Failed;
    throw ESessionRefused(Refusal);
  }
  std::optional<std::string> hash;
  bool company = false;
  {
    std::lock_guard lock(FStoreLock);
    hash = FStore->PasswordHash(userId);
    company = FStore->CompanyExists(companyId);
  }
  // The hash is checked even for an unknown user or company, so that the answer takes as long.
  static const std::string decoy = TPasswordHash::Make("decoy", TPasswordHash::TCost::Interactive);
  bool verified = TPasswordHash::Verify(hash ? *hash : decoy, password);
  if (!hash || !company || !verified) {
    attempt.Outcome = TOutcome::Failed;
    throw ESessionRefused(Refusal);
  }
  attempt.Outcome = TOutcome::Succeeded;
  std::string token = NewToken();
  auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(FLock);
  std::erase_if(FSessions, [&](const auto& entry) { return now - entry.second.LastUse > FLifetime; });
  FSessions[token] = Entry{TCaller::OfSession(userId, companyId), std::chrono::steady_clock::now()};
  return token;
}

std::optional<TCaller> TSessionTable::Find(const std::string& token) {
  std::lock_guard lock(FLock);
  auto found = FSessions.find(token);
  if (found == FSessions.end()) return std::nullopt;
  auto now = std::chrono::steady_clock::now();
  if (now - found->second.LastUse > FLifetime) {
    FSessions.erase(found);
    return std::nullopt;
  }
  found->second.LastUse = now;
  return found->second.Caller;
}

void TSessionTable::Close(const std::string& token) {
  std::lock_guard lock(FLock);
  FSessions.erase(token);
}

void TSessionTable::SetLoginLimit(TLoginLimit limit) {
  std::lock_guard lock(FLock);
  FLimit = limit;
}

bool TSessionTable::BeginAttempt(const std::string& peer) {
  if (peer.empty()) return false;
  auto now = std::chrono::steady_clock::now();
  const auto giveUp = now + MaxTurnWait;
  std::unique_lock lock(FLock);
  if (FLimit.Failures == 0) return false;
  // Addresses with nothing left to remember are forgotten, so that the table stays small.
  std::erase_if(FFailures, [&](const auto& entry) {
    const Failures& f = entry.second;
    return f.Checking == 0 && now >= f.LockedUntil && (f.Count == 0 || now - f.WindowStart > FLimit.Window);
  });
  // Attempts checked side by side must not get past the limit together: an attempt that could
  // waits for its turn rather than being refused, so that many users behind one address can log
  // in at the same moment. The entry is looked up again after each wait (it may be forgotten).
  while (true) {
    Failures& failures = FFailures[peer];
    now = std::chrono::steady_clock::now();
    if (now < failures.LockedUntil) throw ESessionRefused(LockedOut);
    if (now - failures.WindowStart > FLimit.Window) failures.Count = 0;
    if (failures.Count + failures.Checking < FLimit.Failures) {
      ++failures.Checking;
      return true;
    }
    if (FAttemptEnded.wait_until(lock, giveUp) == std::cv_status::timeout) throw ESessionRefused(LockedOut);
  }
}

void TSessionTable::EndAttempt(const std::string& peer, TOutcome outcome) {
  auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(FLock);
  Failures& failures = FFailures[peer];
  --failures.Checking;
  FAttemptEnded.notify_all();
  if (outcome == TOutcome::Succeeded) failures.Count = 0;
  if (outcome != TOutcome::Failed) return;
  if (failures.Count == 0 || now - failures.WindowStart > FLimit.Window) {
    failures.Count = 0;
    failures.WindowStart = now;
  }
  if (++failures.Count < FLimit.Failures) return;
  failures.Count = 0;
  failures.LockedUntil = now + FLimit.Lockout;
}

std::string TSessionTable::NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char text[sizeof bytes * 2 + 1];
  sodium_bin2hex(text, sizeof text, bytes, sizeof bytes);
  return text;
}
