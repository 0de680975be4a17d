#pragma once
// Property routines of the language layer, where a wrong name is no error. (Setting a string
// property by name when it exists is SetStrPropByName of PropByName.h.)

#include <string_view>

#include "Variant.h"

class TObject;

// Sets the property a dotted path names ("Font.Color"); a missing property does nothing.
// Integers with identifiers take an identifier ("clRed") or a number, enumerations and sets their
// (trimmed) identifiers ("fsBold", "[fsBold,fsItalic]"); other kinds the value as the property
// system converts it. A value the property refuses raises.
void SetPropertyByPath(TObject* object, std::string_view path, const Variant& value);
// The same, answering false instead of raising.
bool TrySetPropertyByPath(TObject* object, std::string_view path, const Variant& value) noexcept;
// The object an object-typed property holds; nullptr when there is no such property.
TObject* GetClassProperty(const TObject* object, std::string_view name);
// Whether the object has a published property of that name.
bool HasProperty(const TObject* object, std::string_view name);
