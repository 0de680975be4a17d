/*
 * Implements Variant, a tagged value in a std::variant Storage whose alternative index drives the
 * type tag, the type name and every conversion switch. A ByRef variant holds a pointer to another
 * variant, and the type tests, conversions and array access, apart from VType and IsByRef, act on
 * Deref(). Arrays sit in an ArrayBox that owns a VarArray and deep-copies it, so copying a variant
 * copies its elements. Strings are parsed as integer, float or boolean in turn, floats round half
 * to even, and failures raise EVariantError.
 */
#include "Variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "CodePage.h"
#include "DateTime.h"
#include "FloatText.h"
#include "Dispatch.h"
#include "Text.h"

namespace {

bool ParseBool(std::string_view text, bool& result) {
  std::string t = Trim(text);
  // Only the words true and false in any ASCII case, after trimming; numbers are left to the
  // number parsers.
  if (SameText(t, "true")) return result = true, true;
  if (SameText(t, "false")) return result = false, true;
  return false;
}

// Reads "yyyy-mm-dd" or "yyyy/mm/dd", optionally followed by "hh:nn[:ss[.zzz]]", or a time alone.
bool ParseDateTime(std::string_view text, double& result) {
  std::string t = Trim(text);
  DateTimeParts p;
  int consumed = 0;
  double date = 0;
  double time = 0;
  char sep1 = 0, sep2 = 0;
  const char* rest = t.c_str();
  // The date needs four, two and two digits joined by the same separator twice; %n records how
  // many characters it used.
  if (std::sscanf(rest, "%4d%c%2d%c%2d%n", &p.Year, &sep1, &p.Month, &sep2, &p.Day, &consumed) == 5 &&
      sep1 == sep2 && (sep1 == '-' || sep1 == '/')) {
    if (!TryEncodeDate(p.Year, p.Month, p.Day, date)) return false;
    // Blanks and 'T' between the date and the time are skipped, so both a space and the ISO 'T'
    // form are read.
    rest += consumed;
    while (*rest == ' ' || *rest == 'T') ++rest;
  }
  // With no time part the date alone is the result; a text where nothing at all was read fails.
  if (*rest) {
    consumed = 0;
    // Each %n records the end of the last field read, so consumed ends after hh:nn, :ss or .zzz,
    // whichever came last; %n does not add to fields.
    int fields = std::sscanf(rest, "%2d:%2d%n:%2d%n.%3d%n", &p.Hour, &p.Minute, &consumed, &p.Second, &consumed,
                             &p.MilliSecond, &consumed);
    // Hours and minutes are required, and nothing may follow the time.
    if (fields < 2 || rest[consumed] != '\0') return false;
    if (!TryEncodeTime(p.Hour, p.Minute, p.Second, p.MilliSecond, time)) return false;
  } else if (rest == t.c_str()) {
    return false;
  }
  // Same rule as EncodeDateTime: the time is subtracted from a negative date.
  result = date >= 0 ? date + time : date - time;
  return true;
}

std::string DateToText(double value) {
  DateTimeParts p = DecodeDateTime(value);
  char date[16], time[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.Year, p.Month, p.Day);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", p.Hour, p.Minute, p.Second);
  // Milliseconds are not written and do not count as a time part.
  bool hasTime = p.Hour || p.Minute || p.Second;
  // On day zero a value with a time shows the time alone; day zero at midnight still shows the
  // date.
  if (std::trunc(value) == 0 && hasTime) return time;
  return hasTime ? std::string(date) + " " + time : std::string(date);
}

int64_t RoundToInt64(double value, const Variant& source) {
  double rounded = std::nearbyint(value);  // banker's rounding, as the classic conversion does
  // The negated test also rejects NaN, since every comparison with NaN is false; 2^63 itself lies
  // outside the range.
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
    throw EVariantError("Overflow while converting variant of type (" + source.TypeName() + ") into type (Int64)");
  return static_cast<int64_t>(rounded);
}

}  // namespace

// ---- construction ----

Variant::Variant(DispatchPtr object) : FValue(std::move(object)) {}
Variant::Variant(Storage value) : FValue(std::move(value)) {}
Variant::Variant(const Variant& other) = default;
// A moved-from variant is left empty: a moved-from array box holds no array and must not be used.
Variant::Variant(Variant&& other) noexcept : FValue(std::move(other.FValue)) { other.FValue.emplace<std::monostate>(); }
// Both assignments take the source out before the old value goes, since the source may be an
// element of the array this variant holds (v = v.At(0)).
Variant& Variant::operator=(const Variant& other) {
  if (this != &other) {
    Storage copy = other.FValue;
    FValue = std::move(copy);
  }
  return *this;
}
Variant& Variant::operator=(Variant&& other) noexcept {
  if (this != &other) {
    Storage taken = std::move(other.FValue);
    // The source is left Empty, as after move construction.
    other.FValue.emplace<std::monostate>();
    FValue = std::move(taken);
  }
  return *this;
}
Variant::~Variant() = default;

