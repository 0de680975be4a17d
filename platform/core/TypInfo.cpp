/*
 * Reads and writes properties by name through each class's published property table. A dotted path
 * is first resolved to the object that holds its last property. Getters then turn stored ordinals
 * into identifiers or characters, and setters turn text, Booleans and numbers back into the stored
 * form before calling the property's setter. The typed accessors check the property kind first.
 * Errors surface as EPropertyError, including conversion errors that the Variant layer raises
 * while a value is set.
 */
#include "TypInfo.h"

#include "IdentMap.h"
#include "TComponent.h"
#include "TObject.h"
#include "Text.h"
#include "Utf8Text.h"

namespace {

[[noreturn]] void Invalid(const PropInfo& prop, const std::string& detail) {
  throw EPropertyError("Invalid value for property " + prop.Name + ": " + detail);
}

// A second kind of tkUnknown means only kind1 is accepted.
const PropInfo& Need(const PropTarget& target, TTypeKind kind1, TTypeKind kind2 = tkUnknown) {
  const PropInfo& prop = *target.Prop;
  if (prop.Kind != kind1 && (kind2 == tkUnknown || prop.Kind != kind2))
    throw EPropertyError("Property " + prop.Name + " has the wrong kind for this access");
  return prop;
}

void CheckWritable(const PropInfo& prop, bool writable) {
  if (!writable) throw EPropertyError("Property " + prop.Name + " is read-only");
}

// The ordinal number of a stored value (a Boolean variant reads -1 for True, as variants do).
int64_t OrdOf(const Variant& value) {
  if (value.VType() == varBoolean) return value.ToBool() ? 1 : 0;
  return value.ToInt64();
}

bool IsValueKind(TTypeKind kind) { return kind != tkClass && kind != tkMethod && kind != tkUnknown; }

int64_t OrdFromText(const PropInfo& prop, std::string_view text) {
  std::string trimmed = Trim(text);
  switch (prop.Kind) {
    case tkEnumeration: {
      // An enumeration takes its identifier first, then its ordinal as text: for a three-value
      // enumeration, "2" is accepted and "3" is rejected. Invalid never returns, so the case does
      // not fall through.
      if (auto value = prop.Enum->Value(trimmed)) return *value;
      int64_t number = 0;
      if (TryStrToInt64(trimmed, number) && number >= 0 && number < prop.Enum->Count()) return number;
      Invalid(prop, "'" + trimmed + "' is not a " + prop.Enum->TypeName());
    }
    case tkSet:
      return prop.Enum->StringToSet(trimmed);
    case tkChar:
      // The untrimmed text is used, so " " stands for the space character rather than for nothing.
      return Utf8ToChar(text);
    default: {
      if (prop.Idents) return prop.Idents->FromText(trimmed);
      int64_t number = 0;
      if (!TryStrToInt64(trimmed, number)) Invalid(prop, "'" + trimmed + "' is not an integer");
      return number;
    }
  }
}

Variant ToStoredValue(const PropInfo& prop, const Variant& value) {
  // Deref follows a by-reference variant to the value it refers to before any type test.
  const Variant& v = value.Deref();
  switch (prop.Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet: {
      if (v.IsString()) return Variant(OrdFromText(prop, v.ToString()));
      // A Boolean is stored as 0 or 1 here, not as the variant's own -1.
      if (v.VType() == varBoolean) return Variant(int64_t{v.ToBool() ? 1 : 0});
      int64_t number = v.ToInt64();
      if (prop.Kind == tkEnumeration && (number < 0 || number >= prop.Enum->Count()))
        Invalid(prop, std::to_string(number) + " is out of range");
      // Boolean properties keep a Boolean variant, so their setter receives true or false rather
      // than a number.
      if (prop.Kind == tkEnumeration && prop.Enum == &BooleanEnum()) return Variant(number != 0);
      return Variant(number);
    }
    case tkFloat: {
      if (!v.IsString()) return Variant(v.ToDouble());
      double number = 0;
      if (!TryStrToFloat(Trim(v.ToString()), number)) Invalid(prop, "'" + v.ToString() + "' is not a number");
      return Variant(number);
    }
    case tkString:
      return Variant(v.ToString());
    default:
      return v;
  }
}

}  // namespace

std::string CharToUtf8(char32_t c) { return FromCodePoints(std::u32string_view(&c, 1)); }

char32_t Utf8ToChar(std::string_view text) {
  const std::string_view first = FirstCharacter(text);
  // Only the first character counts, so "ab" gives the code point of 'a'.
  return first.empty() ? 0 : ToCodePoints(first).front();
}

