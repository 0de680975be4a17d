/*
 * Gives a plain TEdit a caption label through a TEditLabelLink held in FLabel. The label is placed
 * again after every bounds change and follows the edit's parent, Visible and Enabled, each time
 * after the base class has applied the change. StaticClass publishes the label's Caption, its
 * read-only EditLabel (no setter), LabelPosition (default lpLeft) and LabelSpacing (default 4).
 */
#include "TKwEdit.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TKwEdit::StaticClass();
}  // namespace

TKwEdit::TKwEdit(TComponent* owner) : TEdit(owner) {}

const ClassInfo& TKwEdit::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TKwEdit>("TKwEdit", TEdit::StaticClass())
          .Property("Caption", &TKwEdit::GetLabelCaption, &TKwEdit::SetLabelCaption, "")
          .Object("EditLabel", &TKwEdit::GetEditLabel, nullptr)
          .Enum("LabelPosition", &TKwEdit::GetLabelPosition, &TKwEdit::SetLabelPosition, LabelPositionEnum(), lpLeft)
          .Property("LabelSpacing", &TKwEdit::GetLabelSpacing, &TKwEdit::SetLabelSpacing, 4)
          .Build();
  return info;
}

void TKwEdit::SetBounds(int left, int top, int width, int height) {
  TEdit::SetBounds(left, top, width, height);
  // Placing after the base call measures the label against the bounds just set.
  FLabel.Place();
}

void TKwEdit::SetParent(TWinControl* parent) {
  TEdit::SetParent(parent);
  FLabel.FollowEdit();
}

void TKwEdit::VisibleChanged() {
  TEdit::VisibleChanged();
  FLabel.FollowEdit();
}

void TKwEdit::EnabledChanged() {
  TEdit::EnabledChanged();
  FLabel.FollowEdit();
}

void TKwEdit::Notification(TComponent* component, TOperation operation) {
  TEdit::Notification(component, operation);
  // Other operations are ignored; on a removal the link can drop the label if that is what goes
  // away.
  if (operation == opRemove) FLabel.Forget(component);
}
