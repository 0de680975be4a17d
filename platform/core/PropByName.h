#pragma once
// Reading and writing published properties of components the caller knows only by name, where
// a missing component or property is no error: reads answer an empty value, writes do nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "TMethod.h"

class TObject;

bool HasPropByName(const TObject* object, std::string_view name);
// The text of a string (or character) property; empty for a missing property or another kind.
std::string GetStrPropByName(const TObject* object, std::string_view name);
// The ordinal value of an integer, character, enumeration (Booleans: 0/1) or set property; 0 for
// a missing property or another kind.
int64_t GetOrdPropByName(const TObject* object, std::string_view name);
// The handler of an event property; unassigned for a missing property.
TMethod GetMethodPropByName(const TObject* object, std::string_view name);
void SetStrPropByName(TObject* object, std::string_view name, const std::string& value);
void SetOrdPropByName(TObject* object, std::string_view name, int64_t value);
void SetMethodPropByName(TObject* object, std::string_view name, const TMethod& value);
