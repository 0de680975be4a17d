/*
 * Converts values between the C interface's variants and the C++ Variant, and lets objects cross
 * the boundary in both directions. Arrays of one or two dimensions are copied element by element,
 * with the first index running fastest. DispatchStub serves a C++ object to C callers through a
 * fixed call table, and KwDispatchProxy serves a C object to C++ callers. Both directions convert
 * every argument's new value before writing any of them back. FromKwDispatch and ToKwDispatch
 * unwrap each other's wrappers instead of stacking them.
 */
#include "AbiBridge.h"

#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "AbiVariant.h"
#include "CodePage.h"

namespace {

// These are the only array and reference forms handled: arrays of variants, and references to a
// variant.
constexpr uint16_t kArrayTag = KW_VT_ARRAY | KW_VT_VARIANT;
constexpr uint16_t kRefTag = KW_VT_BYREF | KW_VT_VARIANT;

struct ArrayDestroyer {
  void operator()(KwArray* array) const { KwArrayDestroy(array); }
};
using ArrayOwner = std::unique_ptr<KwArray, ArrayDestroyer>;

// ---- arrays ----

Variant FromKwArray(const KwArray* array) {
  if (!array) throw EVariantError("Variant array is missing");
  // Elements are read as KwVariant, so an array with any other element size is refused.
  if (array->elementSize != sizeof(KwVariant)) throw EVariantError("Variant array elements are not variants");
  const KwArrayBound* b = array->bounds;
  // Bounds are checked before use. A negative count is rejected, and so is a high bound past
  // INT32_MAX, e.g. low 2147483640 with count 10 gives 2147483649. Because of this check, high()
  // below stays in range.
  for (uint16_t d = 0; d < array->dimCount && d < KW_ARRAY_MAX_DIMS; ++d)
    if (b[d].count < 0 || static_cast<int64_t>(b[d].low) + b[d].count - 1 > INT32_MAX)
      throw EVariantError("Invalid array bounds");
  // The sum is done in 64 bits and then narrowed. A count of 0 gives high = low - 1, e.g. low 1
  // gives high 0, which is an empty array.
  auto high = [](const KwArrayBound& bound) { return static_cast<int32_t>(int64_t{bound.low} + bound.count - 1); };
  if (array->dimCount == 1) {
    Variant result = Variant::Array(b[0].low, high(b[0]));
    for (int32_t i = 0; i < b[0].count; ++i) result.At(b[0].low + i) = FromKwVariant(array->data[i]);
    return result;
  }
  if (array->dimCount == 2) {
    Variant result = Variant::Array2(b[0].low, high(b[0]), b[1].low, high(b[1]));
    // Element (i, j) sits at i + j * count0 in the flat data, e.g. with 3 rows, element (1, 2) is
    // at 7.
    for (int32_t j = 0; j < b[1].count; ++j)
      for (int32_t i = 0; i < b[0].count; ++i)
        result.At(b[0].low + i, b[1].low + j) = FromKwVariant(array->data[i + j * b[0].count]);
    return result;
  }
  throw EVariantError("Variant array has " + std::to_string(array->dimCount) + " dimensions");
}

KwArray* ToKwArray(const Variant& source) {
  int dims = source.DimCount();
  KwArrayBound bounds[KW_ARRAY_MAX_DIMS] = {};
  for (int d = 0; d < dims; ++d) {
    bounds[d].low = source.LowBound(d + 1);
    // Variant dimensions are numbered from 1, e.g. LowBound 0 and HighBound 4 give a count of 5.
    bounds[d].count = source.HighBound(d + 1) - source.LowBound(d + 1) + 1;
  }
  ArrayOwner array(KwArrayCreate(static_cast<uint16_t>(dims), bounds));
  if (!array) throw std::bad_alloc();
  if (dims == 1) {
    for (int i = 0; i < bounds[0].count; ++i) ToKwVariant(source.At(bounds[0].low + i), array->data[i]);
  } else {
    for (int j = 0; j < bounds[1].count; ++j)
      for (int i = 0; i < bounds[0].count; ++i)
        ToKwVariant(source.At(bounds[0].low + i, bounds[1].low + j), array->data[i + j * bounds[0].count]);
  }
  // Ownership passes to the caller only once every element is converted; a throw earlier destroys
  // the array.
  return array.release();
}

// ---- C++ objects served to C ----

// A C object whose calls go to a C++ object. The C interface sees the KwDispatch base.
struct DispatchStub : KwDispatch {
  // Starts at 1, which is the reference ToKwDispatch hands out.
  std::atomic<uint32_t> Refs{1};
  // Keeps the C++ object alive for as long as C holds the stub.
  DispatchPtr Target;
};

DispatchStub* StubOf(KwDispatch* self) { return static_cast<DispatchStub*>(self); }

uint32_t StubAddRef(KwDispatch* self) noexcept { return ++StubOf(self)->Refs; }

// The last release deletes the stub, which also drops its hold on the C++ target.
uint32_t StubRelease(KwDispatch* self) noexcept {
  uint32_t refs = --StubOf(self)->Refs;
  if (refs == 0) delete StubOf(self);
  return refs;
}

// Any other code raises, and StubInvoke turns that into error text for the caller.
InvokeKind KindOf(int32_t kind) {
  switch (kind) {
    case KW_INVOKE_METHOD: return InvokeKind::Method;
    case KW_INVOKE_PROPERTYGET: return InvokeKind::PropertyGet;
    case KW_INVOKE_PROPERTYPUT: return InvokeKind::PropertyPut;
    default: throw EOleException("Invalid kind of call: " + std::to_string(kind));
  }
}

int32_t KindCode(InvokeKind kind) {
  switch (kind) {
    case InvokeKind::Method: return KW_INVOKE_METHOD;
    case InvokeKind::PropertyGet: return KW_INVOKE_PROPERTYGET;
    case InvokeKind::PropertyPut: return KW_INVOKE_PROPERTYPUT;
  }
  return KW_INVOKE_METHOD;
}

// Overwrites the caller's pointer with a new wide string; a null errorText means the caller wants
// no text.
void StoreError(KwWideString* errorText, const char* message) noexcept {
  if (!errorText) return;
  *errorText = KwWideStringFromUtf8(message, static_cast<uint32_t>(std::char_traits<char>::length(message)));
}

// The variant an argument's new value goes to: the target of a reference, or the argument itself.
KwVariant& ArgumentSlot(KwVariant& arg) { return arg.vt == kRefTag && arg.ref ? *arg.ref : arg; }

// The C entry point for every call on a stub. It copies the arguments into C++ values and calls
// the target. It then writes back every argument, because the target may have changed any of them,
// and stores the result. Returns 0 on success, or -1 after any exception with its message stored.
int32_t StubInvoke(KwDispatch* self, const char* name, int32_t kind, KwVariant* args, int32_t argCount,
                   KwVariant* result, KwWideString* errorText) noexcept {
  try {
    if (!name) throw EOleException("No member name given");
    if (argCount < 0 || (argCount > 0 && !args)) throw EOleException("Invalid argument list");
    InvokeKind invokeKind = KindOf(kind);
    std::vector<Variant> values;
    values.reserve(static_cast<size_t>(argCount));
    for (int32_t i = 0; i < argCount; ++i) values.push_back(FromKwVariant(args[i]));
    // The target gets the values as a span and may assign to them; that is how changed arguments
    // come back.
    Variant answer = StubOf(self)->Target->Invoke(name, invokeKind, values);
    // Everything is converted before the caller's variants are touched, so a failure leaves them as they were.
    std::vector<AbiVariant> changed;
    changed.reserve(values.size());
    for (const Variant& value : values) changed.emplace_back(value);
    AbiVariant out(answer);
    for (int32_t i = 0; i < argCount; ++i) {
      KwVariant& slot = ArgumentSlot(args[i]);
      // The old value is cleared before it is overwritten. For a by-reference argument, the
      // referenced variant is replaced, not the reference.
      KwVariantClear(&slot);
      slot = changed[static_cast<size_t>(i)].Release();
    }
    // A null result pointer means the answer is not wanted; it is freed when out goes out of
    // scope.
    if (result) {
      KwVariantClear(result);
      *result = out.Release();
    }
    return 0;
  } catch (const std::exception& e) {
    StoreError(errorText, e.what());
  } catch (...) {
    StoreError(errorText, "Unknown error in automation call");
  }
  return -1;
}

const KwDispatchVtbl kStubVtbl = {StubAddRef, StubRelease, StubInvoke};

// ---- C objects used from C++ ----

struct DispatchReleaser {
  void operator()(KwDispatch* object) const { KwDispatchRelease(object); }
};

// The arguments of a call into C. Each value is a C copy; an argument that is a reference on the
// C++ side is passed as a reference to its copy, so that a callee writing through references and
// one replacing its arguments both work. All copies are cleared when the list goes.
class CallArguments {
 public:
  // Both vectors are sized here and never resized, so the references from FCall into FValues stay
  // valid.
  explicit CallArguments(std::span<Variant> args) : FValues(args.size()), FCall(args.size()) {
    // Every slot is initialised before any conversion, so Clear can run on a partly built list.
    for (KwVariant& value : FValues) KwVariantInit(&value);
    for (KwVariant& value : FCall) KwVariantInit(&value);
    try {
      for (size_t i = 0; i < args.size(); ++i) {
        // The callee gets a reference to FValues[i], so an out-parameter it writes lands there.
        if (args[i].IsByRef()) {
          ToKwVariant(args[i], FValues[i]);
          FCall[i].vt = kRefTag;
          FCall[i].ref = &FValues[i];
        } else {
          ToKwVariant(args[i], FCall[i]);
        }
      }
    } catch (...) {
      // A throwing constructor runs no destructor, so the copies made so far are cleared here.
      Clear();
      throw;
    }
  }
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;
  ~CallArguments() { Clear(); }
  KwVariant* Data() { return FCall.data(); }
  int32_t Count() const { return static_cast<int32_t>(FCall.size()); }
  // The argument's value after the call, wherever the callee put it.
  const KwVariant& Result(size_t index) { return ArgumentSlot(FCall[index]); }

