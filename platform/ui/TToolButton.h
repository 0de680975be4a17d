#pragma once
// A button of a tool bar. Click() is the user's click on the button: a check button flips Down
// (within its group when Grouped), then OnClick fires. ArrowClick() is the click on the arrow of a
// drop-down button: it pops up DropdownMenu below the button. A left press on the rightmost
// ArrowWidth pixels of a drop-down button is such an arrow click, and no click of the button.

#include "TGraphicControl.h"

class TPopupMenu;
class TMenuItem;
class TToolBar;

enum TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
 public:
  explicit TToolButton(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TToolButtonStyle GetStyle() const { return FStyle; }
  void SetStyle(TToolButtonStyle style);
  TPopupMenu* GetDropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* menu);
  TMenuItem* GetMenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* item);
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index) { FImageIndex = index; }
  bool GetDown() const { return FDown; }
  void SetDown(bool down);
  bool GetGrouped() const { return FGrouped; }
  void SetGrouped(bool grouped) { FGrouped = grouped; }
  bool GetAllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool allow) { FAllowAllUp = allow; }
  bool GetIndeterminate() const { return FIndeterminate; }
  void SetIndeterminate(bool value) { FIndeterminate = value; }
  bool GetMarked() const { return FMarked; }
  void SetMarked(bool value) { FMarked = value; }
  bool GetWrap() const { return FWrap; }
  void SetWrap(bool value) { FWrap = value; }
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value) { FAutoSize = value; }
  bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
  TToolBar* ToolBar() const;

  static constexpr int ArrowWidth = 13;

  void Click() override;
  void ArrowClick();
  void SetParent(TWinControl* parent) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void TextChanged() override;

 private:
  // The check buttons around this one in its group: neighbours with Grouped set.
  std::vector<TToolButton*> GroupMates() const;

  TToolButtonStyle FStyle = tbsButton;
  TPopupMenu* FDropdownMenu = nullptr;
  TMenuItem* FMenuItem = nullptr;
  int FImageIndex = -1;
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
  bool FIndeterminate = false;
  bool FMarked = false;
  bool FWrap = false;
  bool FAutoSize = false;
  bool FArrowPressed = false;  // the press was on the arrow: the release clicks nothing
};

const EnumInfo& ToolButtonStyleEnum();
