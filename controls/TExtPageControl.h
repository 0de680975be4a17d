#pragma once
// The page control of the condition forms. It draws its tabs itself: through OnDrawTab when that
// is assigned, otherwise the active tab's caption in bold on the active-caption colour, the
// others on the inactive-caption colour.

#include "TPageControl.h"

class TExtPageControl : public TPageControl {
 public:
  explicit TExtPageControl(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

 protected:
  void DrawTab(int tabIndex, const TRect& rect, bool active) override;
};
