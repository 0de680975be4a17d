/*
 * Pairs a data edit with a lookup speed button it creates with itself as owner. The overrides for
 * bounds, parent, visibility and enabled state pass each change on through FollowEdit or
 * PlaceButton, so the button stays right of the edit as a square of its height. Button properties
 * are forwarded and answer 0 or an empty hint once Notification has recorded the button's removal.
 * A click runs OnDialog when assigned, otherwise requests the lookup for this edit.
 */
#include "TKwBtnDBEdit.h"

#include "ClassBuilder.h"
#include "LookupRequest.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TKwBtnDBEdit::StaticClass();
}  // namespace

TKwBtnDBEdit::TKwBtnDBEdit(TComponent* owner) : TKwDBEdit(owner) {
  FButton = new TGSpeedButton(this);
  FButton->SetName("F2Button");
  FButton->SetFlat(true);
  FButton->SetGlyphIndex(GlyphLookup);
  FButton->OnClick = TNotifyEvent(this, &TKwBtnDBEdit::ButtonClick);
  // Run once here so the button starts with the edit's parent, state and position.
  FollowEdit();
}

TKwBtnDBEdit::~TKwBtnDBEdit() {
  // Clears the handler so the button holds no call into this edit while the rest of the edit is
  // torn down.
  if (FButton) FButton->OnClick = nullptr;
}

const ClassInfo& TKwBtnDBEdit::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TKwBtnDBEdit>("TKwBtnDBEdit", TKwDBEdit::StaticClass())
          .Property("ButtonHint", &TKwBtnDBEdit::GetButtonHint, &TKwBtnDBEdit::SetButtonHint, "")
          .Property("ButtonSpacing", &TKwBtnDBEdit::GetButtonSpacing, &TKwBtnDBEdit::SetButtonSpacing, 2)
          .Object("F2Button", &TKwBtnDBEdit::GetF2Button, nullptr)
          .Property("GlyphIndex", &TKwBtnDBEdit::GetGlyphIndex, &TKwBtnDBEdit::SetGlyphIndex, GlyphLookup)
          .Event("OnDialog", &TKwBtnDBEdit::OnDialog)
          .Build();
  return info;
}

void TKwBtnDBEdit::SetButtonSpacing(int spacing) {
  FButtonSpacing = spacing;
  PlaceButton();
}

int TKwBtnDBEdit::GetGlyphIndex() const { return FButton ? FButton->GetGlyphIndex() : 0; }

void TKwBtnDBEdit::SetGlyphIndex(int index) {
  if (FButton) FButton->SetGlyphIndex(index);
}

std::string TKwBtnDBEdit::GetButtonHint() const { return FButton ? FButton->GetHint() : std::string(); }

void TKwBtnDBEdit::SetButtonHint(const std::string& hint) {
  if (FButton) FButton->SetHint(hint);
}

void TKwBtnDBEdit::PlaceButton() {
  if (!FButton) return;
  // Example: an edit at left 0, width 80, height 24 with spacing 2 puts the 24 by 24 button at
  // left 82.
  FButton->SetBounds(GetLeft() + GetWidth() + FButtonSpacing, GetTop(), GetHeight(), GetHeight());
}

void TKwBtnDBEdit::FollowEdit() {
  if (!FButton) return;
  FButton->SetParent(GetParent());
  FButton->SetEnabled(GetEnabled());
  FButton->SetVisible(GetVisible());
  PlaceButton();
}

void TKwBtnDBEdit::SetBounds(int left, int top, int width, int height) {
  TKwDBEdit::SetBounds(left, top, width, height);
  PlaceButton();
}

void TKwBtnDBEdit::SetParent(TWinControl* parent) {
  TKwDBEdit::SetParent(parent);
  FollowEdit();
}

void TKwBtnDBEdit::VisibleChanged() {
  TKwDBEdit::VisibleChanged();
  FollowEdit();
}

void TKwBtnDBEdit::EnabledChanged() {
  TKwDBEdit::EnabledChanged();
  FollowEdit();
}

void TKwBtnDBEdit::Notification(TComponent* component, TOperation operation) {
  TKwDBEdit::Notification(component, operation);
  if (operation == opRemove && component == FButton) FButton = nullptr;
}

void TKwBtnDBEdit::ButtonClick(TObject*) {
  if (OnDialog.Assigned()) {
    OnDialog(this);
    return;
  }
  RequestLookupFor(this);
}
