/*
 * Loads the conversion library from a folder, binds its two conversion exports and its free
 * function up front, and converts texts through them. Construction raises ETranslatorError when
 * the library or any export is missing, so a constructed translator always has all three
 * functions. Each buffer the library returns is released with the library's own free function.
 */
#include "TTranslator.h"

#include <filesystem>
#include <memory>

#include "Ravedadivi.h"

namespace {

const char* const LibraryName = "Ravedadivi.dll";

}  // namespace

static_assert(std::is_same_v<decltype(GBtoBIG5), char*(const char*)> &&
                  std::is_same_v<decltype(BIG5toGB), char*(const char*)> &&
                  std::is_same_v<decltype(RavedadiviFree), void(char*)>,
              "the bound exports must have the types the library's header declares");

TTranslator::TTranslator(std::string_view folder)
    : FLibrary(LoadLibrary(folder)),
      FGBtoBIG5(Bind<TConvert>("GBtoBIG5")),
      FBIG5toGB(Bind<TConvert>("BIG5toGB")),
      FFree(Bind<TFree>("RavedadiviFree")) {}

DynamicLibrary TTranslator::LoadLibrary(std::string_view folder) {
  // With an empty folder only the bare name is passed, and the platform loader searches for it.
  std::string name = folder.empty() ? LibraryName : (std::filesystem::path(folder) / LibraryName).string();
  try {
    return DynamicLibrary(name);
  } catch (const EDynamicLibraryError&) {
    // The message names the library, not the full path tried.
    throw ETranslatorError(std::string("Load Library ") + LibraryName + " Error!");
  }
}

template <class F>
F* TTranslator::Bind(const char* name) const {
  F* function = FLibrary.Function<F>(name);
  if (!function) throw ETranslatorError("Get Library Procedure Address Error!");
  return function;
}

std::string TTranslator::ToBig5(const std::string& text) const { return Convert(FGBtoBIG5, text); }

std::string TTranslator::ToGB(const std::string& text) const { return Convert(FBIG5toGB, text); }

// The library takes NUL-terminated texts; a text holding NUL characters is converted piece by
// piece, so that nothing after the first NUL is lost.
std::string TTranslator::Convert(TConvert* convert, const std::string& text) const {
  std::string result;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\0', start);
    // For "a\0b" this converts "a", appends a NUL, then converts "b"; when end is npos, substr
    // takes the rest of the text.
    result += ConvertPiece(convert, text.substr(start, end - start));
    if (end == std::string::npos) return result;
    result += '\0';
    start = end + 1;
  }
}

std::string TTranslator::ConvertPiece(TConvert* convert, const std::string& piece) const {
  // The unique_ptr releases the buffer through the library's free function even if copying it out
  // throws.
  std::unique_ptr<char, TFree*> converted(convert(piece.c_str()), FFree);
  if (!converted) throw ETranslatorError("Translate Text Error!");
  return converted.get();
}
