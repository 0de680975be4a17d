#pragma once
// The automation variant: the one value type exchanged with hosts, services and servers.
//
// Texts are UTF-8 inside the program. The variant keeps two string kinds apart, as automation
// does: a Unicode string (already decoded text) and an 8-bit string (bytes tagged with the code
// page they are in). Arrays have one or two dimensions with explicit bounds; copying a variant
// copies its array (deep copy), so an array handed over is never shared.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class Dispatch;
using DispatchPtr = std::shared_ptr<Dispatch>;

// Type tags, numerically those of automation variants. varString is the 8-bit string kind.
enum VarType : uint16_t {
  varEmpty = 0,
  varNull = 1,
  varSmallint = 2,
  varInteger = 3,
  varDouble = 5,
  varDate = 7,
  varOleStr = 8,
  varDispatch = 9,
  varBoolean = 11,
  varVariant = 12,
  varInt64 = 20,
  varString = 0x0100,
  varTypeMask = 0x0FFF,
  varArray = 0x2000,
  varByRef = 0x4000,
};

// A conversion or access that the value does not allow.
class EVariantError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ArrayBound {
  int Low = 0;
  int High = -1;
  int Count() const { return High - Low + 1; }
};

// An 8-bit string: raw bytes in a code page (936, 950, 437, ...).
struct AnsiText {
  std::string Bytes;
  int CodePage = 0;
  bool operator==(const AnsiText&) const = default;
};

class VarArray;

class Variant {
 public:
  Variant() = default;
  Variant(bool value) : FValue(value) {}
  Variant(int16_t value) : FValue(value) {}
  Variant(int32_t value) : FValue(value) {}
  Variant(int64_t value) : FValue(value) {}
  Variant(double value) : FValue(value) {}
  Variant(const char* text) : FValue(std::string(text ? text : "")) {}  // a null pointer is an empty text
  Variant(std::string text) : FValue(std::move(text)) {}
  Variant(std::string_view text) : FValue(std::string(text)) {}
  Variant(AnsiText text) : FValue(std::move(text)) {}
  Variant(DispatchPtr object);

  static Variant Null();
  static Variant Date(double days);
  static Variant Ansi(std::string bytes, int codePage);
  // A one-dimensional array [low..high] of empty elements.
  static Variant Array(int low, int high);
  // A two-dimensional array [low1..high1, low2..high2] of empty elements.
  static Variant Array2(int low1, int high1, int low2, int high2);
  // A zero-based one-dimensional array of the given elements.
  static Variant ArrayOf(std::vector<Variant> items);
  // A reference to another variant (an argument the callee may change). The target must outlive it.
  static Variant ByRef(Variant& target);

  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;
  ~Variant();

  // The type tag as automation reports it: arrays are varArray | varVariant, references carry varByRef.
  uint16_t VType() const;
  bool IsEmpty() const;
  bool IsNull() const;
  bool IsBlank() const { return IsEmpty() || IsNull(); }
  bool IsArray() const;
  bool IsByRef() const;
  bool IsUnicodeString() const;
  bool IsAnsiString() const;
  bool IsString() const { return IsUnicodeString() || IsAnsiString(); }
  bool IsNumeric() const;
  bool IsDispatch() const;

  // The value a reference points to (the value itself when it is no reference).
  const Variant& Deref() const;
  Variant& Deref();

  // Arrays. Dimensions are numbered from 1, as automation numbers them.
  int DimCount() const;
  int LowBound(int dim = 1) const;
  int HighBound(int dim = 1) const;
  const Variant& At(int index) const;
  Variant& At(int index);
  const Variant& At(int index1, int index2) const;
  Variant& At(int index1, int index2);
  const Variant& operator[](int index) const { return At(index); }
  Variant& operator[](int index) { return At(index); }
  void Put(int index, Variant value) { At(index) = std::move(value); }
  void Put(int index1, int index2, Variant value) { At(index1, index2) = std::move(value); }
  // Changes the upper bound of the last dimension, keeping the elements that remain.
  void Redim(int newHigh);

  // Conversions with the classic rules; an unconvertible value raises EVariantError.
  std::string ToString() const;  // UTF-8; 8-bit strings are decoded from their code page
  int32_t ToInt() const;
  int64_t ToInt64() const;
  double ToDouble() const;
  bool ToBool() const;
  double ToDate() const;
  DispatchPtr ToDispatch() const;
  const AnsiText& AsAnsi() const;  // the 8-bit form of an 8-bit string
  const std::string& AsText() const;  // the text of a Unicode string, without a copy

  // The type's name as conversion errors show it ("Integer", "String", ...).
  std::string TypeName() const;

  // Same type and same value, arrays compared element by element.
  bool operator==(const Variant& other) const;

 private:
  struct NullValue {
    bool operator==(const NullValue&) const = default;
  };
  struct DateValue {
    double Days;
    bool operator==(const DateValue&) const = default;
  };
  // Owns an array; copying the box copies the array.
  class ArrayBox {
   public:
    explicit ArrayBox(std::unique_ptr<VarArray> array);
    ArrayBox(const ArrayBox& other);
    ArrayBox(ArrayBox&&) noexcept = default;
    ArrayBox& operator=(const ArrayBox& other);
    ArrayBox& operator=(ArrayBox&&) noexcept = default;
    ~ArrayBox();
    VarArray& Get() const { return *FArray; }
    bool operator==(const ArrayBox& other) const;

   private:
    std::unique_ptr<VarArray> FArray;
  };
  struct RefValue {
    Variant* Target;
    bool operator==(const RefValue&) const = default;
  };

  using Storage = std::variant<std::monostate, NullValue, int16_t, int32_t, int64_t, double, DateValue,
                               bool, std::string, AnsiText, DispatchPtr, ArrayBox, RefValue>;
  explicit Variant(Storage value);

  const VarArray& Array() const;
  VarArray& Array();
  [[noreturn]] void CastError(const char* target) const;

  Storage FValue;
};

// Elements of a variant array, stored with the first index varying fastest, so that growing the
// last dimension keeps every element in place.
class VarArray {
 public:
  explicit VarArray(std::vector<ArrayBound> bounds);
  const std::vector<ArrayBound>& Bounds() const { return FBounds; }
  const std::vector<Variant>& Items() const { return FItems; }
  std::vector<Variant>& Items() { return FItems; }
  Variant& At(int index);
  Variant& At(int index1, int index2);
  void Redim(int newHigh);

 private:
  size_t Offset(int dim, int index) const;
  std::vector<ArrayBound> FBounds;
  std::vector<Variant> FItems;
};

// The classic helpers, kept under their usual names.
inline bool VarIsEmpty(const Variant& v) { return v.Deref().IsEmpty(); }
inline bool VarIsNull(const Variant& v) { return v.Deref().IsNull(); }
inline bool VarIsArray(const Variant& v) { return v.Deref().IsArray(); }
inline int VarArrayDimCount(const Variant& v) { return v.Deref().DimCount(); }
inline int VarArrayLowBound(const Variant& v, int dim) { return v.Deref().LowBound(dim); }
inline int VarArrayHighBound(const Variant& v, int dim) { return v.Deref().HighBound(dim); }
// Text of a value, where null gives an empty text instead of an error.
std::string VarToStr(const Variant& v);
