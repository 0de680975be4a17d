// The translator library over OpenCC: "s2tw" converts simplified to traditional (Taiwan
// standard), "tw2s" back. Each converter loads its dictionaries on first use and is shared by
// all later calls; OpenCC's conversion does not change the converter, so calls may run at once.
#include "Ravedadivi.h"

#include <opencc/SimpleConverter.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const opencc::SimpleConverter& ToTraditional() {
  static const opencc::SimpleConverter converter("s2tw.json");
  return converter;
}

const opencc::SimpleConverter& ToSimplified() {
  static const opencc::SimpleConverter converter("tw2s.json");
  return converter;
}

char* CopyOut(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Any failure (dictionaries missing, text not UTF-8, no memory) answers NULL.
char* Convert(const opencc::SimpleConverter& (*converter)(), const char* text) noexcept {
  if (!text) return nullptr;
  try {
    return CopyOut(converter().Convert(text));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

extern "C" char* GBtoBIG5(const char* text) { return Convert(ToTraditional, text); }

extern "C" char* BIG5toGB(const char* text) { return Convert(ToSimplified, text); }

extern "C" void RavedadiviFree(char* text) { std::free(text); }
