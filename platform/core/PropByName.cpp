/*
 * Thin lookups over the class information that turn each "not there" case into a neutral result.
 * FindProp yields nullptr for a null object, an empty name or an unknown property. Each routine
 * then also checks the property's kind and that the accessor it needs exists before using it.
 */
#include "PropByName.h"

#include "ClassInfo.h"
#include "TObject.h"
#include "TypInfo.h"

namespace {

// The published property of that name, or nullptr. Property errors are not the caller's concern
// here: these routines serve code that probes components.
const PropInfo* FindProp(const TObject* object, std::string_view name) {
  if (!object || name.empty()) return nullptr;
  return object->ClassType().FindProp(name);
}

// These kinds hold an integer in their variant; sets count too, as bit masks.
bool IsOrdinal(TTypeKind kind) { return kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet; }

}  // namespace

bool HasPropByName(const TObject* object, std::string_view name) { return FindProp(object, name) != nullptr; }

std::string GetStrPropByName(const TObject* object, std::string_view name) {
  const PropInfo* prop = FindProp(object, name);
  // A failing getter is also absorbed and gives an empty string.
  if (!prop || (prop->Kind != tkString && prop->Kind != tkChar) || !prop->Get) return {};
  try {
    return GetPropText(*object, prop->Name);
  } catch (const std::exception&) {
    return {};
  }
}

int64_t GetOrdPropByName(const TObject* object, std::string_view name) {
  const PropInfo* prop = FindProp(object, name);
  if (!prop || !IsOrdinal(prop->Kind) || !prop->Get) return 0;
  try {
    const Variant value = prop->Get(*object);
    // Boolean properties come as Boolean variants and map to 0 and 1. A character property holding
    // text is converted from its UTF-8 form.
    if (value.VType() == varBoolean) return value.ToBool() ? 1 : 0;  // ordinal of False/True
    return prop->Kind == tkChar && value.IsString() ? static_cast<int64_t>(Utf8ToChar(value.ToString())) : value.ToInt64();
  } catch (const std::exception&) {
    return 0;
  }
}

TMethod GetMethodPropByName(const TObject* object, std::string_view name) {
  const PropInfo* prop = FindProp(object, name);
  if (!prop || prop->Kind != tkMethod || !prop->GetMethod) return {};
  return prop->GetMethod(*object);
}

void SetStrPropByName(TObject* object, std::string_view name, const std::string& value) {
  const PropInfo* prop = FindProp(object, name);
  // A missing property, another kind or a missing setter makes the write do nothing. Exceptions
  // raised by SetPropText itself are not caught here and reach the caller.
  if (!prop || (prop->Kind != tkString && prop->Kind != tkChar) || !prop->Set) return;
  SetPropText(*object, prop->Name, value);
}

void SetOrdPropByName(TObject* object, std::string_view name, int64_t value) {
  const PropInfo* prop = FindProp(object, name);
  if (!prop || !IsOrdinal(prop->Kind) || !prop->Set) return;
  SetOrdProp(*object, prop->Name, value);
}

void SetMethodPropByName(TObject* object, std::string_view name, const TMethod& value) {
  const PropInfo* prop = FindProp(object, name);
  if (!prop || prop->Kind != tkMethod || !prop->SetMethod) return;
  SetMethodProp(*object, prop->Name, value);
}
