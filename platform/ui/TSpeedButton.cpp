/*
 * Gives the speed button its grouped down state. GroupMates collects the siblings under the same
 * parent with the same nonzero GroupIndex, and SetDown, SetGroupIndex and SetAllowAllUp keep those
 * siblings consistent. Click toggles Down for grouped buttons before it fires OnClick.
 */
#include "TSpeedButton.h"

#include "ClassBuilder.h"
#include "TWinControl.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TSpeedButton::StaticClass();
}  // namespace

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 23, 22);
  // Any glyph change repaints the button.
  FGlyph.OnChange = [this] { Invalidate(); };
}

const ClassInfo& TSpeedButton::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TSpeedButton>("TSpeedButton", TGraphicControl::StaticClass())
          .Property("AllowAllUp", &TSpeedButton::GetAllowAllUp, &TSpeedButton::SetAllowAllUp, false)
          .Property("GroupIndex", &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex, 0)
          .Property("Down", &TSpeedButton::GetDown, &TSpeedButton::SetDown, false)
          .Property("Caption", &TSpeedButton::GetCaption, &TSpeedButton::SetCaption, "")
          .Property("Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat, false)
          .Object("Glyph", &TSpeedButton::GetGlyph, &TSpeedButton::SetGlyph)
          .Enum("Layout", &TSpeedButton::GetLayout, &TSpeedButton::SetLayout, ButtonLayoutEnum(), blGlyphLeft)
          .Property("Margin", &TSpeedButton::GetMargin, &TSpeedButton::SetMargin, -1)
          .Property("NumGlyphs", &TSpeedButton::GetNumGlyphs, &TSpeedButton::SetNumGlyphs, 1)
          .Property("Spacing", &TSpeedButton::GetSpacing, &TSpeedButton::SetSpacing, 4)
          .Property("Transparent", &TSpeedButton::GetTransparent, &TSpeedButton::SetTransparent, true)
          .Build();
  return info;
}

void TSpeedButton::SetFlat(bool flat) {
  FFlat = flat;
  Invalidate();
}

std::vector<TSpeedButton*> TSpeedButton::GroupMates() const {
  std::vector<TSpeedButton*> mates;
  TWinControl* parent = GetParent();
  if (!parent || FGroupIndex == 0) return mates;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
    if (other && other != this && other->FGroupIndex == FGroupIndex) mates.push_back(other);
  }
  return mates;
}

void TSpeedButton::SetGroupIndex(int index) {
  FGroupIndex = index;
  // Leaving all groups forces the button up. A button that is still down clears its new mates'
  // FDown directly, without repainting them.
  if (index == 0) FDown = false;
  if (!FDown) return;
  for (TSpeedButton* mate : GroupMates()) mate->FDown = false;
}

void TSpeedButton::SetDown(bool down) {
  // An ungrouped button can never be down.
  if (FGroupIndex == 0) down = false;
  if (down == FDown) return;
  // A down button goes up only when AllowAllUp is set. Without it, SetDown(false) on a down button
  // is ignored, so only pressing another mate releases it.
  if (FDown && !FAllowAllUp) return;
  FDown = down;
  if (down) {
    for (TSpeedButton* mate : GroupMates()) {
      mate->FDown = false;
      mate->Invalidate();
    }
  }
  Invalidate();
}

void TSpeedButton::SetAllowAllUp(bool allow) {
  FAllowAllUp = allow;
  // AllowAllUp is shared: setting it on one button copies it to every current mate.
  for (TSpeedButton* mate : GroupMates()) mate->FAllowAllUp = allow;
}

void TSpeedButton::Click() {
  // Example: GroupIndex 1, AllowAllUp false and the button down. Clicking calls SetDown(false),
  // which is refused, so the button stays down and OnClick still fires.
  if (FGroupIndex != 0) SetDown(!FDown);
  TGraphicControl::Click();
}
