/*
 * Hashes and verifies passwords in libsodium's Argon2id string format, starting the library once
 * before first use.
 */
#include "TPasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void StartLibrary() {
  // The static initializer calls sodium_init only once, even across threads; a failed start throws
  // on this call and on every later one.
  static const int started = sodium_init();
  if (started < 0) throw std::runtime_error("The password library cannot start");
}

}  // namespace

std::string TPasswordHash::Make(const std::string& password, TCost cost) {
  StartLibrary();
  bool least = cost == TCost::Minimum;
  unsigned long long ops = least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t memory = least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), ops, memory, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("Cannot hash the password: out of memory");
  return hash;
}

bool TPasswordHash::Verify(const std::string& stored, const std::string& password) {
  StartLibrary();
  // Rejects empty text, and text too long to be a stored hash string, before the library sees it.
  if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}
