// Host arrays of every wrong shape handed to Initialize, ExecuteCommand and NotifyForm: each
// answers its failure value (or, for a short identity array, shows its message), never crashes,
// never leaks (the sanitizers watch the whole program), and leaves the plug-in usable.
#include <gtest/gtest.h>

#include <functional>

#include "AbiBridge.h"
#include "PluginHarness.h"

namespace {

// A sentinel outside 0 and -1. ExpectAnswer treats it as accepting either answer, so no real
// expected value may equal it.
constexpr int32_t Either = 99;  // 0 or -1: the form decides, both are acceptable answers

// A host-made variant, cleared when it goes. Builders may fill it with shapes the C++ side cannot
// make (unknown tags, missing arrays, three dimensions).
struct THostValue {
  // Value is what the plug-in receives. RawArray and RawItems give storage for hand-built array
  // descriptors, and Target is the variant that by-reference shapes point at.
  KwVariant Value{};
  KwArray RawArray{};
  KwVariant RawItems[4]{};
  KwVariant Target{};
  bool Raw = false;  // the value points into this object and must not be cleared by the runtime
  // A raw Value points into this object's own members, not into anything the runtime allocated, so
  // it is left alone. Target is cleared in every case because the reference shape converts an
  // identity into it.
  ~THostValue() {
    if (!Raw) KwVariantClear(&Value);
    KwVariantClear(&Target);
  }
};

using Builder = std::function<void(THostValue&)>;

// The Variant is captured by value, so each Build call converts it afresh into a separate
// THostValue. The test builds each shape up to three times.
Builder From(Variant value) {
  return [value](THostValue& host) { ToKwVariant(value, host.Value); };
}

// The five elements handed to Initialize, in the order the shape names use: user, company,
// database, window and a fifth empty text. Extras are appended after them.
Variant Identity(std::vector<Variant> extra = {}) {
  std::vector<Variant> items = {"U001", "KWT01", "KWTDEMO", int32_t{0}, ""};
  items.insert(items.end(), extra.begin(), extra.end());
  return Variant::ArrayOf(items);
}

// Breaks just one field of an otherwise normal identity. For example, Replaced(3, "not a handle")
// keeps user "U001" but makes the window a text.
Variant Replaced(int index, Variant value) {
  Variant array = Identity();
  array.At(index) = std::move(value);
  return array;
}

// Wraps an inner value as the pair {true, inner} that the command shapes send.
Variant Command(Variant inner) { return Variant::ArrayOf({true, std::move(inner)}); }

// Each round pairs the previous value with itself. Depth d therefore holds 2^d identities under d
// arrays, so Nested(10) holds 1024.
Variant Nested(int depth) {
  Variant value = Identity();
  for (int i = 0; i < depth; ++i) value = Variant::ArrayOf({value, value});
  return value;
}

// The expected answers per entry point. Either accepts 0 or -1.
struct Shape {
  const char* Name;
  Builder Build;
  int32_t Initialize;      // the answer of Initialize on a new controller
  int32_t ExecuteCommand;  // the answer of ExecuteCommand on an initialised one
  int32_t NotifyForm;      // the answer of NotifyForm kind 9 on an initialised one
};

// huge is 4 << 20 = 4,194,304 bytes. hugeChinese repeats a two-character text 200000 times, and
// many holds 100000 copies of "U001".
std::vector<Shape> Shapes() {
  const std::string huge(4 << 20, 'x');
  const std::string hugeChinese = [] {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "组合";
    return text;
  }();
  std::vector<Variant> many(100000, Variant("U001"));
  return {
      {"no value at all", [](THostValue&) {}, Either, -1, 0},
      {"null", From(Variant::Null()), -1, -1, 0},
      {"integer", From(int32_t{5}), -1, -1, 0},
      {"64-bit integer", From(int64_t{1} << 40), -1, -1, 0},
      {"double", From(3.5), -1, -1, 0},
      {"Boolean", From(true), -1, -1, 0},
      {"date", From(Variant::Date(45000.5)), -1, -1, 0},
      {"wide string", From("U001"), -1, -1, 0},
      {"8-bit string", From(Variant::Ansi("U001", 936)), -1, -1, 0},
      {"huge string", From(huge), -1, -1, 0},
      {"empty array", From(Variant::Array(0, -1)), Either, -1, 0},
      {"one element", From(Variant::ArrayOf({"U001"})), Either, -1, Either},
      {"two elements", From(Variant::ArrayOf({"U001", "KWT01"})), Either, Either, Either},
      {"three elements", From(Variant::ArrayOf({"U001", "KWT01", "KWTDEMO"})), Either, Either, Either},
      {"four elements", From(Variant::ArrayOf({"U001", "KWT01", "KWTDEMO", int32_t{0}})), Either, Either, Either},
      {"five elements", From(Identity()), 0, Either, Either},
      {"six elements", From(Identity({"extra"})), 0, Either, Either},
      {"lower bound 1", From([] {
         // Five elements indexed 1 to 5 instead of 0 to 4. The loop fills every one, so only the
         // bounds differ from a plain five-element array.
         Variant v = Variant::Array(1, 5);
         for (int i = 1; i <= 5; ++i) v.At(i) = "x";
         return v;
       }()), Either, Either, Either},
      {"lower bound -3", From([] {
         // Five elements again, indexed -3 to 1.
         Variant v = Variant::Array(-3, 1);
         for (int i = -3; i <= 1; ++i) v.At(i) = "x";
         return v;
       }()), Either, Either, Either},
      {"two dimensions", From(Variant::Array2(0, 4, 0, 1)), Either, Either, Either},
      {"all empty elements", From(Variant::Array(0, 4)), Either, Either, Either},
      {"all null elements", From(Variant::ArrayOf({Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()})), Either, Either, Either},
      {"user is an integer", From(Replaced(0, int32_t{42})), Either, Either, Either},
      {"user is null", From(Replaced(0, Variant::Null())), Either, Either, Either},
      {"user is an array", From(Replaced(0, Variant::ArrayOf({"U001"}))), Either, Either, Either},
      {"user is huge", From(Replaced(0, huge)), Either, Either, Either},
      {"user is huge Chinese", From(Replaced(0, hugeChinese)), Either, Either, Either},
      {"company is empty text", From(Replaced(1, "")), Either, Either, Either},
      {"company is an integer", From(Replaced(1, int32_t{1})), Either, Either, Either},
      {"company is a date", From(Replaced(1, Variant::Date(1.0))), Either, Either, Either},
      {"company is a nested array", From(Replaced(1, Nested(3))), Either, Either, Either},
      {"company is 8-bit Big5 bytes", From(Replaced(1, Variant::Ansi("\xb2\xd5\xa6\x58", 950))), Either, Either, Either},
      {"database is a Boolean", From(Replaced(2, true)), Either, Either, Either},
      {"database is huge", From(Replaced(2, huge)), Either, Either, Either},
      {"window is a text", From(Replaced(3, "not a handle")), Either, Either, Either},
      {"window is a huge number", From(Replaced(3, int64_t{1} << 62)), Either, Either, Either},
      {"window is negative", From(Replaced(3, int32_t{-1})), Either, Either, Either},
      {"window is an array", From(Replaced(3, Variant::ArrayOf({1, 2}))), Either, Either, Either},
      {"window is a double", From(Replaced(3, 1e300)), Either, Either, Either},
      {"fifth is an array", From(Replaced(4, Nested(2))), Either, Either, Either},
      {"fifth is null", From(Replaced(4, Variant::Null())), Either, Either, Either},
      {"nested ten deep", From(Nested(10)), Either, Either, Either},
      {"a hundred thousand elements", From(Variant::ArrayOf(many)), Either, Either, Either},
      {"command of a bare mode", From(Command(Variant::ArrayOf({int32_t{0}}))), Either, Either, Either},
      {"command mode 3 without conditions", From(Command(Variant::ArrayOf({int32_t{3}, Variant::Null()}))), Either, Either, Either},
      {"command with an empty condition pair", From(Command(Variant::ArrayOf({int32_t{1}, Variant::ArrayOf({})}))), Either, Either, Either},
      {"command with conditions of the wrong kinds", From(Command(Variant::ArrayOf({int32_t{2}, Variant::ArrayOf({"yes", int32_t{7}})}))), Either, Either, Either},
      {"command naming missing controls", From(Command(Variant::ArrayOf({int32_t{2}, Variant::ArrayOf({true, Variant::ArrayOf({Variant::ArrayOf({Variant::ArrayOf({"", "nothing"})}), Variant::ArrayOf({"x"})})})}))), Either, Either, Either},
      {"command mode is a text", From(Command(Variant::ArrayOf({"two", Variant::ArrayOf({true, Variant::Null()})}))), Either, Either, Either},
      {"command mode is huge", From(Command(Variant::ArrayOf({int64_t{1} << 50, Variant::ArrayOf({false, Variant::Null()})}))), Either, Either, Either},
      {"command is huge text", From(Command(Variant(huge))), Either, 0, 0},
      {"unknown type tag", [](THostValue& host) {
         // Raw marks a tag set by hand, so the destructor does not pass this value to
         // KwVariantClear.
         host.Raw = true;
         host.Value.vt = 0x77;
       }, -1, -1, -1},
      {"array tag without an array", [](THostValue& host) {
         host.Raw = true;
         // The array flag is set, but the array pointer keeps the zero it got from
         // value-initialisation.
         host.Value.vt = KW_VT_ARRAY | KW_VT_VARIANT;
       }, -1, -1, -1},
      {"reference to nothing", [](THostValue& host) {
         host.Raw = true;
         // A by-reference tag whose ref stays null from value-initialisation.
         host.Value.vt = KW_VT_BYREF | KW_VT_VARIANT;
       }, -1, -1, -1},
      {"reference to an identity", [](THostValue& host) {
         host.Raw = true;
         // The identity lives in Target and Value only refers to it. The expected Initialize
         // answer of 0 requires the reference to be followed.
         ToKwVariant(Identity(), host.Target);
         host.Value.vt = KW_VT_BYREF | KW_VT_VARIANT;
         host.Value.ref = &host.Target;
       }, 0, Either, Either},
      {"three dimensions", [](THostValue& host) {
         host.Raw = true;
         // Three dimensions are declared but only two bounds are set here, each one element from
         // lower bound 0. RawItems holds four variants as data.
         host.RawArray.dimCount = 3;
         host.RawArray.elementSize = sizeof(KwVariant);
         host.RawArray.data = host.RawItems;
         host.RawArray.bounds[0] = {1, 0};
         host.RawArray.bounds[1] = {1, 0};
         host.Value.vt = KW_VT_ARRAY | KW_VT_VARIANT;
         host.Value.array = &host.RawArray;
       }, -1, -1, -1},
      {"elements that are no variants", [](THostValue& host) {
         host.Raw = true;
         host.RawArray.dimCount = 1;
         // Variant elements are claimed, but each is declared 8 bytes wide instead of
         // sizeof(KwVariant). Four such elements are announced.
         host.RawArray.elementSize = 8;
         host.RawArray.data = host.RawItems;
         host.RawArray.bounds[0] = {4, 0};
         host.Value.vt = KW_VT_ARRAY | KW_VT_VARIANT;
         host.Value.array = &host.RawArray;
       }, -1, -1, -1},
      {"negative element count", [](THostValue& host) {
         host.Raw = true;
         host.RawArray.dimCount = 1;
         host.RawArray.elementSize = sizeof(KwVariant);
         host.RawArray.data = host.RawItems;
         // The first bound field is the element count, here -5.
         host.RawArray.bounds[0] = {-5, 0};
         host.Value.vt = KW_VT_ARRAY | KW_VT_VARIANT;
         host.Value.array = &host.RawArray;
       }, -1, -1, -1},
      {"bounds beyond the integer range", [](THostValue& host) {
         host.Raw = true;
         host.RawArray.dimCount = 1;
         host.RawArray.elementSize = sizeof(KwVariant);
         host.RawArray.data = host.RawItems;
         // Four elements starting at INT32_MAX - 1 put the last index at INT32_MAX + 2, past the
         // 32-bit range.
         host.RawArray.bounds[0] = {4, INT32_MAX - 1};
         host.Value.vt = KW_VT_ARRAY | KW_VT_VARIANT;
         host.Value.array = &host.RawArray;
       }, -1, -1, -1},
      {"wide string with a lone surrogate", [](THostValue& host) {
         // 0xD800 is a high surrogate with no low surrogate after it. The length of 3 counts all
         // three units.
         const KwWideChar units[] = {'U', 0xD800, '1'};
         host.Value.vt = KW_VT_OLESTR;
         host.Value.wide = KwWideStringAlloc(units, 3);
       }, -1, -1, -1},
      {"identity with a lone surrogate", [](THostValue& host) {
         // A normal identity whose user string is replaced by a lone low surrogate. The old string
         // is cleared first, and Raw stays false, so the destructor clears the whole array.
         ToKwVariant(Identity(), host.Value);
         const KwWideChar units[] = {0xDC00};
         KwVariant& user = host.Value.array->data[0];
         KwVariantClear(&user);
         user.vt = KW_VT_OLESTR;
         user.wide = KwWideStringAlloc(units, 1);
       }, -1, -1, -1},
  };
}

// One installation serves the whole suite, created once. Each test gets its own harness.
class BadInput : public testing::Test {
 protected:
  static void SetUpTestSuite() { Installation = new TInstallation(); }
  static void TearDownTestSuite() { delete Installation; }
  static TInstallation* Installation;
  TPluginHarness Host{*Installation};
};

TInstallation* BadInput::Installation = nullptr;

// With Either, both 0 and -1 pass and any other value fails; otherwise the answer must match
// exactly.
void ExpectAnswer(int32_t actual, int32_t expected) {
  if (expected == Either) {
    EXPECT_TRUE(actual == 0 || actual == -1) << actual;
  } else {
    EXPECT_EQ(actual, expected);
  }
}

}  // namespace