Variant Variant::Null() { return Variant(Storage(NullValue{})); }
Variant Variant::Date(double days) { return Variant(Storage(DateValue{days})); }
Variant Variant::Ansi(std::string bytes, int codePage) { return Variant(AnsiText{std::move(bytes), codePage}); }

namespace {
// An array dimension from low to high: at most 2^31 - 1 elements, none when high = low - 1.
bool ValidBounds(int64_t low, int64_t high) { return high >= low - 1 && high - low + 1 <= INT32_MAX; }
}  // namespace

// Bounds are checked before allocating; Array(0, -1) makes an empty array.
Variant Variant::Array(int low, int high) {
  if (!ValidBounds(low, high)) throw EVariantError("Invalid array bounds");
  return Variant(Storage(ArrayBox(std::make_unique<VarArray>(std::vector<ArrayBound>{{low, high}}))));
}

Variant Variant::Array2(int low1, int high1, int low2, int high2) {
  if (!ValidBounds(low1, high1) || !ValidBounds(low2, high2)) throw EVariantError("Invalid array bounds");
  return Variant(
      Storage(ArrayBox(std::make_unique<VarArray>(std::vector<ArrayBound>{{low1, high1}, {low2, high2}}))));
}

Variant Variant::ArrayOf(std::vector<Variant> items) {
  // An empty vector gives bounds 0..-1; the items then replace the default Empty elements one for
  // one.
  Variant result = Array(0, static_cast<int>(items.size()) - 1);
  result.Array().Items() = std::move(items);
  return result;
}

// Stores the target's own target when the target is by-reference, so one Deref always reaches a
// value; the pointer does not own the target, which must stay alive while the reference is used.
Variant Variant::ByRef(Variant& target) { return Variant(Storage(RefValue{&target.Deref()})); }

Variant::ArrayBox::ArrayBox(std::unique_ptr<VarArray> array) : FArray(std::move(array)) {}
// Copies the whole VarArray, bounds and elements, so two boxes never share elements.
Variant::ArrayBox::ArrayBox(const ArrayBox& other) : FArray(std::make_unique<VarArray>(*other.FArray)) {}
Variant::ArrayBox& Variant::ArrayBox::operator=(const ArrayBox& other) {
  if (this != &other) FArray = std::make_unique<VarArray>(*other.FArray);
  return *this;
}
Variant::ArrayBox::~ArrayBox() = default;
bool Variant::ArrayBox::operator==(const ArrayBox& other) const {
  const auto& a = FArray->Bounds();
  const auto& b = other.FArray->Bounds();
  auto sameBound = [](const ArrayBound& x, const ArrayBound& y) { return x.Low == y.Low && x.High == y.High; };
  // Equal only when every bound and every element match pairwise; elements compare as variants.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameBound) && FArray->Items() == other.FArray->Items();
}

// ---- type tests ----

uint16_t Variant::VType() const {
  static constexpr uint16_t tags[] = {varEmpty,   varNull,    varSmallint, varInteger, varInt64,
                                      varDouble,  varDate,    varBoolean,  varOleStr,  varString,
                                      varDispatch, varArray | varVariant, varByRef | varVariant};
  // The table follows the order of Storage's alternatives, and the index is this variant's own, so
  // a by-reference variant reports the by-reference tag.
  return tags[FValue.index()];
}

const Variant& Variant::Deref() const {
  // One level is followed; ByRef stores the already dereferenced target.
  if (auto* ref = std::get_if<RefValue>(&FValue)) return *ref->Target;
  return *this;
}
Variant& Variant::Deref() {
  if (auto* ref = std::get_if<RefValue>(&FValue)) return *ref->Target;
  return *this;
}

bool Variant::IsEmpty() const { return std::holds_alternative<std::monostate>(Deref().FValue); }
bool Variant::IsNull() const { return std::holds_alternative<NullValue>(Deref().FValue); }
bool Variant::IsArray() const { return std::holds_alternative<ArrayBox>(Deref().FValue); }
bool Variant::IsByRef() const { return std::holds_alternative<RefValue>(FValue); }
bool Variant::IsUnicodeString() const { return std::holds_alternative<std::string>(Deref().FValue); }
bool Variant::IsAnsiString() const { return std::holds_alternative<AnsiText>(Deref().FValue); }
bool Variant::IsDispatch() const { return std::holds_alternative<DispatchPtr>(Deref().FValue); }
bool Variant::IsNumeric() const {
  const Storage& v = Deref().FValue;
  return std::holds_alternative<int16_t>(v) || std::holds_alternative<int32_t>(v) ||
         std::holds_alternative<int64_t>(v) || std::holds_alternative<double>(v) || std::holds_alternative<bool>(v);
}

