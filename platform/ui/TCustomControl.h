#pragma once
// A windowed control that paints itself on a canvas. Redraw() paints it into its canvas bitmap,
// sized to the control.

#include "TBitmap.h"
#include "TWinControl.h"

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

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
