#pragma once
// A frame with a caption around other controls. Aligned children fill the area inside the frame,
// below the caption.

#include "TCustomControl.h"

class TCustomGroupBox : public TCustomControl {
 public:
  explicit TCustomGroupBox(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // The height of the caption line in the box's font.
  int CaptionHeight() const;

 protected:
  void AlignControls(TRect& rect) override;
  void TextChanged() override;
};