namespace {

// Walks a dotted property path. On failure the target's Prop is nullptr and `why` (when given)
// tells why; asking whether a property exists is common while forms load, so this throws nothing.
PropTarget WalkPropPath(const TObject& object, std::string_view path, std::string* why) {
  // The walk starts from a const object, but the target it returns exposes a mutable object so
  // that setters can use it.
  auto* current = const_cast<TObject*>(&object);
  while (true) {
    size_t dot = path.find('.');
    std::string_view name = path.substr(0, dot);
    const PropInfo* prop = current->ClassType().FindProp(name);
    if (!prop) {
      if (why) *why = "Property " + std::string(name) + " does not exist in " + current->ClassName();
      return {current, nullptr};
    }
    // For "Font.Name", the first pass finds Font and steps into the object it holds, and the
    // second pass returns Name on that object.
    if (dot == std::string_view::npos) return {current, prop};
    if (prop->Kind != tkClass) {
      if (why) *why = "Property " + prop->Name + " has no sub-properties";
      return {current, nullptr};
    }
    TObject* next = prop->GetObject(*current);
    if (!next) {
      if (why) *why = "Property " + prop->Name + " of " + current->ClassName() + " is not assigned";
      return {current, nullptr};
    }
    current = next;
    path = path.substr(dot + 1);
  }
}

}  // namespace

PropTarget ResolvePropPath(const TObject& object, std::string_view path) {
  std::string why;
  PropTarget target = WalkPropPath(object, path, &why);
  if (!target.Prop) throw EPropertyError(why);
  return target;
}

bool IsPublishedProp(const TObject& object, std::string_view path) { return GetPropInfo(object, path) != nullptr; }

const PropInfo* GetPropInfo(const TObject& object, std::string_view path) {
  return WalkPropPath(object, path, nullptr).Prop;
}

TTypeKind PropType(const TObject& object, std::string_view path) { return ResolvePropPath(object, path).Prop->Kind; }

Variant GetPropValue(const TObject& object, std::string_view path) {
  PropTarget target = ResolvePropPath(object, path);
  const PropInfo& prop = *target.Prop;
  if (!IsValueKind(prop.Kind)) throw EPropertyError("Property " + prop.Name + " holds no plain value");
  // Here the stored ordinal becomes the text form: enumeration identifiers, set text such as
  // "[fsBold]", and a character as UTF-8.
  Variant value = prop.Get(*target.Object);
  switch (prop.Kind) {
    case tkEnumeration:
      if (prop.Enum == &BooleanEnum()) return Variant(value.ToBool());
      return Variant(prop.Enum->Name(value.ToInt64()));
    case tkSet:
      return Variant(prop.Enum->SetToString(value.ToInt64()));
    case tkChar:
      return Variant(CharToUtf8(static_cast<char32_t>(value.ToInt64())));
    default:
      return value;
  }
}

void SetPropValue(TObject& object, std::string_view path, const Variant& value) {
  PropTarget target = ResolvePropPath(object, path);
  const PropInfo& prop = *target.Prop;
  if (!IsValueKind(prop.Kind)) throw EPropertyError("Property " + prop.Name + " holds no plain value");
  // The read-only check comes before conversion, so a read-only property reports that error
  // whatever value is given.
  CheckWritable(prop, static_cast<bool>(prop.Set));
  Variant stored;
  try {
    stored = ToStoredValue(prop, value);
  } catch (const EVariantError& e) {
    Invalid(prop, e.what());
  }
  prop.Set(*target.Object, stored);
}

std::string GetPropText(const TObject& object, std::string_view path) {
  PropTarget target = ResolvePropPath(object, path);
  const PropInfo& prop = *target.Prop;
  if (prop.Kind == tkClass) {
    TObject* value = prop.GetObject(*target.Object);
    auto* component = dynamic_cast<TComponent*>(value);
    // An object that is not a component, or no object at all, gives empty text.
    return component ? component->GetName() : std::string();
  }
  if (prop.Kind == tkMethod) return prop.GetMethod(*target.Object).Name;
  if (prop.Kind == tkInteger && prop.Idents) return prop.Idents->ToText(prop.Get(*target.Object).ToInt64());
  // OrdOf reads a Boolean stored as a Boolean variant as 0 or 1, so Boolean properties give their
  // enumeration identifier here.
  if (prop.Kind == tkEnumeration) return prop.Enum->Name(OrdOf(prop.Get(*target.Object)));
  return GetPropValue(object, path).ToString();
}

