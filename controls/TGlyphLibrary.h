#pragma once
// The suite's bitmap resource library, loaded by name when a picture is first asked for: button
// glyphs by number and the glyph check box's pictures by name, delivered as TBitmaps whose
// transparent colour is the library's. A library that cannot be loaded is looked for only once;
// every later request fails the same way.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "DynamicLibrary.h"

class TBitmap;
struct KwBitmapData;

// The library or one of its pictures could not be used.
class EGlyphLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TGlyphLibrary {
 public:
  static constexpr const char* DefaultName = "PzResD5.dll";

  explicit TGlyphLibrary(std::string libraryName = DefaultName);
  TGlyphLibrary(const TGlyphLibrary&) = delete;
  TGlyphLibrary& operator=(const TGlyphLibrary&) = delete;

  // The highest glyph number the library holds. Raises EGlyphLibraryError when the library is
  // missing.
  int MaxBmpID();
  // Loads glyph number `index` into `bitmap`. Answers false, leaving `bitmap` as it was, when the
  // library has no picture of that number; raises EGlyphLibraryError when the library is missing
  // or the picture cannot be read.
  bool LoadBmp(TBitmap& bitmap, int index);
  // The same for a picture by name ("CHECKED", "UNCHECKED", "GRAYED").
  bool LoadNamedBmp(TBitmap& bitmap, std::string_view name);

  // Whether the library could be loaded (it is looked for on the first call).
  bool Available();
  // Why the library could not be loaded; empty while it could or has not been looked for.
  const std::string& LoadError() const { return FLoadError; }
  // Whether a failure just met should be shown to the user: every failure of a library that is
  // there, but a missing library only once, so that a form full of buttons shows one box.
  bool ClaimFailureReport();

  // The library the controls use: the suite's own unless a test installed another.
  static TGlyphLibrary& Current();
  // Installs a library for the controls (nullptr: back to the suite's); the caller keeps it alive.
  static void SetCurrent(TGlyphLibrary* library);

 private:
  using MaxFunction = int();
  using LoadFunction = int(KwBitmapData*, int);
  using LoadNamedFunction = int(KwBitmapData*, const char*);
  using FreeFunction = void(KwBitmapData*);

  // Loads the library and binds its exports once; raises EGlyphLibraryError when that failed.
  void Bind();
  // Turns a load status into the answer of LoadBmp/LoadNamedBmp, filling `bitmap` on success.
  bool Deliver(int status, KwBitmapData& data, TBitmap& bitmap, const std::string& what);

  std::string FName;
  bool FTried = false;
  std::string FLoadError;
  bool FMissingReported = false;
  std::optional<DynamicLibrary> FLibrary;
  MaxFunction* FMax = nullptr;
  LoadFunction* FLoad = nullptr;
  LoadNamedFunction* FLoadNamed = nullptr;
  FreeFunction* FFree = nullptr;
};
