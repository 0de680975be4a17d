#pragma once
// Errors of the language controller: opening without a file or inline XML, a file that is
// missing or not well-formed, asking for the reader while closed.

#include <stdexcept>

class LanguageControllerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
