/*
 * Walks dotted property paths over published-property metadata. Each segment before the last must
 * name an object-typed property, and the last segment is set through SetPropValue. Lookups use
 * only the object's own class info. A null object, a missing name or a null inner object ends the
 * walk without an error.
 */
#include "PropertyPath.h"

#include "ClassInfo.h"
#include "TObject.h"
#include "TypInfo.h"

namespace {

const PropInfo* FindOwnProp(const TObject* object, std::string_view name) {
  return object ? object->ClassType().FindProp(name) : nullptr;
}

}  // namespace

void SetPropertyByPath(TObject* object, std::string_view path, const Variant& value) {
  size_t dot = path.find('.');
  if (dot != std::string_view::npos) {
    // "Font.Color" takes the object held by Font, then recurses with "Color".
    TObject* inner = GetClassProperty(object, path.substr(0, dot));
    if (inner) SetPropertyByPath(inner, path.substr(dot + 1), value);
    return;
  }
  // Also covers a null object, because FindOwnProp returns nullptr for it.
  if (!FindOwnProp(object, path)) return;
  // Identifiers of integers, enumerations and sets are taken (trimmed) by the property system.
  SetPropValue(*object, path, value);
}

bool TrySetPropertyByPath(TObject* object, std::string_view path, const Variant& value) noexcept {
  try {
    SetPropertyByPath(object, path, value);
    return true;
  } catch (...) {
    // Catches everything, so the noexcept promise holds even for non-standard exceptions.
    return false;
  }
}

TObject* GetClassProperty(const TObject* object, std::string_view name) {
  const PropInfo* prop = FindOwnProp(object, name);
  if (!prop || prop->Kind != tkClass || !prop->GetObject) return nullptr;
  return prop->GetObject(*object);
}

bool HasProperty(const TObject* object, std::string_view name) { return FindOwnProp(object, name) != nullptr; }
