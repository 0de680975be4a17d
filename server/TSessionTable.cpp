#include "TSessionTable.h"

#include <sodium.h>

#include "TCompanyStore.h"
#include "TPasswordHash.h"

namespace {

const char* const Refusal = "Log-in refused: unknown user or company, or wrong password";
constexpr size_t MaxCredential = 256;

}  // namespace

TSessionTable::TSessionTable(const std::string& databasePath, std::chrono::seconds lifetime)
    : FStore(std::make_unique<TCompanyStore>(databasePath, false)), FLifetime(lifetime) {
  if (sodium_init() < 0) throw std::runtime_error("The password library cannot start");
}

TSessionTable::~TSessionTable() = default;

std::string TSessionTable::Open(const std::string& userId, const std::string& companyId, const std::string& password) {
  if (userId.empty() || userId.size() > MaxCredential || companyId.size() > MaxCredential ||
      password.size() > MaxCredential)
    throw ESessionRefused(Refusal);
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
  if (!hash || !company || !verified) throw ESessionRefused(Refusal);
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

std::string TSessionTable::NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char text[sizeof bytes * 2 + 1];
  sodium_bin2hex(text, sizeof text, bytes, sizeof bytes);
  return text;
}
