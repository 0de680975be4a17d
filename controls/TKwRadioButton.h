#pragma once
// A radio button whose caption is drawn again in the control's own font and colour, at a distance
// from the left edge that grows with the font size. Checking it unchecks the other
// TKwRadioButtons of the same parent (other radio buttons are left alone), makes it a tab stop and
// fires OnClick unless clicks are disabled; unchecking fires nothing. A click checks it; a double
// click fires OnDblClick; the caption's accelerator focuses it.

#include "ControlTypes.h"
#include "TBitmap.h"
#include "TButtonControl.h"

class TKwRadioButton : public TButtonControl {
 public:
  explicit TKwRadioButton(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  bool GetChecked() const override { return FChecked; }
  void SetChecked(bool checked) override;
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);

  void Click() override;

  // The caption's left edge for a font of `points` points.
  static int CaptionOffset(int points);
  // Paints the caption over the system's button into the control's canvas, sized to it.
  void Redraw();
  TCanvas* GetCanvas() { return FSurface.Canvas(); }

 protected:
  void DefaultHandler(TMessage& message) override;
  void EnabledChanged() override;
  void TextChanged() override;
  void FontChanged() override;

 private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
  TBitmap FSurface;
};
