#pragma once
// The statements the counter service's "SimpleSQL" counter answers. The plug-in sends SQL text;
// the host never executes it. A statement is accepted only when it has exactly the shape of an
// allowed read of the system settings table,
//   SELECT MA003 FROM KWTINTMA WHERE MA001='<key>'
// (keywords in any letter case, blanks free, no other clause, no second statement, a key of
// letters, digits, blanks, '_', '-' and '.'), and the requested column matches. The answer is
// read through the company store; anything else is refused with an error.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class ESqlRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSimpleSqlGuard {
 public:
  // The settings key the statement reads; raises ESqlRefused for any statement not allowed.
  static std::string SettingKey(std::string_view statement, std::string_view column);
};
