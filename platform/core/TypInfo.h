#pragma once
// Property access by name on any object with class information. A name may be a dotted path
// through object properties ("Font.Name"). Enumerations and sets are read and written as their
// identifiers ("alClient", "[fsBold]"), integers with identifiers as those ("clRed") or numbers.
// A missing property, a read-only one, or a value it refuses raises EPropertyError.

#include <cstdint>
#include <string>
#include <string_view>

#include "ClassInfo.h"
#include "EnumInfo.h"
#include "PropInfo.h"
#include "TMethod.h"
#include "Variant.h"

class TObject;

// The object that holds the last property of a path, and that property.
struct PropTarget {
  TObject* Object = nullptr;
  const PropInfo* Prop = nullptr;
};
PropTarget ResolvePropPath(const TObject& object, std::string_view path);

bool IsPublishedProp(const TObject& object, std::string_view path);
const PropInfo* GetPropInfo(const TObject& object, std::string_view path);  // nullptr when missing
TTypeKind PropType(const TObject& object, std::string_view path);

// Values: integers as integers, Booleans as Booleans, other enumerations and sets as identifiers,
// characters and strings as text, floats as doubles, variants as they are.
Variant GetPropValue(const TObject& object, std::string_view path);
// Accepts identifiers or numbers for ordinal properties, text for strings, any convertible value.
void SetPropValue(TObject& object, std::string_view path, const Variant& value);
// Text forms as form descriptions write them: identifiers where there are some, numbers,
// the text of strings, the name of a referenced component.
std::string GetPropText(const TObject& object, std::string_view path);
void SetPropText(TObject& object, std::string_view path, std::string_view text);

int64_t GetOrdProp(const TObject& object, std::string_view path);
void SetOrdProp(TObject& object, std::string_view path, int64_t value);
std::string GetStrProp(const TObject& object, std::string_view path);
void SetStrProp(TObject& object, std::string_view path, const std::string& value);
double GetFloatProp(const TObject& object, std::string_view path);
void SetFloatProp(TObject& object, std::string_view path, double value);

TObject* GetObjectProp(const TObject& object, std::string_view path);
void SetObjectProp(TObject& object, std::string_view path, TObject* value);

TMethod GetMethodProp(const TObject& object, std::string_view path);
void SetMethodProp(TObject& object, std::string_view path, const TMethod& value);
// The published method `name` of `instance` as a method value; nil when the class has none.
TMethod MethodByName(TObject& instance, std::string_view name);

std::string GetEnumName(const EnumInfo& info, int64_t value);
int64_t GetEnumValue(const EnumInfo& info, std::string_view name);  // -1 when unknown

// Copies every readable and writable value, object (by Assign for owned sub-objects) and method
// property from one object to another of the same class (or a class derived from it); other
// destinations raise EPropertyError.
void CopyPublishedProperties(const TObject& source, TObject& dest);

// One UTF-8 character <-> its code point (the char properties and key presses use code points);
// what is no character becomes U+FFFD.
std::string CharToUtf8(char32_t c);
char32_t Utf8ToChar(std::string_view text);  // the first character; 0 for an empty text