 private:
  void Clear() {
    for (KwVariant& value : FValues) KwVariantClear(&value);
    for (KwVariant& value : FCall) KwVariantClear(&value);
  }

  std::vector<KwVariant> FValues;  // what references point at
  std::vector<KwVariant> FCall;    // what the callee receives
};

// A C++ object whose calls go to a C object.
class KwDispatchProxy : public Dispatch {
 public:
  // Takes its own reference on the C object, which FObject releases when the proxy is destroyed.
  explicit KwDispatchProxy(KwDispatch* object) : FObject(Referenced(object)) {}

  KwDispatch* Object() const { return FObject.get(); }

  Variant Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) override {
    CallArguments call(args);
    AbiVariant result;
    KwWideString error = nullptr;
    std::string member(name);
    int32_t status = FObject->vtbl->Invoke(FObject.get(), member.c_str(), KindCode(kind), call.Data(), call.Count(),
                                           result.Get(), &error);
    // On failure the caller's arguments are left unchanged. The C object's message is raised, or a
    // generic one naming the member if it gave none.
    if (status != 0) throw EOleException(ErrorText(error, member));
    // Everything is converted before the caller's arguments change, so a failure leaves them as they were.
    std::vector<Variant> changed;
    changed.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) changed.push_back(FromKwVariant(call.Result(i)));
    Variant answer = result.ToVariant();
    // Deref reaches the target of a by-reference argument, so the new value arrives in the
    // caller's variable.
    for (size_t i = 0; i < args.size(); ++i) args[i].Deref() = std::move(changed[i]);
    return answer;
  }

 private:
  static KwDispatch* Referenced(KwDispatch* object) {
    // An object without a call table is refused before any reference is taken on it.
    if (!object->vtbl || !object->vtbl->Invoke) throw EOleException("Automation object has no call table");
    KwDispatchAddRef(object);
    return object;
  }

  static std::string ErrorText(KwWideString error, const std::string& member) {
    // Takes over and frees the error string the callee left. A missing or unconvertible text gives
    // a generic message naming the member.
    char* utf8 = error ? KwWideStringToUtf8(error) : nullptr;
    KwWideStringFree(error);
    if (!utf8) return "Automation call failed: " + member;
    std::string text(utf8, KwAnsiStringLength(utf8));
    KwAnsiStringFree(utf8);
    return text;
  }

  std::unique_ptr<KwDispatch, DispatchReleaser> FObject;
};

}  // namespace

