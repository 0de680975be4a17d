#pragma once
// A control without a window of its own that paints itself on a canvas (labels, shapes, speed
// buttons). Redraw() paints it into its canvas bitmap, sized to the control.

#include "TBitmap.h"
#include "TControl.h"

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TCanvas* GetCanvas() { return FSurface.Canvas(); }
  // Sizes the canvas to the control, sets its font to the control's and runs Paint.
  void Redraw();

 protected:
  virtual void Paint() {}

 private:
  TBitmap FSurface;
};
