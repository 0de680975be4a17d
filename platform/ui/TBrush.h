/*
 * Holds the fill's colour (clWhite by default) and style (bsSolid by default); changing either
 * through its setter, or assigning another brush, fires OnChange.
 */
#pragma once
// The fill of a canvas: a colour and a style.

#include "ControlEvents.h"
#include "TPersistent.h"
#include "UiTypes.h"

class TBrush : public TPersistent {
 public:
  TBrush() = default;
  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TColor GetColor() const { return FColor; }
  void SetColor(TColor color);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle style);
  void Assign(const TPersistent& source) override;

  TNotifyEvent OnChange;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

const EnumInfo& BrushStyleEnum();