std::string Variant::TypeName() const {
  static const char* names[] = {"Empty",  "Null",   "Smallint", "Integer",  "Int64",         "Double", "Date",
                                "Boolean", "OleStr", "String",   "Dispatch", "Array Variant", "ByRef"};
  // Uses the dereferenced value, so a by-reference variant is named by its target's type.
  return names[Deref().FValue.index()];
}

void Variant::CastError(const char* target) const {
  throw EVariantError("Could not convert variant of type (" + TypeName() + ") into type (" + target + ")");
}

// ---- arrays ----

const VarArray& Variant::Array() const {
  auto* box = std::get_if<ArrayBox>(&Deref().FValue);
  if (!box) throw EVariantError("Variant is not an array");
  return box->Get();
}
VarArray& Variant::Array() {
  auto* box = std::get_if<ArrayBox>(&Deref().FValue);
  if (!box) throw EVariantError("Variant is not an array");
  return box->Get();
}

// Zero for anything that is not an array, rather than raising.
int Variant::DimCount() const { return IsArray() ? static_cast<int>(Array().Bounds().size()) : 0; }

int Variant::LowBound(int dim) const {
  const auto& bounds = Array().Bounds();
  // Dimensions are numbered from 1.
  if (dim < 1 || dim > static_cast<int>(bounds.size())) throw EVariantError("Variant array dimension out of range");
  return bounds[dim - 1].Low;
}

int Variant::HighBound(int dim) const {
  const auto& bounds = Array().Bounds();
  if (dim < 1 || dim > static_cast<int>(bounds.size())) throw EVariantError("Variant array dimension out of range");
  return bounds[dim - 1].High;
}

// The const overloads share VarArray's non-const At, which returns an element without changing the
// array.
const Variant& Variant::At(int index) const { return const_cast<VarArray&>(Array()).At(index); }
Variant& Variant::At(int index) { return Array().At(index); }
const Variant& Variant::At(int i, int j) const { return const_cast<VarArray&>(Array()).At(i, j); }
Variant& Variant::At(int i, int j) { return Array().At(i, j); }
void Variant::Redim(int newHigh) { Array().Redim(newHigh); }

VarArray::VarArray(std::vector<ArrayBound> bounds) : FBounds(std::move(bounds)) {
  size_t count = 1;
  for (const auto& b : FBounds) count *= static_cast<size_t>(b.Count());
  FItems.resize(count);
}

size_t VarArray::Offset(int dim, int index) const {
  const ArrayBound& b = FBounds[dim];
  if (index < b.Low || index > b.High)
    throw EVariantError("Variant array index " + std::to_string(index) + " out of bounds [" + std::to_string(b.Low) +
                        ".." + std::to_string(b.High) + "]");
  // Offsets are zero-based: with bounds 1..5, index 3 is offset 2.
  return static_cast<size_t>(index - b.Low);
}

Variant& VarArray::At(int index) {
  if (FBounds.size() != 1) throw EVariantError("Variant array has " + std::to_string(FBounds.size()) + " dimensions");
  return FItems[Offset(0, index)];
}

Variant& VarArray::At(int i, int j) {
  if (FBounds.size() != 2) throw EVariantError("Variant array has " + std::to_string(FBounds.size()) + " dimensions");
  // The first index varies fastest: in a 0..2 by 0..1 array, (1, 1) is at 1 + 1 * 3 = 4.
  return FItems[Offset(0, i) + Offset(1, j) * static_cast<size_t>(FBounds[0].Count())];
}

void VarArray::Redim(int newHigh) {
  ArrayBound& last = FBounds.back();
  if (!ValidBounds(last.Low, newHigh)) throw EVariantError("Invalid array bounds");
  // The stride is the product of the other dimensions; when the last dimension is empty the size
  // gives no stride, so it is recomputed from the bounds.
  size_t stride = FItems.size() / std::max(1, last.Count());
  if (last.Count() == 0) {
    stride = 1;
    for (size_t d = 0; d + 1 < FBounds.size(); ++d) stride *= static_cast<size_t>(FBounds[d].Count());
  }
  last.High = newHigh;
  // Only the last dimension changes, and since it varies slowest the kept elements stay in place;
  // growing appends Empty elements and shrinking drops the tail.
  FItems.resize(stride * static_cast<size_t>(last.Count()));
}

// ---- conversions ----

