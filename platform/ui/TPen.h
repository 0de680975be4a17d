/*
 * TPen holds the three values, and its setters and Assign call OnChange when they change them, so
 * an owner watching OnChange learns of edits. StaticClass publishes the values with their
 * defaults.
 */
#pragma once
// The line of a canvas: colour, width and style.

#include "ControlEvents.h"
#include "TPersistent.h"
#include "UiTypes.h"

class TPen : public TPersistent {
 public:
  TPen() = default;
  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TColor GetColor() const { return FColor; }
  void SetColor(TColor color);
  int GetWidth() const { return FWidth; }
  void SetWidth(int width);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle style);
  void Assign(const TPersistent& source) override;

  TNotifyEvent OnChange;

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

const EnumInfo& PenStyleEnum();
