/*
 * A tool bar button whose Style decides its behaviour: check buttons toggle Down, with grouped
 * neighbours kept exclusive; drop-down buttons open their menu from an arrow at the right edge;
 * separators are narrow gaps. Changes of style, parent and caption make the parent tool bar
 * rearrange. The drop-down menu and menu item are held by pointer and cleared through free
 * notification; a menu item supplies caption, hint and image and takes the click when OnClick is
 * unassigned.
 */
#include "TToolButton.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "ClassBuilder.h"
#include "TMenuItem.h"
#include "TPopupMenu.h"
#include "TToolBar.h"
#include "TWeakRef.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TToolButton::StaticClass();
}  // namespace

const EnumInfo& ToolButtonStyleEnum() {
  static const EnumInfo info("TToolButtonStyle", {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"});
  return info;
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

const ClassInfo& TToolButton::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TToolButton>("TToolButton", TGraphicControl::StaticClass())
          .Property("AllowAllUp", &TToolButton::GetAllowAllUp, &TToolButton::SetAllowAllUp, false)
          .Property("AutoSize", &TToolButton::GetAutoSize, &TToolButton::SetAutoSize, false)
          .Property("Caption", &TToolButton::GetCaption, &TToolButton::SetCaption, "")
          .Property("Down", &TToolButton::GetDown, &TToolButton::SetDown, false)
          .Object("DropdownMenu", &TToolButton::GetDropdownMenu, &TToolButton::SetDropdownMenu)
          .Property("Grouped", &TToolButton::GetGrouped, &TToolButton::SetGrouped, false)
          .Property("ImageIndex", &TToolButton::GetImageIndex, &TToolButton::SetImageIndex, -1)
          .Property("Indeterminate", &TToolButton::GetIndeterminate, &TToolButton::SetIndeterminate, false)
          .Property("Marked", &TToolButton::GetMarked, &TToolButton::SetMarked, false)
          .Object("MenuItem", &TToolButton::GetMenuItem, &TToolButton::SetMenuItem)
          .Enum("Style", &TToolButton::GetStyle, &TToolButton::SetStyle, ToolButtonStyleEnum(), tbsButton)
          .Property("Wrap", &TToolButton::GetWrap, &TToolButton::SetWrap, false)
          .Build();
  return info;
}

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(GetParent()); }

// A separator gets 8 pixels, which ArrangeButtons keeps as its width.
void TToolButton::SetStyle(TToolButtonStyle style) {
  FStyle = style;
  if (IsSeparator()) SetWidth(8);
  if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu) {
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = menu;
  if (menu) menu->FreeNotification(this);
}

// Caption, hint and image index are copied once, on assignment; later item changes are not
// followed, and clearing keeps the copied values.
void TToolButton::SetMenuItem(TMenuItem* item) {
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
  FMenuItem = item;
  if (!item) return;
  item->FreeNotification(this);
  SetCaption(item->GetCaption());
  SetHint(item->GetHint());
  SetImageIndex(item->GetImageIndex());
}

// Only an unbroken run of grouped check buttons on either side counts; the first other button ends
// it. Example: grouped check buttons A, B, C followed by plain D give B the mates A and C.
std::vector<TToolButton*> TToolButton::GroupMates() const {
  std::vector<TToolButton*> mates;
  TToolBar* bar = ToolBar();
  if (!bar || !FGrouped) return mates;
  // The grouped check buttons next to this one, on either side without a gap.
  const std::vector<TToolButton*> buttons = bar->ButtonList();
  const auto self = std::find(buttons.begin(), buttons.end(), this);
  if (self == buttons.end()) return mates;
  const auto isMate = [](const TToolButton* button) { return button->FGrouped && button->FStyle == tbsCheck; };
  for (auto it = std::make_reverse_iterator(self); it != buttons.rend() && isMate(*it); ++it) mates.push_back(*it);
  for (auto it = self + 1; it != buttons.end() && isMate(*it); ++it) mates.push_back(*it);
  return mates;
}

// A grouped button that is down stays down unless AllowAllUp, so one of the group stays pressed.
// Pressing one raises its mates directly.
void TToolButton::SetDown(bool down) {
  if (down == FDown) return;
  if (FDown && FGrouped && !FAllowAllUp) return;
  FDown = down;
  if (down) {
    for (TToolButton* mate : GroupMates()) mate->FDown = false;
  }
  Invalidate();
}

// The weak reference guards against the base handler's events destroying the button. A left press
// in the last ArrowWidth pixels of a drop-down button opens the menu and marks the press so the
// click that follows is swallowed.
void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TWeakRef<TToolButton> self(this);
  FArrowPressed = false;
  TGraphicControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft || FStyle != tbsDropDown || x < GetWidth() - ArrowWidth) return;
  FArrowPressed = true;
  ArrowClick();
}

// std::exchange clears the arrow flag, so only the click belonging to that arrow press is
// swallowed.
void TToolButton::Click() {
  if (std::exchange(FArrowPressed, false)) return;
  if (FStyle == tbsCheck) SetDown(!FDown);
  // The menu item's click stands in only when the button has no OnClick of its own.
  if (FMenuItem && !OnClick.Assigned()) {
    FMenuItem->Click();
    return;
  }
  TGraphicControl::Click();
}

// The new tool bar rearranges so the button takes its place.
void TToolButton::SetParent(TWinControl* parent) {
  TGraphicControl::SetParent(parent);
  if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

// Pops the menu at the button's bottom-left corner in screen coordinates, with the button recorded
// as its popup component.
void TToolButton::ArrowClick() {
  if (!FDropdownMenu) return;
  const TPoint below = ClientToScreen({0, GetHeight()});
  FDropdownMenu->SetPopupComponent(this);
  FDropdownMenu->Popup(below.X, below.Y);
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FDropdownMenu) FDropdownMenu = nullptr;
  if (component == FMenuItem) FMenuItem = nullptr;
}

// Caption width counts in the layout when the bar shows captions.
void TToolButton::TextChanged() {
  TGraphicControl::TextChanged();
  if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}
