#pragma once
// The grid whose cells the form draws itself (OnDrawCell): publishes the grid's settings.

#include "TCustomGrid.h"

class TDrawGrid : public TCustomGrid {
 public:
  explicit TDrawGrid(TComponent* owner) : TCustomGrid(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }
};
