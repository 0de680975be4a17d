#pragma once
// A flat-capable button without a window of its own. With a GroupIndex it stays down when
// clicked and releases the other buttons of its group (same parent, same GroupIndex); a down
// button goes up again only when AllowAllUp is set. Click() is the user's click: it moves the
// button down or up as described and then fires OnClick.

#include <vector>

#include "TButtonGlyph.h"
#include "TGraphicControl.h"

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TBitmap* GetGlyph() const { return FGlyph.GetGlyph(); }
  void SetGlyph(TBitmap* glyph) { FGlyph.SetGlyph(glyph); }
  int GetNumGlyphs() const { return FGlyph.GetNumGlyphs(); }
  void SetNumGlyphs(int count) { FGlyph.SetNumGlyphs(count); }
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool flat);
  int GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int index);
  bool GetDown() const { return FDown; }
  void SetDown(bool down);
  bool GetAllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool allow);
  TButtonLayout GetLayout() const { return FLayout; }
  void SetLayout(TButtonLayout layout) { FLayout = layout; }
  int GetMargin() const { return FMargin; }
  void SetMargin(int margin) { FMargin = margin; }
  int GetSpacing() const { return FSpacing; }
  void SetSpacing(int spacing) { FSpacing = spacing; }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool transparent) { FTransparent = transparent; }

  void Click() override;

 private:
  // The other buttons of the same group.
  std::vector<TSpeedButton*> GroupMates() const;

  TButtonGlyph FGlyph;
  bool FFlat = false;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
  bool FTransparent = true;
};
