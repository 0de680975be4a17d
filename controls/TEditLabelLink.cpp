/*
 * Creates the caption label and keeps it in place beside its edit. Caption, position and spacing
 * changes, along with size changes reported by the label, all lead to Place. FollowEdit copies the
 * edit's parent, Enabled and Visible onto the label. The label is owned by the edit; the link only
 * holds a pointer and clears it in Forget.
 */
#include "TEditLabelLink.h"

#include "TWinControl.h"

// The edit owns the new label, so the label is freed with the edit and not by this link.
TEditLabelLink::TEditLabelLink(TWinControl& edit) : FEdit(edit), FLabel(new TEditLabel(&edit)) {
  FLabel->SetName("EditLabel");
  FLabel->AdjustBounds();
  FLabel->SetFocusControl(&edit);
  // The listener captures this link; the destructor clears it, so a label outliving the link never
  // calls into it.
  FLabel->SetSizeListener([this] { Place(); });
  FollowEdit();
}

TEditLabelLink::~TEditLabelLink() {
  if (FLabel) FLabel->SetSizeListener(nullptr);
}

std::string TEditLabelLink::Caption() const { return FLabel ? FLabel->GetCaption() : std::string(); }

void TEditLabelLink::SetCaption(const std::string& caption) {
  if (!FLabel) return;
  FLabel->SetCaption(caption);
  Place();
}

void TEditLabelLink::SetPosition(TLabelPosition position) {
  FPosition = position;
  Place();
}

void TEditLabelLink::SetSpacing(int spacing) {
  if (spacing < 0) return;
  FSpacing = spacing;
  Place();
}

void TEditLabelLink::Place() {
  if (!FLabel) return;
  const int width = FLabel->GetWidth();
  const int height = FLabel->GetHeight();
  // For example, an edit height of 21 and a label height of 13 place the label 4 pixels below the
  // edit's top.
  const int besideTop = FEdit.GetTop() + (FEdit.GetHeight() - height) / 2;
  switch (FPosition) {
    case lpAbove:
      FLabel->SetBounds(FEdit.GetLeft(), FEdit.GetTop() - height - FSpacing, width, height);
      break;
    case lpBelow:
      FLabel->SetBounds(FEdit.GetLeft(), FEdit.GetTop() + FEdit.GetHeight() + FSpacing, width, height);
      break;
    case lpLeft:
      FLabel->SetBounds(FEdit.GetLeft() - width - FSpacing, besideTop, width, height);
      break;
    case lpRight:
      FLabel->SetBounds(FEdit.GetLeft() + FEdit.GetWidth() + FSpacing, besideTop, width, height);
      break;
  }
}

void TEditLabelLink::FollowEdit() {
  if (!FLabel) return;
  FLabel->SetParent(FEdit.GetParent());
  FLabel->SetEnabled(FEdit.GetEnabled());
  FLabel->SetVisible(FEdit.GetVisible());
  Place();
}

void TEditLabelLink::Forget(const TComponent* component) {
  // Only the link's own label is cleared; other components are ignored.
  if (component == FLabel) FLabel = nullptr;
}