Variant FromKwVariant(const KwVariant& source) {
  switch (source.vt) {
    case KW_VT_EMPTY: return {};
    case KW_VT_NULL: return Variant::Null();
    case KW_VT_SMALLINT: return Variant(source.i16);
    case KW_VT_INTEGER: return Variant(source.i32);
    case KW_VT_INT64: return Variant(source.i64);
    case KW_VT_DOUBLE: return Variant(source.f64);
    case KW_VT_DATE: return Variant::Date(source.date);
    case KW_VT_BOOLEAN: return Variant(source.boolean != 0);
    case KW_VT_OLESTR: return Variant(FromKwWideString(source.wide));
    case KW_VT_STRING:
      return Variant::Ansi(std::string(source.ansi.bytes ? source.ansi.bytes : "", KwAnsiStringLength(source.ansi.bytes)),
                           source.ansi.codePage);
    case KW_VT_DISPATCH: return Variant(FromKwDispatch(source.dispatch));
    case kArrayTag: return FromKwArray(source.array);
    case kRefTag:
      // Only one level of reference is followed; a null reference, or a reference to a reference,
      // is refused.
      if (!source.ref || source.ref->vt == kRefTag) throw EVariantError("Invalid variant reference");
      return FromKwVariant(*source.ref);
    default: throw EVariantError("Unsupported variant type " + std::to_string(source.vt));
  }
}

