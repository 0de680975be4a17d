/*
 * Lays tool buttons out in one line from the left edge, in child order, and redoes the layout when
 * a size setting, caption display or list mode changes and when loading ends. Tool buttons are
 * found by filtering the child controls, so other children are left out of counting, indexing and
 * layout. The image list is held by pointer and cleared through free notification.
 */
#include "TToolBar.h"

#include <algorithm>

#include "Backend.h"
#include "ClassBuilder.h"
#include "ControlTypes.h"
#include "TImageList.h"
#include "TToolButton.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TToolBar::StaticClass();
}  // namespace

// Starts docked along the top, 150 by 29 pixels.
TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

const ClassInfo& TToolBar::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TToolBar>("TToolBar", TWinControl::StaticClass())
          .Property("ButtonHeight", &TToolBar::GetButtonHeight, &TToolBar::SetButtonHeight, 22)
          .Property("ButtonWidth", &TToolBar::GetButtonWidth, &TToolBar::SetButtonWidth, 23)
          .Property("Caption", &TToolBar::GetCaption, &TToolBar::SetCaption, "")
          .Property("Flat", &TToolBar::GetFlat, &TToolBar::SetFlat, false)
          .Object("Images", &TToolBar::GetImages, &TToolBar::SetImages)
          .Property("List", &TToolBar::GetList, &TToolBar::SetList, false)
          .Property("ShowCaptions", &TToolBar::GetShowCaptions, &TToolBar::SetShowCaptions, false)
          .Property("Wrapable", &TToolBar::GetWrapable, &TToolBar::SetWrapable, true)
          .Build();
  return info;
}

int TToolBar::ButtonCount() const { return static_cast<int>(ButtonList().size()); }

// The index counts only tool buttons among the children; a negative or too large index throws.
TToolButton* TToolBar::Buttons(int index) const {
  for (int i = 0; i < ControlCount(); ++i) {
    auto* button = dynamic_cast<TToolButton*>(Controls(i));
    if (button && index-- == 0) return button;
  }
  throw EInvalidOperation("Tool button index out of bounds");
}

std::vector<TToolButton*> TToolBar::ButtonList() const {
  std::vector<TToolButton*> buttons;
  for (int i = 0; i < ControlCount(); ++i) {
    if (auto* button = dynamic_cast<TToolButton*>(Controls(i))) buttons.push_back(button);
  }
  return buttons;
}

// Hidden buttons take no space. Separators keep their own width, at least 1; other buttons get
// ButtonWidth, widened under ShowCaptions to the StripAccel caption's text width plus 8. Example:
// ButtonWidth 23 and a caption 40 pixels wide give 48. All sit at the top, ButtonHeight high.
void TToolBar::ArrangeButtons() {
  int left = 0;
  for (TToolButton* button : ButtonList()) {
    if (!button->GetVisible()) continue;
    int width = button->IsSeparator() ? std::max(button->GetWidth(), 1) : FButtonWidth;
    if (FShowCaptions && !button->IsSeparator()) {
      const int textWidth = CurrentBackend().TextExtent(*button->GetFont(), StripAccel(button->GetCaption())).cx;
      width = std::max(width, textWidth + 8);
    }
    button->SetBounds(left, 0, width, FButtonHeight);
    left += width;
  }
}

// Buttons added while loading are placed once loading is done.
void TToolBar::Loaded() {
  TWinControl::Loaded();
  ArrangeButtons();
}

// Sizes below 1 are raised to 1, here and for the height.
void TToolBar::SetButtonWidth(int width) {
  FButtonWidth = std::max(width, 1);
  ArrangeButtons();
}

void TToolBar::SetButtonHeight(int height) {
  FButtonHeight = std::max(height, 1);
  ArrangeButtons();
}

void TToolBar::SetShowCaptions(bool show) {
  FShowCaptions = show;
  ArrangeButtons();
}

void TToolBar::SetList(bool list) {
  FList = list;
  ArrangeButtons();
}

// Free notification lets Notification clear the pointer when the image list is destroyed.
void TToolBar::SetImages(TImageList* images) {
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = images;
  if (images) images->FreeNotification(this);
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == FImages) FImages = nullptr;
}
