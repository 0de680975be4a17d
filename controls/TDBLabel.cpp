/*
 * Implements the attached label: setting any of its properties runs Refresh, which takes the field
 * caption and then aligns to the control. Whether another label already serves a control is found
 * by scanning the components of this label's parent and owner. Data awareness is detected at run
 * time through the control's published DataSource and DataField properties.
 */
#include "TDBLabel.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "Dialogs.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TWinControl.h"
#include "TypInfo.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TDBLabel::StaticClass();

// A null holder owns nothing. This label itself is skipped, so re-attaching to its own control is
// not a conflict.
bool OwnsLabelFor(const TComponent* holder, const TDBLabel* self, const TWinControl* control) {
  if (!holder) return false;
  for (int i = 0; i < holder->ComponentCount(); ++i) {
    auto* label = dynamic_cast<const TDBLabel*>(holder->Components(i));
    if (label && label != self && label->GetFocusControl() == control) return true;
  }
  return false;
}

// The data set behind a control's published DataSource property; nullptr when there is none.
TDataSet* DataSetOf(const TWinControl& control) {
  // The property is checked for existence and for class kind before it is read, so controls
  // without a data source return nullptr.
  const PropInfo* prop = GetPropInfo(control, "DataSource");
  if (!prop || prop->Kind != tkClass) return nullptr;
  auto* source = dynamic_cast<TDataSource*>(GetObjectProp(control, "DataSource"));
  return source ? source->GetDataSet() : nullptr;
}

}  // namespace

const char* const DBLabelTakenText = "不能同时有两个 DBLabel 指到同一个 Control.";

const EnumInfo& PosEnum() {
  static const EnumInfo info("TPos", {"psTop", "psLeft", "psRight", "psBottom"});
  return info;
}

TDBLabel::TDBLabel(TComponent* owner) : TLabel(owner) { SetCaption("挂靠标签"); }

const ClassInfo& TDBLabel::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TDBLabel>("TDBLabel", TLabel::StaticClass())
          .Object("FocusControl", &TDBLabel::GetFocusControl, &TDBLabel::SetFocusControl)
          .Property("AutoAlign", &TDBLabel::GetAutoAlign, &TDBLabel::SetAutoAlign, true)
          .Property("AutoCaption", &TDBLabel::GetAutoCaption, &TDBLabel::SetAutoCaption, true)
          .Enum("Pos", &TDBLabel::GetPos, &TDBLabel::SetPos, PosEnum(), psLeft)
          .Property("Gap", &TDBLabel::GetGap, &TDBLabel::SetGap, 4)
          .Property("Caption", &TDBLabel::GetCaption, &TDBLabel::SetCaption, "挂靠标签")
          .Build();
  return info;
}

bool TDBLabel::ServedByAnother(const TWinControl* control) const {
  return OwnsLabelFor(GetParent(), this, control) || OwnsLabelFor(Owner(), this, control);
}

void TDBLabel::SetFocusControl(TWinControl* control) {
  // Setting the same control again does nothing; nullptr skips the conflict check and detaches.
  if (control && control == GetFocusControl()) return;
  if (control && ServedByAnother(control)) {
    MessageDlg(DBLabelTakenText, mtError, SetOf(mbOK));
    return;
  }
  TLabel::SetFocusControl(control);
  Refresh();
}

void TDBLabel::SetAutoAlign(bool autoAlign) {
  FAutoAlign = autoAlign;
  Refresh();
}

void TDBLabel::SetAutoCaption(bool autoCaption) {
  FAutoCaption = autoCaption;
  Refresh();
}

void TDBLabel::SetPos(TPos pos) {
  if (pos == FPos) return;
  FPos = pos;
  Refresh();
}

void TDBLabel::SetGap(int gap) {
  // For example, 300 is stored as 255 and −1 as 0.
  gap = std::clamp(gap, 0, 255);
  if (gap == FGap) return;
  FGap = gap;
  Refresh();
}

void TDBLabel::Refresh() {
  TakeFieldCaption();
  AlignToControl();
}

void TDBLabel::TakeFieldCaption() {
  TWinControl* control = GetFocusControl();
  if (!FAutoCaption || !control) return;
  try {
    TDataSet* dataSet = DataSetOf(*control);
    if (!dataSet) return;
    // A field name that FindField does not know leaves the caption unchanged.
    if (TField* field = dataSet->FindField(GetStrProp(*control, "DataField"))) SetCaption(field->GetDisplayLabel());
  } catch (const std::exception&) {
    // A control without a data field or a data set that cannot answer keeps the caption.
  }
}

void TDBLabel::AlignToControl() {
  const TWinControl* control = GetFocusControl();
  if (!FAutoAlign || !control) return;
  int left = control->GetLeft();
  int top = control->GetTop();
  switch (FPos) {
    case psTop:
      top = control->GetTop() - GetHeight() - FGap;
      break;
    case psBottom:
      top = control->GetTop() + control->GetHeight() + FGap;
      break;
    case psLeft:
    case psRight:
      // With equal heights the label keeps the control's top. Otherwise it is centred: a control
      // at top 100 with height 21 and a label of height 13 gives 100+10−6 = 104.
      if (control->GetHeight() != GetHeight()) top = control->GetTop() + control->GetHeight() / 2 - GetHeight() / 2;
      // psLeft example: control left 50, label width 40 and gap 4 give left 6.
      left = FPos == psLeft ? control->GetLeft() - GetWidth() - FGap : control->GetLeft() + control->GetWidth() + FGap;
      break;
  }
  // A negative position, such as a label above a control near the top, is clamped to 0.
  SetBounds(std::max(left, 0), std::max(top, 0), GetWidth(), GetHeight());
}