// Each entry point gets its own freshly built value, so nothing one call does to its argument
// reaches the next.
TEST_F(BadInput, EveryShapeAnswersItsFailureValueAndThePlugInStaysUsable) {
  std::vector<Shape> shapes = Shapes();
  ASSERT_GE(shapes.size(), 50u);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.Name);
    {
      // The block scope ends the value and the controller before the second block starts.
      // ProcessMessages lets whatever the form queued run now.
      THostValue value;
      shape.Build(value);
      TControllerPtr fresh = Host.NewController();
      ExpectAnswer(fresh->vtbl->Initialize(fresh.get(), &value.Value), shape.Initialize);
      Host.Automation->Call("ProcessMessages");
    }
    {
      // ExecuteCommand and NotifyForm need a controller that has already been initialised.
      TControllerPtr initialised = Host.InitialisedController();
      THostValue command;
      shape.Build(command);
      ExpectAnswer(initialised->vtbl->ExecuteCommand(initialised.get(), &command.Value), shape.ExecuteCommand);
      THostValue notice;
      shape.Build(notice);
      // ExecuteCommand may have freed the form. NotifyForm kind 9 is only checked while the form
      // still exists.
      if (!initialised->vtbl->IsFormFreed(initialised.get()))
        ExpectAnswer(initialised->vtbl->NotifyForm(initialised.get(), 9, 0, &notice.Value), shape.NotifyForm);
      // Kind 7 must answer -1 for every shape, whether or not the form was freed.
      EXPECT_EQ(initialised->vtbl->NotifyForm(initialised.get(), 7, 0, &notice.Value), -1);
      Host.Automation->Call("ProcessMessages");
    }
  }
  // Problems gather over all shapes. The streamed front() is only evaluated when the expectation
  // fails, that is when the list is not empty.
  EXPECT_TRUE(Host.Driver->Problems().empty()) << Host.Driver->Problems().front();
  // After all that, an ordinary controller still works.
  Host.Events.clear();
  TControllerPtr ordinary = Host.InitialisedController();
  ordinary->vtbl->SetFormVisible(ordinary.get(), KW_TRUE);
  ordinary->vtbl->FreeForm(ordinary.get());
  // Showing and then freeing the form must give exactly these four events in this order.
  EXPECT_EQ(Host.Events, (std::vector<int32_t>{256, 272, 288, 304}));
}

// Counts 0 to 4. Array(0, count - 1) makes the empty array when count is 0, since its bounds are 0
// to -1.
TEST_F(BadInput, ShortIdentityArraysShowTheirMessage) {
  for (int count = 0; count < 5; ++count) {
    SCOPED_TRACE(count);
    Variant params = Variant::Array(0, count - 1);
    // Copies the first count elements of a normal identity.
    for (int i = 0; i < count; ++i) params.At(i) = Identity().At(i);
    // The message count taken before the call lets the assertion see a new message. Clearing Calls
    // means the search only finds this controller's requests.
    size_t shown = Host.Driver->Messages().size();
    Host.Context->Calls.clear();
    TControllerPtr c = Host.NewController();
    ExpectAnswer(InitializeWith(c.get(), params), Either);
    ASSERT_GT(Host.Driver->Messages().size(), shown);
    bool asked = false;
    // The message must have been asked for by this exact detail string.
    for (const THostCall& call : Host.Context->Calls) asked |= call.Member == "GetMessage" && call.Detail == "E;000038";
    EXPECT_TRUE(asked);
    Host.Automation->Call("ProcessMessages");
  }
}
