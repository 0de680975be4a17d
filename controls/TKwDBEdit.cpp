/*
 * Gives a data-aware edit, TDBEdit, the same caption label that TKwEdit gives a plain edit,
 * through a TEditLabelLink held in FLabel. After every bounds change the label is placed again,
 * and after a change of parent, Visible or Enabled it is made to follow the edit. A component
 * being removed is passed to the link. StaticClass publishes the label's Caption, its read-only
 * EditLabel, LabelPosition (default lpLeft) and LabelSpacing (default 4).
 */
#include "TKwDBEdit.h"

#include "ClassBuilder.h"

namespace {
// Calling StaticClass while the file's statics are initialised registers the class without waiting
// for a first use.
[[maybe_unused]] const ClassInfo& Registered = TKwDBEdit::StaticClass();
}  // namespace

TKwDBEdit::TKwDBEdit(TComponent* owner) : TDBEdit(owner) {}

const ClassInfo& TKwDBEdit::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TKwDBEdit>("TKwDBEdit", TDBEdit::StaticClass())
          .Property("Caption", &TKwDBEdit::GetLabelCaption, &TKwDBEdit::SetLabelCaption, "")
          .Object("EditLabel", &TKwDBEdit::GetEditLabel, nullptr)
          .Enum("LabelPosition", &TKwDBEdit::GetLabelPosition, &TKwDBEdit::SetLabelPosition, LabelPositionEnum(), lpLeft)
          .Property("LabelSpacing", &TKwDBEdit::GetLabelSpacing, &TKwDBEdit::SetLabelSpacing, 4)
          .Build();
  return info;
}

void TKwDBEdit::SetBounds(int left, int top, int width, int height) {
  TDBEdit::SetBounds(left, top, width, height);
  // The base call comes first, so the label is placed against the edit's new bounds and not its
  // old ones.
  FLabel.Place();
}

void TKwDBEdit::SetParent(TWinControl* parent) {
  TDBEdit::SetParent(parent);
  FLabel.FollowEdit();
}

void TKwDBEdit::VisibleChanged() {
  TDBEdit::VisibleChanged();
  FLabel.FollowEdit();
}

void TKwDBEdit::EnabledChanged() {
  TDBEdit::EnabledChanged();
  FLabel.FollowEdit();
}

void TKwDBEdit::Notification(TComponent* component, TOperation operation) {
  TDBEdit::Notification(component, operation);
  // Only removals reach the link, which can then let go of the label if it is the component going
  // away.
  if (operation == opRemove) FLabel.Forget(component);
}
