#pragma once
// A published property: its name, kind, type name, accessors and default. Value kinds are read
// and written as variants (ordinal values as integers, sets as bit masks, strings as UTF-8 text);
// class properties as objects and method properties as method values.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "TMethod.h"
#include "Variant.h"

class TObject;
class ClassInfo;
class EnumInfo;
class IdentMap;

enum TTypeKind : uint8_t {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkVariant
};

// A property that does not exist, cannot be written, or refuses a value.
class EPropertyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PropInfo {
  std::string Name;
  TTypeKind Kind = tkUnknown;
  std::string TypeName;              // "Integer", "TAlign", "TColor", "TMethod"; class properties: ""
  const EnumInfo* Enum = nullptr;    // enumerations and sets
  const IdentMap* Idents = nullptr;  // integers with identifiers (colours, cursors, ...)
  // The class of a class property, looked up when asked: classes may refer to each other.
  const ClassInfo& (*ClassOf)() = nullptr;
  Variant Default;  // empty when the property has no default

  std::function<Variant(const TObject&)> Get;
  std::function<void(TObject&, const Variant&)> Set;
  std::function<TObject*(const TObject&)> GetObject;
  std::function<void(TObject&, TObject*)> SetObject;
  std::function<TMethod(const TObject&)> GetMethod;
  std::function<void(TObject&, const TMethod&)> SetMethod;

  bool IsWritable() const { return Set || SetObject || SetMethod; }
  const ClassInfo* PropClass() const { return ClassOf ? &ClassOf() : nullptr; }
};
