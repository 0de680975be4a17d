/*
 * Tests the bridge between the C++ Variant and DispatchPtr types and the C values KwVariant and
 * KwDispatch. AbiVariant turns a Variant into an owned KwVariant and back, while ToKwVariant and
 * FromKwVariant convert in place. ToKwDispatch wraps a C++ object for C callers and FromKwDispatch
 * wraps a C object as a proxy; each one unwraps the other's wrapper, so an object keeps its
 * identity. Orders is a C++ object served to C callers, CDoubler is a hand-written C object called
 * from C++, and CallC drives Invoke the way C code does and collects the error text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AbiBridge.h"
#include "AbiVariant.h"
#include "CodePage.h"
#include "DispatchObject.h"

namespace {

class Orders : public DispatchObject {
 public:
  Orders() {
    Method("Swap", [](std::span<Variant> args) {
      // Swapping the argument slots checks the write-back of by-reference arguments to a C caller.
      std::swap(Arg(args, 0), Arg(args, 1));
      return Variant("swapped");
    });
    // Three kinds of failure, each with its own expected text in CCallerGetsErrorsAsText: an
    // EOleException's message, a std::exception's what(), and a thrown non-exception, which gets a
    // generic text.
    Method("Missing", [](std::span<Variant>) -> Variant { throw EOleException("单据不存在"); });
    Method("Broken", [](std::span<Variant>) -> Variant { throw std::logic_error("broken"); });
    Method("Odd", [](std::span<Variant>) -> Variant { throw 42; });
    Property("Title", [this] { return Variant(FTitle); }, [this](const Variant& v) { FTitle = v.ToString(); });
  }

 private:
  std::string FTitle = "组合单";
};

// An object written the way a C host writes one: Twice(x) doubles x (in place, or through a
// reference) and sets a second argument to a text; Fail fails with or without a message.
struct CDoubler : KwDispatch {
  // Starts at 1 for the object on the stack; Release never frees, so a test can read the count
  // after a proxy lets go.
  uint32_t Refs = 1;
  std::string LastName;
  std::vector<uint16_t> ArgTags;

  CDoubler() {
    static const KwDispatchVtbl table = {AddRef, Release, Invoke};
    vtbl = &table;
  }
  static uint32_t AddRef(KwDispatch* self) { return ++static_cast<CDoubler*>(self)->Refs; }
  static uint32_t Release(KwDispatch* self) { return --static_cast<CDoubler*>(self)->Refs; }
  static int32_t Invoke(KwDispatch* self, const char* name, int32_t, KwVariant* args, int32_t argCount,
                        KwVariant* result, KwWideString* errorText) {
    auto* doubler = static_cast<CDoubler*>(self);
    doubler->LastName = name;
    doubler->ArgTags.clear();
    // Records every argument's tag, so a test can see that a C++ by-reference argument arrives as
    // BYREF|VARIANT.
    for (int32_t i = 0; i < argCount; ++i) doubler->ArgTags.push_back(args[i].vt);
    if (std::strcmp(name, "FailWithText") == 0) {
      *errorText = KwWideStringFromUtf8("没有权限", std::strlen("没有权限"));
      return -1;
    }
    if (std::strcmp(name, "Twice") != 0 || argCount != 2) return -1;
    // A BYREF|VARIANT argument is followed to its target; otherwise the argument slot itself is
    // doubled.
    KwVariant* x = args[0].vt == (KW_VT_BYREF | KW_VT_VARIANT) ? args[0].ref : &args[0];
    x->i32 *= 2;
    // The old content of args[1] is cleared before the new text goes in, so it is not leaked.
    KwVariantClear(&args[1]);
    args[1].vt = KW_VT_OLESTR;
    args[1].wide = KwWideStringFromUtf8("done", 4);
    result->vt = KW_VT_BOOLEAN;
    result->boolean = KW_TRUE;
    return 0;
  }
};

std::u16string Units(const KwVariant& v) {
  return std::u16string(reinterpret_cast<const char16_t*>(v.wide), KwWideStringLength(v.wide));
}

Variant Grid() {
  // Array2(1, 2, -1, 1) gives bounds [1..2, -1..1] and cell (i, j) holds i*10+j, so (2,-1) is 19.
  // Cell (2,1) is then replaced by a nested array of a Unicode text and Big5 bytes.
  Variant grid = Variant::Array2(1, 2, -1, 1);
  for (int i = 1; i <= 2; ++i)
    for (int j = -1; j <= 1; ++j) grid.Put(i, j, i * 10 + j);
  grid.Put(2, 1, Variant::ArrayOf({"嵌套", Variant::Ansi(EncodeCodePage("組合單", 950), 950)}));
  return grid;
}

// Calls a C object the way a C caller does, answering the status and the error text.
int32_t CallC(KwDispatch* object, const char* name, int32_t kind, KwVariant* args, int32_t argCount,
              KwVariant* result, std::string* error) {
  // text starts null, so a call that sets no error gives an empty string; it is freed whatever the
  // status.
  KwWideString text = nullptr;
  int32_t status = object->vtbl->Invoke(object, name, kind, args, argCount, result, &text);
  if (error) *error = FromKwWideString(text);
  KwWideStringFree(text);
  return status;
}

}  // namespace

TEST(AbiBridge, EveryKindRoundTrips) {
  DispatchPtr orders = std::make_shared<Orders>();
  struct Case {
    const char* name;
    Variant value;
    uint16_t tag;
  } cases[] = {
      {"empty", Variant(), KW_VT_EMPTY},
      {"null", Variant::Null(), KW_VT_NULL},
      {"smallint", Variant(int16_t(-300)), KW_VT_SMALLINT},
      {"integer", Variant(-70000), KW_VT_INTEGER},
      {"int64", Variant(int64_t(1) << 40), KW_VT_INT64},
      {"double", Variant(2.75), KW_VT_DOUBLE},
      {"date", Variant::Date(38717.75), KW_VT_DATE},
      {"true", Variant(true), KW_VT_BOOLEAN},
      {"false", Variant(false), KW_VT_BOOLEAN},
      {"unicode", Variant("组合单 ok"), KW_VT_OLESTR},
      {"empty unicode", Variant(""), KW_VT_OLESTR},
      {"gb bytes with a 0 byte", Variant::Ansi(EncodeCodePage("组合", 936) + std::string("\0x", 2), 936),
       KW_VT_STRING},
      {"big5 bytes", Variant::Ansi(EncodeCodePage("組合單", 950), 950), KW_VT_STRING},
      {"no object", Variant(DispatchPtr()), KW_VT_DISPATCH},
      {"object", Variant(orders), KW_VT_DISPATCH},
      {"object in an array", Variant::ArrayOf({orders, Variant::Null()}), KW_VT_ARRAY | KW_VT_VARIANT},
      {"empty array", Variant::Array(5, 4), KW_VT_ARRAY | KW_VT_VARIANT},
      {"nested 2-D array", Grid(), KW_VT_ARRAY | KW_VT_VARIANT},
  };
  // Each value must come back with the same VType and compare equal, so ansi texts keep their code
  // page and their embedded zero byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AbiVariant converted(c.value);
    EXPECT_EQ(converted.Get()->vt, c.tag);
    Variant back = converted.ToVariant();
    EXPECT_EQ(back.VType(), c.value.VType());
    EXPECT_TRUE(back == c.value);
  }
}

TEST(AbiBridge, CValuesHaveTheirDocumentedForm) {
  AbiVariant text(Variant("组合单"));
  EXPECT_EQ(Units(*text.Get()), u"组合单");
  AbiVariant yes(Variant(true));
  // True is stored with all bits set (-1), not as 1.
  EXPECT_EQ(yes.Get()->boolean, -1);
  AbiVariant ansi(Variant::Ansi("\xD7\xE9", 936));
  EXPECT_EQ(ansi.Get()->ansi.codePage, 936);
  EXPECT_EQ(KwAnsiStringLength(ansi.Get()->ansi.bytes), 2u);

  AbiVariant grid(Grid());
  const KwArray& array = *grid.Get()->array;
  ASSERT_EQ(array.dimCount, 2);
  EXPECT_EQ(array.bounds[0].low, 1);
  EXPECT_EQ(array.bounds[0].count, 2);
  EXPECT_EQ(array.bounds[1].low, -1);
  EXPECT_EQ(array.bounds[1].count, 3);
  EXPECT_EQ(array.data[1].i32, 19);  // (2, -1): the first index runs fastest
  EXPECT_EQ(array.data[2].i32, 10);  // (1, 0)
  // With two rows, data[k] is cell (1 + k % 2, -1 + k / 2), so data[5] is (2, 1), the nested array
  // Grid put there.
  const KwArray& nested = *array.data[5].array;
  EXPECT_EQ(Units(nested.data[0]), u"嵌套");
  EXPECT_EQ(nested.data[1].ansi.codePage, 950);
}

TEST(AbiBridge, ReferencesAreFollowedIntoValues) {
  Variant target = "值";
  // A by-reference Variant becomes the value it points at, not a C BYREF.
  AbiVariant fromRef(Variant::ByRef(target));
  EXPECT_EQ(fromRef.Get()->vt, KW_VT_OLESTR);

  KwVariant ref;
  KwVariantInit(&ref);
  ref.vt = KW_VT_BYREF | KW_VT_VARIANT;
  // The other way, a C BYREF|VARIANT is followed into its target by FromKwVariant.
  ref.ref = fromRef.Get();
  EXPECT_EQ(FromKwVariant(ref).ToString(), "值");
}

TEST(AbiBridge, ValuesTheOtherSideCannotHoldRaise) {
  // Each of these raises EVariantError: an unknown tag, a BYREF with no target, an array tag with
  // no array, bounds whose last index would pass INT32_MAX, and three dimensions.
  KwVariant unknown;
  KwVariantInit(&unknown);
  unknown.vt = 0x77;
  EXPECT_THROW(FromKwVariant(unknown), EVariantError);

  KwVariant dangling;
  KwVariantInit(&dangling);
  dangling.vt = KW_VT_BYREF | KW_VT_VARIANT;
  EXPECT_THROW(FromKwVariant(dangling), EVariantError);

  KwVariant noArray;
  KwVariantInit(&noArray);
  noArray.vt = KW_VT_ARRAY | KW_VT_VARIANT;
  EXPECT_THROW(FromKwVariant(noArray), EVariantError);

  KwArray badBounds = {1, 0, sizeof(KwVariant), nullptr, {{2, INT32_MAX}, {0, 0}}};
  KwVariant outOfRange;
  KwVariantInit(&outOfRange);
  outOfRange.vt = KW_VT_ARRAY | KW_VT_VARIANT;
  outOfRange.array = &badBounds;
  EXPECT_THROW(FromKwVariant(outOfRange), EVariantError);
  KwArray threeDims = {3, 0, sizeof(KwVariant), nullptr, {{0, 0}, {0, 0}}};
  outOfRange.array = &threeDims;
  EXPECT_THROW(FromKwVariant(outOfRange), EVariantError);

  // A lone low surrogate is not valid UTF-16, so it cannot become UTF-8 text.
  const KwWideChar lone[] = {0xDC00};
  AbiVariant broken;
  broken.Get()->vt = KW_VT_OLESTR;
  broken.Get()->wide = KwWideStringAlloc(lone, 1);
  EXPECT_THROW(broken.ToVariant(), ECodePageError);

  // A text that is not UTF-8 fails the conversion and leaves the destination as it was.
  AbiVariant dest(Variant(7));
  // The bad text sits in the array's second element, after the first has converted, yet dest still
  // holds 7, so nothing is written unless the whole value converts.
  Variant bad = Variant::ArrayOf({1, std::string("\xFF")});
  EXPECT_THROW(ToKwVariant(bad, *dest.Get()), ECodePageError);
  EXPECT_EQ(dest.Get()->vt, KW_VT_INTEGER);
  EXPECT_EQ(dest.Get()->i32, 7);
}

TEST(AbiBridge, ObjectsKeepTheirIdentityAcrossTheBoundary) {
  auto orders = std::make_shared<Orders>();
  // The wrapper holds a strong reference to orders, and unwrapping it gives back the same
  // shared_ptr, not a new proxy.
  KwDispatch* served = ToKwDispatch(orders);
  EXPECT_EQ(FromKwDispatch(served), orders);
  KwDispatch* again = ToKwDispatch(FromKwDispatch(served));
  EXPECT_EQ(FromKwDispatch(again), orders);
  KwDispatchRelease(again);

  CDoubler c;
  // The proxy adds a reference (1→2), and ToKwDispatch on the proxy returns the original C pointer
  // rather than wrapping the proxy again; the count is back at 1 once both are released.
  DispatchPtr proxy = FromKwDispatch(&c);
  EXPECT_EQ(c.Refs, 2u);
  KwDispatch* unwrapped = ToKwDispatch(proxy);
  EXPECT_EQ(unwrapped, &c);
  KwDispatchRelease(unwrapped);
  proxy.reset();
  EXPECT_EQ(c.Refs, 1u);

  // orders lives on while served is unreleased, showing that the C side keeps a strong reference.
  std::weak_ptr<Orders> watch = orders;
  orders.reset();
  EXPECT_FALSE(watch.expired());  // the C side still holds it
  KwDispatchRelease(served);
  EXPECT_TRUE(watch.expired());
}

TEST(AbiBridge, CCallerGetsByReferenceArgumentsBack) {
  KwDispatch* object = ToKwDispatch(std::make_shared<Orders>());
  // mine, an array, goes by reference and call[1] holds an int64 by value. Swap exchanges them, so
  // mine becomes 9 and call[1] the array, while call[0] still points at mine.
  AbiVariant mine(Variant::ArrayOf({"左", 1}));
  KwVariant call[2];
  call[0].vt = KW_VT_BYREF | KW_VT_VARIANT;
  call[0].ref = mine.Get();
  KwVariantInit(&call[1]);
  ToKwVariant(Variant(int64_t(9)), call[1]);
  AbiVariant result;

  std::string error;
  // The lower-case "swap" reaches the Swap method, so member names are matched without regard to
  // case.
  ASSERT_EQ(CallC(object, "swap", KW_INVOKE_METHOD, call, 2, result.Get(), &error), 0) << error;
  EXPECT_EQ(mine.ToVariant(), Variant(int64_t(9)));
  EXPECT_EQ(call[0].vt, KW_VT_BYREF | KW_VT_VARIANT);
  EXPECT_EQ(call[0].ref, mine.Get());
  EXPECT_EQ(FromKwVariant(call[1]), Variant::ArrayOf({"左", 1}));
  EXPECT_EQ(result.ToVariant(), Variant("swapped"));
  KwVariantClear(&call[1]);

  AbiVariant title(Variant("新标题"));
  // A property put gets the new value as its only argument and no result slot; the get then reads
  // it back.
  ASSERT_EQ(CallC(object, "Title", KW_INVOKE_PROPERTYPUT, title.Get(), 1, nullptr, nullptr), 0);
  ASSERT_EQ(CallC(object, "Title", KW_INVOKE_PROPERTYGET, nullptr, 0, result.Get(), nullptr), 0);
  EXPECT_EQ(result.ToVariant().ToString(), "新标题");
  KwDispatchRelease(object);
}

TEST(AbiBridge, CCallerGetsErrorsAsText) {
  KwDispatch* object = ToKwDispatch(std::make_shared<Orders>());
  struct Case {
    const char* name;
    int32_t kind;
    int32_t argCount;
    const char* error;
  } cases[] = {
      {"Missing", KW_INVOKE_METHOD, 0, "单据不存在"},
      {"Broken", KW_INVOKE_METHOD, 0, "broken"},
      {"Odd", KW_INVOKE_METHOD, 0, "Unknown error in automation call"},
      {"Nothing", KW_INVOKE_METHOD, 0, "Unknown name: Nothing"},
      {"Title", 99, 0, "Invalid kind of call: 99"},
      {"Title", KW_INVOKE_METHOD, -1, "Invalid argument list"},
      {nullptr, KW_INVOKE_METHOD, 0, "No member name given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    AbiVariant result(Variant("untouched"));
    std::string error;
    EXPECT_EQ(CallC(object, c.name, c.kind, nullptr, c.argCount, result.Get(), &error), -1);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(result.ToVariant().ToString(), "untouched");
  }
  // A null errorText is accepted, and the status alone reports the failure.
  EXPECT_EQ(object->vtbl->Invoke(object, "Missing", KW_INVOKE_METHOD, nullptr, 0, nullptr, nullptr), -1);
  KwDispatchRelease(object);
}

TEST(AbiBridge, CppCallerGetsByReferenceArgumentsBack) {
  CDoubler c;
  DispatchPtr proxy = FromKwDispatch(&c);
  Variant x = 21;
  // x goes by reference and "before" by value. C sees BYREF|VARIANT then OLESTR, x becomes 42
  // through the reference, args[0] stays a reference, and the text written into args[1] comes
  // back.
  Variant args[] = {Variant::ByRef(x), "before"};
  EXPECT_EQ(proxy->Invoke("Twice", InvokeKind::Method, args), Variant(true));
  EXPECT_EQ(c.ArgTags, (std::vector<uint16_t>{KW_VT_BYREF | KW_VT_VARIANT, KW_VT_OLESTR}));
  EXPECT_EQ(x.ToInt(), 42);
  EXPECT_TRUE(args[0].IsByRef());
  EXPECT_EQ(args[1], Variant("done"));

  Variant byValue[] = {5, Variant()};
  // A by-value argument changed by the C object also comes back, so 5 becomes 10.
  proxy->Invoke("Twice", InvokeKind::Method, byValue);
  EXPECT_EQ(byValue[0].ToInt(), 10);
}

TEST(AbiBridge, CppCallerGetsErrorsAsExceptions) {
  CDoubler c;
  DispatchPtr proxy = FromKwDispatch(&c);
  try {
    // A failure with text becomes an EOleException carrying that text; one without text falls back
    // to "Automation call failed: " followed by the name.
    proxy->Call("FailWithText");
    FAIL() << "no exception";
  } catch (const EOleException& e) {
    EXPECT_STREQ(e.what(), "没有权限");
  }
  try {
    proxy->Call("Silent");
    FAIL() << "no exception";
  } catch (const EOleException& e) {
    EXPECT_STREQ(e.what(), "Automation call failed: Silent");
  }
  EXPECT_EQ(c.LastName, "Silent");
  Variant args[] = {5, "kept"};
  EXPECT_THROW(proxy->Invoke("FailWithText", InvokeKind::Method, args), EOleException);
  EXPECT_EQ(args[1], Variant("kept"));
}
