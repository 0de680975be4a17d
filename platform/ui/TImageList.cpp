/*
 * Implements the image list: each added bitmap is cut into Width-wide pieces, and each piece is
 * copied into a new Width×Height bitmap that the list owns. Any change to the contents fires
 * OnChange through Changed, and a change of size empties the list.
 */
#include "TImageList.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "IdentMap.h"
#include "StandardIdents.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TImageList::StaticClass();
}  // namespace

const ClassInfo& TImageList::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TImageList>("TImageList", TComponent::StaticClass())
          .Ident("BkColor", &TImageList::GetBkColor, &TImageList::SetBkColor, ColorIdents(), clNone)
          .Property("Height", &TImageList::GetHeight, &TImageList::SetHeight, 16)
          .Property("Masked", &TImageList::GetMasked, &TImageList::SetMasked, true)
          .Property("ShareImages", &TImageList::GetShareImages, &TImageList::SetShareImages, false)
          .Property("Width", &TImageList::GetWidth, &TImageList::SetWidth, 16)
          .Build();
  return info;
}

void TImageList::SetWidth(int width) {
  // Non-positive sizes are ignored, which keeps FWidth above 0 for the division in Add; a real
  // change clears the list because the stored pictures have the old size.
  if (width == FWidth || width <= 0) return;
  FWidth = width;
  Clear();
}

void TImageList::SetHeight(int height) {
  if (height == FHeight || height <= 0) return;
  FHeight = height;
  Clear();
}

int TImageList::Add(const TBitmap& image, const TBitmap*) {
  const int first = Count();
  // Example: with Width 16, a 40-pixel-wide image gives 40/16 = 2 pieces and drops columns 32 to
  // 39; an image narrower than 16 still gives one piece.
  const int pieces = std::max(1, image.GetWidth() / FWidth);
  for (int piece = 0; piece < pieces; ++piece) {
    auto picture = std::make_unique<TBitmap>(FWidth, FHeight);
    // With clNone there is no fill, so pixels that the source does not cover keep the new bitmap's
    // initial content.
    if (FBkColor != clNone) {
      picture->Canvas()->Brush()->SetColor(FBkColor);
      picture->Canvas()->FillRect(Rect(0, 0, FWidth, FHeight));
    }
    // Source rows beyond FHeight are cut off; rows the source lacks stay as filled.
    for (int y = 0; y < FHeight && y < image.GetHeight(); ++y) {
      for (int x = 0; x < FWidth && piece * FWidth + x < image.GetWidth(); ++x)
        picture->SetPixel(x, y, image.Pixel(piece * FWidth + x, y));
    }
    // A piece is transparent when the source is or when Masked is on; a fixed transparent colour
    // is carried over to every piece.
    picture->SetTransparent(image.GetTransparent() || FMasked);
    if (image.GetTransparentMode() == tmFixed) picture->SetTransparentColor(image.GetTransparentColor());
    FImages.push_back(std::move(picture));
  }
  Changed();
  // The count before adding is the index of the first new piece.
  return first;
}

int TImageList::AddMasked(const TBitmap& image, TColor transparent) {
  // Works on a copy so that the caller's bitmap keeps its own transparency settings.
  TBitmap copy;
  copy.Assign(image);
  copy.SetTransparent(true);
  copy.SetTransparentColor(transparent);
  return Add(copy);
}

void TImageList::Delete(int index) {
  // An index out of range is ignored and fires no OnChange.
  if (index < 0 || index >= Count()) return;
  FImages.erase(FImages.begin() + index);
  Changed();
}

void TImageList::Clear() {
  // Clearing an already empty list fires no OnChange.
  if (FImages.empty()) return;
  FImages.clear();
  Changed();
}

bool TImageList::GetBitmap(int index, TBitmap& bitmap) const {
  if (index < 0 || index >= Count()) return false;
  bitmap.Assign(*FImages[static_cast<size_t>(index)]);
  return true;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
  if (index >= 0 && index < Count()) canvas.Draw(x, y, *FImages[static_cast<size_t>(index)]);
}
