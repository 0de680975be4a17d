// A program's server library for tests: GetSvrController answers an object that writes the
// arguments it is run with, one per line, to the file named by KW_STUB_RECORD, answers the
// message "report ready" and fails its run when KW_STUB_FAIL is set.
#include <cstdlib>
#include <fstream>
#include <string>

#include "AbiVariant.h"

namespace {

struct TStubController;

struct TStubVtbl {
  void (*Destroy)(TStubController* self);
  uint32_t (*Version)(TStubController* self);
  void (*Message)(TStubController* self, KwWideString* result);
  int32_t (*Execute)(TStubController* self, const KwVariant* args);
};

struct TStubController {
  const TStubVtbl* vtbl;
};

uint32_t Version(TStubController*) { return 1; }

void Message(TStubController*, KwWideString* result) {
  const std::string text = std::getenv("KW_STUB_FAIL") ? "no rows: the company is locked" : "report ready";
  *result = KwWideStringFromUtf8(text.data(), static_cast<uint32_t>(text.size()));
}

int32_t Execute(TStubController*, const KwVariant* args) {
  AbiVariant copy;
  KwVariantCopy(copy.Get(), args);
  const Variant array = copy.ToVariant();
  if (const char* record = std::getenv("KW_STUB_RECORD")) {
    std::ofstream out(record, std::ios::binary);
    for (int i = array.LowBound(); i <= array.HighBound(); ++i)
      out << (array[i].IsArray() ? "[array]" : VarToStr(array[i])) << '\n';
  }
  return std::getenv("KW_STUB_FAIL") ? 1 : 0;
}

void Destroy(TStubController* self) { delete self; }

const TStubVtbl Table{Destroy, Version, Message, Execute};

}  // namespace

extern "C" __attribute__((visibility("default"))) TStubController* GetSvrController() {
  return new TStubController{&Table};
}
