// libFuzzer target: arbitrary host variants into Initialize, ExecuteCommand and NotifyForm of a
// controller of the plug-in, linked in directly. Run: controller_fuzz <corpus folder>.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "TApplication.h"
#include "TForm.h"
#include "kw_controller.h"

namespace {

// Reads the fuzzer's bytes as a variant: one tag byte, then what the tag needs. Arrays nest up to
// a few levels; every value is one a host could build with the runtime's functions, plus
// type tags the plug-in does not know.
class TReader {
 public:
  TReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

  void Read(KwVariant& value, int depth) {
    KwVariantInit(&value);
    uint8_t tag = Byte();
    switch (tag % 12) {
      case 0: break;
      case 1: value.vt = KW_VT_NULL; break;
      case 2: value.vt = KW_VT_INTEGER; value.i32 = static_cast<int32_t>(Word()); break;
      case 3: value.vt = KW_VT_INT64; value.i64 = static_cast<int64_t>(Word()) << 20; break;
      case 4: value.vt = KW_VT_DOUBLE; value.f64 = static_cast<double>(static_cast<int32_t>(Word())) / 7.0; break;
      case 5: value.vt = KW_VT_BOOLEAN; value.boolean = Byte() & 1 ? KW_TRUE : KW_FALSE; break;
      case 6: value.vt = KW_VT_DATE; value.date = static_cast<double>(Word() % 3000000); break;
      case 7: {
        std::vector<KwWideChar> units;
        for (size_t n = Byte(); n > 0 && FPos + 1 < FSize; --n) units.push_back(static_cast<KwWideChar>(Byte() | (Byte() << 8)));
        value.vt = KW_VT_OLESTR;
        value.wide = KwWideStringAlloc(units.data(), static_cast<uint32_t>(units.size()));
        break;
      }
      case 8: {
        std::vector<char> bytes;
        for (size_t n = Byte(); n > 0 && FPos < FSize; --n) bytes.push_back(static_cast<char>(Byte()));
        value.vt = KW_VT_STRING;
        value.ansi.bytes = KwAnsiStringAlloc(bytes.data(), static_cast<uint32_t>(bytes.size()));
        value.ansi.codePage = Byte() & 1 ? 936 : 950;
        break;
      }
      case 9:
      case 10: {
        if (depth > 4) break;
        KwArrayBound bounds[2] = {{Byte() % 8, static_cast<int8_t>(Byte())}, {Byte() % 4, 0}};
        uint16_t dims = tag % 12 == 9 ? 1 : 2;
        value.vt = KW_VT_ARRAY | KW_VT_VARIANT;
        value.array = KwArrayCreate(dims, bounds);
        if (!value.array) {
          value.vt = KW_VT_EMPTY;
          break;
        }
        int32_t count = bounds[0].count * (dims == 2 ? bounds[1].count : 1);
        for (int32_t i = 0; i < count; ++i) {
          KwVariantClear(&value.array->data[i]);
          Read(value.array->data[i], depth + 1);
        }
        break;
      }
      default: value.vt = static_cast<uint16_t>(0x40 + Byte() % 0x80); break;  // a tag nobody knows, no payload
    }
  }

  uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  uint32_t Word() {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word = (word << 8) | Byte();
    return word;
  }

 private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    // Every modal form (the form's messages) is cancelled at once.
    Application->SetModalDriver([](TForm& form) { form.SetModalResult(2); });
    return true;
  }();
  (void)ready;
  TReader reader(data, size);
  KwVariant params, command, notice;
  reader.Read(params, 0);
  reader.Read(command, 0);
  reader.Read(notice, 0);
  int32_t kind = reader.Byte() % 12;
  KwController* controller = GetController();
  if (controller) {
    controller->vtbl->Initialize(controller, &params);
    controller->vtbl->ExecuteCommand(controller, &command);
    controller->vtbl->NotifyForm(controller, kind, 0, &notice);
    Application->ProcessMessages();
    KwControllerDestroy(controller);
  }
  KwVariantClear(&params);
  KwVariantClear(&command);
  KwVariantClear(&notice);
  return 0;
}