// The value is built in a temporary holder and moved into dest only when it is complete. A throw,
// e.g. for an unsupported type, frees the partial copy and leaves dest untouched.
void ToKwVariant(const Variant& source, KwVariant& dest) {
  const Variant& value = source.Deref();
  AbiVariant copy;
  KwVariant& c = *copy.Get();
  switch (value.VType()) {
    case varEmpty: break;
    case varNull: c.vt = KW_VT_NULL; break;
    case varSmallint: c.vt = KW_VT_SMALLINT, c.i16 = static_cast<int16_t>(value.ToInt()); break;
    case varInteger: c.vt = KW_VT_INTEGER, c.i32 = value.ToInt(); break;
    case varInt64: c.vt = KW_VT_INT64, c.i64 = value.ToInt64(); break;
    case varDouble: c.vt = KW_VT_DOUBLE, c.f64 = value.ToDouble(); break;
    case varDate: c.vt = KW_VT_DATE, c.date = value.ToDate(); break;
    case varBoolean: c.vt = KW_VT_BOOLEAN, c.boolean = value.ToBool() ? KW_TRUE : KW_FALSE; break;
    case varOleStr: c.vt = KW_VT_OLESTR, c.wide = ToKwWideString(value.ToString()); break;
    case varString: {
      const AnsiText& text = value.AsAnsi();
      c.ansi.bytes = KwAnsiStringAlloc(text.Bytes.data(), static_cast<uint32_t>(text.Bytes.size()));
      if (!c.ansi.bytes) throw std::bad_alloc();
      c.vt = KW_VT_STRING, c.ansi.codePage = text.CodePage;
      break;
    }
    case varDispatch: c.vt = KW_VT_DISPATCH, c.dispatch = ToKwDispatch(value.ToDispatch()); break;
    // Only arrays of variants are converted; other element types fall through to the error.
    case varArray | varVariant: c.vt = kArrayTag, c.array = ToKwArray(value); break;
    default: throw EVariantError("Unsupported variant type " + value.TypeName());
  }
  KwVariantClear(&dest);
  dest = copy.Release();
}

std::string FromKwWideString(const KwWideChar* text) {
  if (!text) return {};
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), KwWideStringLength(text)));
}

KwWideString ToKwWideString(std::string_view utf8) {
  std::u16string wide = Utf8ToUtf16(utf8);
  // The allocation size is 32-bit, so a text whose byte size would not fit is refused rather than
  // cut short.
  if (wide.size() > UINT32_MAX / sizeof(KwWideChar)) throw std::bad_alloc();
  KwWideString text =
      KwWideStringAlloc(reinterpret_cast<const KwWideChar*>(wide.data()), static_cast<uint32_t>(wide.size()));
  if (!text) throw std::bad_alloc();
  return text;
}

DispatchPtr FromKwDispatch(KwDispatch* object) {
  if (!object) return nullptr;
  // A stub made by ToKwDispatch is unwrapped rather than wrapped in a proxy, so an object sent to
  // C and back returns as the same shared pointer.
  if (object->vtbl == &kStubVtbl) return StubOf(object)->Target;
  return std::make_shared<KwDispatchProxy>(object);
}

KwDispatch* ToKwDispatch(const DispatchPtr& object) {
  if (!object) return nullptr;
  // A proxy is unwrapped to its C object, with one new reference for the caller.
  if (auto* proxy = dynamic_cast<KwDispatchProxy*>(object.get())) {
    KwDispatchAddRef(proxy->Object());
    return proxy->Object();
  }
  // Any other object gets a new stub, whose starting count of 1 is the caller's reference.
  auto* stub = new DispatchStub;
  stub->vtbl = &kStubVtbl;
  stub->Target = object;
  return stub;
}
