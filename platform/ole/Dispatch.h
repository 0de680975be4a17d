#pragma once
// Late-bound automation objects: calls by member name, arguments by reference.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Variant.h"

enum class InvokeKind { Method, PropertyGet, PropertyPut };

// A failed automation call; the message is the callee's own text.
class EOleException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Dispatch {
 public:
  virtual ~Dispatch() = default;

  // Calls member `name` (letter case does not matter). The callee may change the arguments, which
  // is how by-reference arguments return values. A property put takes the new value as its last
  // argument. Failures raise EOleException.
  virtual Variant Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) = 0;

  // Conveniences for callers that pass arguments by value.
  Variant Call(std::string_view name, std::vector<Variant> args = {});
  Variant Get(std::string_view name, std::vector<Variant> args = {});
  void Set(std::string_view name, Variant value);
};

// Calls a method on the object held in a variant; an empty or non-object variant raises.
Variant CallMethod(const Variant& object, std::string_view name, std::vector<Variant> args = {});
