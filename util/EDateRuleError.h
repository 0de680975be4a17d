#pragma once
// A date rule or schedule that cannot give a date: an unreadable base or number, a field out of
// its range, a result before year 1 or after 9999. Raised instead of answering an empty or
// clamped date, so that no wrong date reaches a job or a scheme.

#include <stdexcept>

class EDateRuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
