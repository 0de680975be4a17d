/*
 * Binds the bitmap library's four exports on first use and keeps the loaded library only when all
 * four are found. A failure is remembered, so later calls raise the same error at once. LoadBmp
 * and LoadNamedBmp call an export that fills a KwBitmapData. Deliver then turns the status into
 * true, false or an exception, copies the pixels into the TBitmap and always hands the data back
 * through the free export. Current serves the suite's own library unless SetCurrent installed
 * another.
 */
#include "TGlyphLibrary.h"

#include "PzResD5.h"
#include "ScopeEnd.h"
#include "TBitmap.h"

namespace {

TGlyphLibrary* InstalledLibrary = nullptr;

// Copies the library's pixels (0x00BBGGRR, row by row from the top) into the bitmap.
void CopyPixels(const KwBitmapData& data, TBitmap& bitmap) {
  bitmap.SetSize(data.width, data.height);
  for (int y = 0; y < data.height; ++y)
    for (int x = 0; x < data.width; ++x)
      bitmap.SetPixel(x, y, static_cast<TColor>(data.pixels[static_cast<size_t>(y) * data.width + x] & 0xFFFFFF));
  bitmap.SetTransparentColor(static_cast<TColor>(data.transparentColor & 0xFFFFFF));
  bitmap.SetTransparent(true);
}

}  // namespace

TGlyphLibrary::TGlyphLibrary(std::string libraryName) : FName(std::move(libraryName)) {}

TGlyphLibrary& TGlyphLibrary::Current() {
  // Built on first call with DefaultName; it is not used while another library is installed.
  static TGlyphLibrary suiteLibrary;
  return InstalledLibrary ? *InstalledLibrary : suiteLibrary;
}

void TGlyphLibrary::SetCurrent(TGlyphLibrary* library) { InstalledLibrary = library; }

void TGlyphLibrary::Bind() {
  if (!FTried) {
    FTried = true;
    try {
      DynamicLibrary library(FName);
      FMax = library.Function<MaxFunction>("GetMaxBmpID");
      FLoad = library.Function<LoadFunction>("LoadBmp");
      FLoadNamed = library.Function<LoadNamedFunction>("LoadNamedBmp");
      FFree = library.Function<FreeFunction>("FreeBmp");
      if (!FMax || !FLoad || !FLoadNamed || !FFree)
        throw EGlyphLibraryError(FName + " does not export the picture functions");
      // Moved into place only after every export was found; on failure the local library is
      // released as the try block ends and the pointers are reset.
      FLibrary.emplace(std::move(library));
    } catch (const std::exception& e) {
      FMax = nullptr;
      FLoad = nullptr;
      FLoadNamed = nullptr;
      FFree = nullptr;
      FLoadError = e.what();
    }
  }
  // Reached on every call, so a failed first attempt raises the stored message each time without
  // loading again.
  if (!FLibrary) throw EGlyphLibraryError(FLoadError);
}

bool TGlyphLibrary::Available() {
  try {
    Bind();
    return true;
  } catch (const EGlyphLibraryError&) {
    return false;
  }
}

bool TGlyphLibrary::ClaimFailureReport() {
  if (Available()) return true;
  if (FMissingReported) return false;
  FMissingReported = true;
  return true;
}

int TGlyphLibrary::MaxBmpID() {
  Bind();
  return FMax();
}

bool TGlyphLibrary::Deliver(int status, KwBitmapData& data, TBitmap& bitmap, const std::string& what) {
  // Frees the data on every exit, the not-found answer and the thrown errors included.
  ScopeEnd freed([this, &data] { FFree(&data); });
  switch (status) {
    case PZRES_OK:
      if (data.width <= 0 || data.height <= 0 || !data.pixels)
        throw EGlyphLibraryError(FName + " delivered an empty picture for " + what);
      CopyPixels(data, bitmap);
      return true;
    case PZRES_NOT_FOUND:
      return false;
    case PZRES_OUT_OF_MEMORY:
      throw EGlyphLibraryError("Out of memory reading picture " + what + " of " + FName);
    default:
      throw EGlyphLibraryError(FName + " could not read picture " + what + " (status " + std::to_string(status) + ")");
  }
}

bool TGlyphLibrary::LoadBmp(TBitmap& bitmap, int index) {
  Bind();
  KwBitmapData data{};
  const int status = FLoad(&data, index);
  return Deliver(status, data, bitmap, std::to_string(index));
}

bool TGlyphLibrary::LoadNamedBmp(TBitmap& bitmap, std::string_view name) {
  Bind();
  KwBitmapData data{};
  const std::string text(name);
  const int status = FLoadNamed(&data, text.c_str());
  return Deliver(status, data, bitmap, "\"" + text + "\"");
}
