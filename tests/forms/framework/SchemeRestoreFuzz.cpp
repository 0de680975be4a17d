// libFuzzer program: a saved scheme as the server hands it back, restored onto a form holding every
// kind of condition. The input is the value text; with NUL bytes it is the field list, the value
// text and the kept date rules, in that order. Run it by hand: scheme_restore_fuzz <corpus folder>.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SchemeForm.h"
#include "TApplication.h"

namespace {
TfrmSchemeGene* MakeForm() {
  setenv("KW_SYSTEM_CODEPAGE", "936", 1);
  setenv("KW_REGISTRY_FILE", "/nonexistent/registry.reg", 1);
  RegisterSchemeForm(KW_FUZZ_SOURCE_DIR);
  auto* form = CreateObject<TfrmSchemeGene>(Application);
  form->SetupProgram();
  return form;
}

std::string CutAtNul(std::string& text) {
  const size_t at = text.find('\0');
  std::string piece = text.substr(0, at);
  text = at == std::string::npos ? std::string() : text.substr(at + 1);
  return piece;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TfrmSchemeGene* form = MakeForm();
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string fields = TfrmSchemeGene::Fields;
  std::string rules;
  if (input.find('\0') != std::string::npos) {
    fields = CutAtNul(input);
    std::string values = CutAtNul(input);
    rules = input;
    input = values;
  }
  form->RestoreScheme(fields, form->FollowOpeningDay(fields, input, rules));
  return 0;
}