std::string Variant::ToString() const {
  const Storage& v = Deref().FValue;
  switch (v.index()) {
    // Empty becomes empty text, while Null, Dispatch and arrays raise.
    case 0: return {};
    case 2: return std::to_string(std::get<int16_t>(v));
    case 3: return std::to_string(std::get<int32_t>(v));
    case 4: return std::to_string(std::get<int64_t>(v));
    // Up to 15 significant digits in the general format: 0.1 gives "0.1" and 1E20 gives "1E20".
    case 5: return FloatToGeneralText(std::get<double>(v), 15);
    case 6: return DateToText(std::get<DateValue>(v).Days);
    case 7: return std::get<bool>(v) ? "True" : "False";
    case 8: return std::get<std::string>(v);
    case 9: {
      const AnsiText& a = std::get<AnsiText>(v);
      // ANSI bytes are decoded by their recorded code page.
      return DecodeCodePage(a.Bytes, a.CodePage);
    }
    default: CastError("String");
  }
}

int64_t Variant::ToInt64() const {
  const Storage& v = Deref().FValue;
  switch (v.index()) {
    case 0: return 0;
    case 2: return std::get<int16_t>(v);
    case 3: return std::get<int32_t>(v);
    case 4: return std::get<int64_t>(v);
    case 5: return RoundToInt64(std::get<double>(v), *this);
    case 6: return RoundToInt64(std::get<DateValue>(v).Days, *this);
    // True converts to -1, as in the classic Boolean conversion.
    case 7: return std::get<bool>(v) ? -1 : 0;
    case 8:
    case 9: {
      std::string text = ToString();
      int64_t i = 0;
      double d = 0;
      bool b = false;
      // Text is tried as an integer, then as a float rounded half to even, then as True or False:
      // "2.5" gives 2 and "true" gives -1.
      if (TryStrToInt64(text, i)) return i;
      if (TryStrToFloat(text, d)) return RoundToInt64(d, *this);
      if (ParseBool(text, b)) return b ? -1 : 0;
      CastError("Int64");
    }
    default: CastError("Int64");
  }
}

int32_t Variant::ToInt() const {
  // Goes through ToInt64, so text and floats follow its rules before the Integer range check.
  int64_t value = ToInt64();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    throw EVariantError("Overflow while converting variant of type (" + TypeName() + ") into type (Integer)");
  return static_cast<int32_t>(value);
}

double Variant::ToDouble() const {
  const Storage& v = Deref().FValue;
  switch (v.index()) {
    case 5: return std::get<double>(v);
    case 6: return std::get<DateValue>(v).Days;
    case 8:
    case 9: {
      std::string text = ToString();
      double d = 0;
      bool b = false;
      if (TryStrToFloat(text, d)) return d;
      if (ParseBool(text, b)) return b ? -1 : 0;
      CastError("Double");
    }
    default:
      // Null and indexes above 9 (Dispatch, arrays, references) raise; the rest go through
      // ToInt64, so Empty is 0 and True is -1.
      if (v.index() == 1 || v.index() > 9) CastError("Double");
      return static_cast<double>(ToInt64());
  }
}

bool Variant::ToBool() const {
  const Storage& v = Deref().FValue;
  switch (v.index()) {
    case 7: return std::get<bool>(v);
    case 8:
    case 9: {
      std::string text = ToString();
      bool b = false;
      double d = 0;
      if (ParseBool(text, b)) return b;
      // Numeric text is true when non-zero: "0.0" is false and "2" is true.
      if (TryStrToFloat(text, d)) return d != 0;
      CastError("Boolean");
    }
    default:
      if (v.index() == 1 || v.index() > 9) CastError("Boolean");
      // Empty and zero numbers are false.
      return ToDouble() != 0;
  }
}

double Variant::ToDate() const {
  const Storage& v = Deref().FValue;
  if (v.index() == 8 || v.index() == 9) {
    std::string text = ToString();
    double d = 0;
    // Date text is tried before a plain day number; "1.5" fails as a date and is read as noon of
    // day 1.
    if (ParseDateTime(text, d) || TryStrToFloat(text, d)) return d;
    CastError("Date");
  }
  if (v.index() == 1 || v.index() > 9) CastError("Date");
  return ToDouble();
}

DispatchPtr Variant::ToDispatch() const {
  if (auto* object = std::get_if<DispatchPtr>(&Deref().FValue)) return *object;
  // Empty gives a null pointer instead of raising.
  if (IsEmpty()) return nullptr;
  CastError("Dispatch");
}

const AnsiText& Variant::AsAnsi() const {
  if (auto* text = std::get_if<AnsiText>(&Deref().FValue)) return *text;
  CastError("String");
}

const std::string& Variant::AsText() const {
  if (auto* text = std::get_if<std::string>(&Deref().FValue)) return *text;
  CastError("String");
}

// Compares the dereferenced storage, where different alternatives are unequal, so Integer 1 and
// Int64 1 differ.
bool Variant::operator==(const Variant& other) const { return Deref().FValue == other.Deref().FValue; }

// Null becomes empty text instead of raising.
std::string VarToStr(const Variant& v) { return v.IsNull() ? std::string() : v.ToString(); }
