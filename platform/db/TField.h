#pragma once
// A field of a data set: its name, display label, kind and the value in the data set's current
// record. Text is the value as shown and typed: OnGetText and OnSetText, when assigned, replace
// the plain conversion (used to convert texts between code pages).

#include <string>

#include "TComponent.h"
#include "Variant.h"

class TDataSet;

enum TFieldType : uint8_t { ftUnknown, ftString, ftInteger, ftBoolean, ftFloat, ftDateTime, ftMemo };

class TField;
using TFieldGetTextEvent = TEvent<TField*, std::string&, bool>;  // Sender, Text, DisplayText
using TFieldSetTextEvent = TEvent<TField*, const std::string&>;
using TFieldNotifyEvent = TEvent<TField*>;

class TField : public TComponent {
 public:
  explicit TField(TComponent* owner);
  ~TField() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TDataSet* GetDataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* dataSet);
  const std::string& GetFieldName() const { return FFieldName; }
  void SetFieldName(const std::string& name) { FFieldName = name; }
  // The label shown for the field; the field name until one is set.
  std::string GetDisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const std::string& label) { FDisplayLabel = label; }
  TFieldType GetDataType() const { return FDataType; }
  void SetDataType(TFieldType type) { FDataType = type; }
  int GetSize() const { return FSize; }
  void SetSize(int size) { FSize = size; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  bool GetRequired() const { return FRequired; }
  void SetRequired(bool value) { FRequired = value; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  int Index() const;
  // The column of the data set's records this field reads and writes; -1 when the records have
  // no column for it.
  int Column() const { return FColumn; }

  // The value of the current record; setting puts the data set in edit mode when it browses.
  Variant GetValue() const;
  void SetValue(const Variant& value);
  bool IsNull() const { return GetValue().IsBlank(); }
  std::string GetAsString() const;
  void SetAsString(const std::string& value) { SetValue(Variant(value)); }
  int GetAsInteger() const;
  void SetAsInteger(int value) { SetValue(Variant(value)); }
  double GetAsFloat() const;
  void SetAsFloat(double value) { SetValue(Variant(value)); }
  bool GetAsBoolean() const;
  void SetAsBoolean(bool value) { SetValue(Variant(value)); }
  void Clear() { SetValue(Variant::Null()); }

  // The value as edited, and as displayed.
  std::string GetText() const { return TextOf(false); }
  void SetText(const std::string& text);
  std::string GetDisplayText() const { return TextOf(true); }

  // A field nested in a data set's description belongs to that data set.
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;
  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;

 private:
  friend class TDataSet;
  std::string TextOf(bool display) const;

  TDataSet* FDataSet = nullptr;
  int FColumn = -1;
  std::string FFieldName;
  std::string FDisplayLabel;
  TFieldType FDataType = ftUnknown;
  int FSize = 0;
  bool FReadOnly = false;
  bool FRequired = false;
  bool FVisible = true;
};

const EnumInfo& FieldTypeEnum();
