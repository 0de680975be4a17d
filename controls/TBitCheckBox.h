#pragma once
// A check box drawn entirely by the control from bitmaps, one per state (unchecked, checked,
// grayed). A bitmap may hold two images side by side: the first for the enabled control, the
// second for the disabled one. The default pictures come from the suite's bitmap library.
//
// A click (mouse, or the space bar after its key-press event) toggles the state, fires OnClick
// and gives the box the focus; the caption's accelerator focuses the box and toggles it without
// OnClick; setting State or Checked in code only repaints. A quick second click is a second
// click, not a double click.

#include <array>
#include <memory>

#include "ControlTypes.h"
#include "TCustomControl.h"

class TPopupMenu;

class TBitCheckBox : public TCustomControl {
 public:
  explicit TBitCheckBox(TComponent* owner);
  ~TBitCheckBox() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TCheckBoxState GetState() const { return FState; }
  void SetState(TCheckBoxState state);
  bool GetChecked() const { return FState == cbChecked; }
  void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
  bool GetAllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool allow) { FAllowGrayed = allow; }
  // taRightJustify: picture left, caption right of it; taLeftJustify: caption left, picture at
  // the right edge.
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);

  // The picture of a state. Setting nothing reloads the default picture; setting a bitmap copies
  // it. Either way a bitmap whose width is a whole multiple of its height sets the number of
  // images to width / height (kept within 1 and 2).
  TBitmap* Glyph(TCheckBoxState state) const { return FGlyphs[state].get(); }
  void SetGlyph(TCheckBoxState state, const TBitmap* glyph);
  int NumGlyphs(TCheckBoxState state) const { return FNumGlyphs[state]; }
  void SetNumGlyphs(TCheckBoxState state, int count);

  TBitmap* GetCheckedGlyph() const { return Glyph(cbChecked); }
  void SetCheckedGlyph(TBitmap* glyph) { SetGlyph(cbChecked, glyph); }
  TBitmap* GetUncheckedGlyph() const { return Glyph(cbUnchecked); }
  void SetUncheckedGlyph(TBitmap* glyph) { SetGlyph(cbUnchecked, glyph); }
  TBitmap* GetGrayedGlyph() const { return Glyph(cbGrayed); }
  void SetGrayedGlyph(TBitmap* glyph) { SetGlyph(cbGrayed, glyph); }
  int GetCheckedNumGlyphs() const { return NumGlyphs(cbChecked); }
  void SetCheckedNumGlyphs(int count) { SetNumGlyphs(cbChecked, count); }
  int GetUncheckedNumGlyphs() const { return NumGlyphs(cbUnchecked); }
  void SetUncheckedNumGlyphs(int count) { SetNumGlyphs(cbUnchecked, count); }
  int GetGrayedNumGlyphs() const { return NumGlyphs(cbGrayed); }
  void SetGrayedNumGlyphs(int count) { SetNumGlyphs(cbGrayed, count); }

  // Draws a disabled caption with a highlight one pixel right and down.
  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool ctl3D);
  // Ctl3D follows the parent's, when the parent has one.
  bool GetParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool parentCtl3D);
  TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* menu);

  // unchecked -> grayed (with AllowGrayed) or checked; checked -> unchecked; grayed -> checked.
  void Toggle();
  void Click() override;

  // Where the caption is drawn, in client coordinates (see Paint).
  TRect CaptionRect();
  void SetParent(TWinControl* parent) override;

 protected:
  void Paint() override;
  void WndProc(TMessage& message) override;
  void KeyPress(char32_t& key) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DefaultHandler(TMessage& message) override;
  void DoEnter() override;
  void DoExit() override;
  void TextChanged() override;
  void FontChanged() override;
  void EnabledChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The width of one image of the current state's picture.
  int ImageWidth() const;
  void LoadDefaultGlyph(TCheckBoxState state);
  void TakeParentCtl3D();
  void PaintCaption(const TRect& rect);
  void PaintPicture();

  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
  std::array<std::unique_ptr<TBitmap>, 3> FGlyphs;
  std::array<int, 3> FNumGlyphs{1, 1, 1};
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  TPopupMenu* FPopupMenu = nullptr;
};
