#pragma once
// User passwords as Argon2id hashes (libsodium). The stored text records the algorithm and its
// cost, so a hash verifies whatever cost new hashes are made with.

#include <string>

class TPasswordHash {
 public:
  enum class TCost {
    Interactive,  // the library's interactive limits: for real users
    Minimum,      // the least the library allows: for tests that make many hashes
  };

  // Raises std::runtime_error when the library cannot make the hash (out of memory).
  static std::string Make(const std::string& password, TCost cost = TCost::Interactive);
  // False for a wrong password and for a stored text that is not a hash.
  static bool Verify(const std::string& stored, const std::string& password);
};
