#pragma once
// A list of pictures of one size. Adding a bitmap wider than Width adds one picture per Width
// pixels (a strip); a bitmap of another height is scaled by cropping or padding with BkColor.

#include <memory>
#include <vector>

#include "TBitmap.h"
#include "TComponent.h"

class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner) : TComponent(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int GetWidth() const { return FWidth; }
  // Changing the size empties the list.
  void SetWidth(int width);
  int GetHeight() const { return FHeight; }
  void SetHeight(int height);
  bool GetMasked() const { return FMasked; }
  void SetMasked(bool masked) { FMasked = masked; }
  TColor GetBkColor() const { return FBkColor; }
  void SetBkColor(TColor color) { FBkColor = color; }
  bool GetShareImages() const { return FShareImages; }
  void SetShareImages(bool share) { FShareImages = share; }
  int Count() const { return static_cast<int>(FImages.size()); }

  // Answers the index of the first picture added; the mask is kept with transparency only.
  int Add(const TBitmap& image, const TBitmap* mask = nullptr);
  // Adds with `transparent` as the transparent colour.
  int AddMasked(const TBitmap& image, TColor transparent);
  void Delete(int index);
  void Clear();
  // Copies picture `index` into `bitmap`; false when there is no such picture.
  bool GetBitmap(int index, TBitmap& bitmap) const;
  void Draw(TCanvas& canvas, int x, int y, int index) const;

  TNotifyEvent OnChange;

 private:
  void Changed() { OnChange(this); }

  int FWidth = 16;
  int FHeight = 16;
  bool FMasked = true;
  TColor FBkColor = clNone;
  bool FShareImages = false;
  std::vector<std::unique_ptr<TBitmap>> FImages;
};