void SetPropText(TObject& object, std::string_view path, std::string_view text) {
  SetPropValue(object, path, Variant(std::string(text)));
}

int64_t GetOrdProp(const TObject& object, std::string_view path) {
  PropTarget target = ResolvePropPath(object, path);
  const PropInfo& prop = *target.Prop;
  if (prop.Kind != tkInteger && prop.Kind != tkChar && prop.Kind != tkEnumeration && prop.Kind != tkSet)
    throw EPropertyError("Property " + prop.Name + " is not ordinal");
  // A set property answers its members as an integer bit set.
  return OrdOf(prop.Get(*target.Object));
}

void SetOrdProp(TObject& object, std::string_view path, int64_t value) { SetPropValue(object, path, Variant(value)); }

std::string GetStrProp(const TObject& object, std::string_view path) {
  PropTarget target = ResolvePropPath(object, path);
  return Need(target, tkString, tkVariant).Get(*target.Object).ToString();
}

void SetStrProp(TObject& object, std::string_view path, const std::string& value) {
  PropTarget target = ResolvePropPath(object, path);
  // The kind check rejects, for example, a float property before SetPropValue resolves the path a
  // second time.
  Need(target, tkString, tkVariant);
  SetPropValue(object, path, Variant(value));
}

double GetFloatProp(const TObject& object, std::string_view path) {
  PropTarget target = ResolvePropPath(object, path);
  return Need(target, tkFloat).Get(*target.Object).ToDouble();
}

void SetFloatProp(TObject& object, std::string_view path, double value) {
  PropTarget target = ResolvePropPath(object, path);
  Need(target, tkFloat);
  SetPropValue(object, path, Variant(value));
}

TObject* GetObjectProp(const TObject& object, std::string_view path) {
  PropTarget target = ResolvePropPath(object, path);
  return Need(target, tkClass).GetObject(*target.Object);
}

void SetObjectProp(TObject& object, std::string_view path, TObject* value) {
  PropTarget target = ResolvePropPath(object, path);
  const PropInfo& prop = Need(target, tkClass);
  CheckWritable(prop, static_cast<bool>(prop.SetObject));
  prop.SetObject(*target.Object, value);
}

TMethod GetMethodProp(const TObject& object, std::string_view path) {
  PropTarget target = ResolvePropPath(object, path);
  return Need(target, tkMethod).GetMethod(*target.Object);
}

void SetMethodProp(TObject& object, std::string_view path, const TMethod& value) {
  PropTarget target = ResolvePropPath(object, path);
  const PropInfo& prop = Need(target, tkMethod);
  CheckWritable(prop, static_cast<bool>(prop.SetMethod));
  try {
    prop.SetMethod(*target.Object, value);
  } catch (const EMethodError& e) {
    // The property name is added so the caller can tell which assignment failed.
    throw EPropertyError(std::string(e.what()) + " (" + prop.Name + ")");
  }
}

TMethod MethodByName(TObject& instance, std::string_view name) {
  const MethodInfo* method = instance.ClassType().FindMethod(name);
  return method ? method->Bind(instance) : TMethod{};
}

std::string GetEnumName(const EnumInfo& info, int64_t value) {
  // An ordinal outside the enumeration answers empty text instead of being passed to Name.
  if (value < 0 || value >= info.Count()) return {};
  return info.Name(value);
}

int64_t GetEnumValue(const EnumInfo& info, std::string_view name) { return info.Value(name).value_or(-1); }

void CopyPublishedProperties(const TObject& source, TObject& dest) {
  // Because the destination inherits from the source's class, every property listed for the source
  // also exists on the destination.
  if (!dest.InheritsFrom(source.ClassType()))
    throw EPropertyError("Cannot copy the properties of a " + source.ClassName() + " to a " + dest.ClassName());
  for (const PropInfo* prop : source.ClassType().Props()) {
    if (IsValueKind(prop->Kind) && prop->Set) {
      // The stored value is copied as it is, without the text conversions that SetPropValue does.
      prop->Set(dest, prop->Get(source));
    } else if (prop->Kind == tkMethod && prop->SetMethod) {
      prop->SetMethod(dest, prop->GetMethod(source));
    } else if (prop->Kind == tkClass) {
      auto* from = dynamic_cast<TPersistent*>(prop->GetObject(source));
      auto* to = dynamic_cast<TPersistent*>(prop->GetObject(dest));
      // An object is copied only when both sides hold one and the source is not a component;
      // component references are left unchanged on the destination.
      if (from && to && !dynamic_cast<TComponent*>(from)) to->Assign(*from);
    }
  }
}
