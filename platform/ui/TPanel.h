#pragma once
// A panel: a container with a caption, an outer and an inner bevel and a border. Aligned children
// fill the area inside the border and bevels.

#include "ControlTypes.h"
#include "TCustomControl.h"
#include "TCustomEdit.h"

enum TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TCustomControl {
 public:
  explicit TPanel(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TPanelBevel GetBevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel bevel);
  TPanelBevel GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel bevel);
  int GetBevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int width);
  int GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int width);
  TEditBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TEditBorderStyle style);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  bool GetFullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool value) { FFullRepaint = value; }
  bool GetLocked() const { return FLocked; }
  void SetLocked(bool value) { FLocked = value; }

  // Pixels the border and the bevels take on each side.
  int FrameWidth() const;

 protected:
  void AlignControls(TRect& rect) override;
  void TextChanged() override;

 private:
  void FrameChanged();

  TPanelBevel FBevelInner = bvNone;
  TPanelBevel FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TEditBorderStyle FBorderStyle = ebsNone;
  TAlignment FAlignment = taCenter;
  bool FFullRepaint = true;
  bool FLocked = false;
};

const EnumInfo& PanelBevelEnum();
