// A C++ automation object handed out through the C interface, for the C client program.

#include "AbiBridge.h"
#include "DispatchObject.h"

namespace {

double SumOf(const Variant& value) {
  if (value.IsNumeric()) return value.ToDouble();
  if (!value.IsArray()) return 0;
  double sum = 0;
  if (value.DimCount() == 1) {
    for (int i = value.LowBound(1); i <= value.HighBound(1); ++i) sum += SumOf(value.At(i));
    return sum;
  }
  for (int i = value.LowBound(1); i <= value.HighBound(1); ++i)
    for (int j = value.LowBound(2); j <= value.HighBound(2); ++j) sum += SumOf(value.At(i, j));
  return sum;
}

class TestObject : public DispatchObject {
 public:
  TestObject() {
    // The sum of every number in an array, nested arrays included.
    Method("Sum", [](std::span<Variant> args) { return Variant(SumOf(Arg(args, 0))); });
    Method("Swap", [](std::span<Variant> args) {
      std::swap(Arg(args, 0), Arg(args, 1));
      return Variant();
    });
    Method("Fail", [](std::span<Variant>) -> Variant { throw EOleException("单据不存在"); });
    // Calls Twice(value) on the object passed, with `value` by reference, and answers the new value.
    Method("Relay", [](std::span<Variant> args) {
      Variant inner[] = {Variant::ByRef(Arg(args, 1))};
      Arg(args, 0).ToDispatch()->Invoke("Twice", InvokeKind::Method, inner);
      return Arg(args, 1);
    });
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) KwDispatch* KwTestObjectCreate(void) {
  try {
    return ToKwDispatch(std::make_shared<TestObject>());
  } catch (...) {
    return nullptr;
  }
}
