/*
 * Tests name-based dispatch: Counter registers its methods and a property as lambdas under names,
 * and callers reach them through Call, Get, Set and Invoke with any letter case. Arguments travel
 * as a span over the caller's array, so a method can write back into it. The registry creates
 * objects by name and asks a resolver for names it lacks; both are global state.
 */
#include <gtest/gtest.h>

#include "ClassRegistry.h"
#include "DispatchObject.h"

namespace {

// Add and the Total property share FTotal, so each Add builds on earlier calls and on any value
// set through Total.
class Counter : public DispatchObject {
 public:
  Counter() {
    Method("Add", [this](std::span<Variant> args) {
      FTotal += Arg(args, 0).ToInt();
      return Variant(FTotal);
    });
    // Swap exchanges the caller's own Variants; Invoke passes the array itself, so the exchange
    // shows in it.
    Method("Swap", [](std::span<Variant> args) {
      std::swap(Arg(args, 0), Arg(args, 1));
      return Variant();
    });
    Property("Total", [this] { return Variant(FTotal); }, [this](const Variant& v) { FTotal = v.ToInt(); });
  }

 private:
  int FTotal = 0;
};

}  // namespace

TEST(Dispatch, CallsByNameIgnoringCase) {
  Counter counter;
  EXPECT_EQ(counter.Call("add", {2}).ToInt(), 2);
  EXPECT_EQ(counter.Call("ADD", {3}).ToInt(), 5);
  counter.Set("total", 10);
  EXPECT_EQ(counter.Get("Total").ToInt(), 10);
  EXPECT_THROW(counter.Call("Missing"), EOleException);
  // A known name called with too few arguments raises the same exception as an unknown name.
  EXPECT_THROW(counter.Call("Add"), EOleException);
}

TEST(Dispatch, ArgumentsAreByReference) {
  Counter counter;
  Variant args[] = {"left", 2};
  counter.Invoke("Swap", InvokeKind::Method, args);
  EXPECT_EQ(args[0].ToInt(), 2);
  EXPECT_EQ(args[1].ToString(), "left");
}

TEST(ClassRegistry, CreatesByProgIdAndAsksTheResolverOtherwise) {
  ClassRegistry::Register("Test.Counter", [] { return std::make_shared<Counter>(); });
  EXPECT_EQ(CreateOleObject("test.counter")->Call("Add", {1}).ToInt(), 1);
  EXPECT_THROW(CreateOleObject("Test.Unknown"), EOleException);
  ClassRegistry::SetResolver([](const std::string& id) -> DispatchPtr {
    return id == "Test.Resolved" ? std::make_shared<Counter>() : nullptr;
  });
  EXPECT_NE(CreateOleObject("Test.Resolved"), nullptr);
  // The resolver and the registration are process-wide; clearing both keeps later tests from
  // creating Counter through them.
  ClassRegistry::SetResolver({});
  ClassRegistry::Unregister("Test.Counter");
}
