/*
 * A field reads and writes one column of its data set's current record through the data set's
 * FieldValue and SetFieldValue. SetDataSet keeps the data set's field lists in step, and the
 * destructor detaches the field. Typed getters turn a blank value into an empty string, 0 or
 * false. Text goes through OnGetText or OnSetText when they are assigned.
 */
#include "TField.h"

#include "ClassBuilder.h"
#include "TDataSet.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TField::StaticClass();
}  // namespace

const EnumInfo& FieldTypeEnum() {
  // The names follow the order of TFieldType.
  static const EnumInfo info("TFieldType",
                             {"ftUnknown", "ftString", "ftInteger", "ftBoolean", "ftFloat", "ftDateTime", "ftMemo"});
  return info;
}

TField::TField(TComponent* owner) : TComponent(owner) {}

TField::~TField() { SetDataSet(nullptr); }

const ClassInfo& TField::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TField>("TField", TComponent::StaticClass())
          .Property("DisplayLabel", &TField::GetDisplayLabel, &TField::SetDisplayLabel, "")
          .Property("FieldName", &TField::GetFieldName, &TField::SetFieldName, "")
          .Property("ReadOnly", &TField::GetReadOnly, &TField::SetReadOnly, false)
          .Property("Required", &TField::GetRequired, &TField::SetRequired, false)
          .Property("Size", &TField::GetSize, &TField::SetSize, 0)
          .Property("Visible", &TField::GetVisible, &TField::SetVisible, true)
          .Object("DataSet", &TField::GetDataSet, &TField::SetDataSet)
          .Event("OnChange", &TField::OnChange)
          .Event("OnGetText", &TField::OnGetText)
          .Event("OnSetText", &TField::OnSetText)
          .Event("OnValidate", &TField::OnValidate)
          .Build();
  return info;
}

// Detaching from the old set also clears the field's column, through RemoveField.
void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == FDataSet) return;
  if (FDataSet) FDataSet->RemoveField(this);
  FDataSet = dataSet;
  if (dataSet) dataSet->AddField(this);
}

TComponent* TField::GetParentComponent() const { return FDataSet; }

void TField::SetParentComponent(TComponent* parent) {
  // Parents that are not data sets are ignored.
  if (auto* dataSet = dynamic_cast<TDataSet*>(parent)) SetDataSet(dataSet);
}

// The position in the data set's field list, or -1 when detached.
int TField::Index() const {
  if (!FDataSet) return -1;
  for (int i = 0; i < FDataSet->FieldCount(); ++i) {
    if (FDataSet->Fields(i) == this) return i;
  }
  return -1;
}

Variant TField::GetValue() const { return FDataSet ? FDataSet->FieldValue(*this) : Variant::Null(); }

// Raises without a data set or when read-only. OnChange fires only after the data set has accepted
// the value.
void TField::SetValue(const Variant& value) {
  if (!FDataSet) throw EDatabaseError("Field '" + FFieldName + "' has no data set");
  if (FReadOnly) throw EDatabaseError("Field '" + FFieldName + "' cannot be modified");
  FDataSet->SetFieldValue(*this, value);
  OnChange(this);
}

std::string TField::GetAsString() const {
  const Variant value = GetValue();
  return value.IsBlank() ? std::string() : value.ToString();
}

int TField::GetAsInteger() const {
  const Variant value = GetValue();
  return value.IsBlank() ? 0 : value.ToInt();
}

double TField::GetAsFloat() const {
  const Variant value = GetValue();
  return value.IsBlank() ? 0.0 : value.ToDouble();
}

bool TField::GetAsBoolean() const {
  const Variant value = GetValue();
  return !value.IsBlank() && value.ToBool();
}

std::string TField::TextOf(bool display) const {
  std::string text = GetAsString();
  // The handler may rewrite the text. The const_cast is needed because the event takes a non-const
  // sender.
  if (OnGetText.Assigned()) OnGetText(const_cast<TField*>(this), text, display);
  return text;
}

void TField::SetText(const std::string& text) {
  // An assigned OnSetText replaces the plain conversion completely, and the value is left to the
  // handler.
  if (OnSetText.Assigned()) {
    OnSetText(this, text);
    return;
  }
  SetAsString(text);
}
