#pragma once
// An edit bound to a field of a data set through a data source: it shows the field's text of the
// current record, typing puts the data set in edit mode (when the source allows), and the typed
// text goes into the field (through its OnSetText) when the record is posted or the edit is left.

#include "TCustomMaskEdit.h"

class TDataSource;
class TField;

class TDBEdit : public TCustomMaskEdit {
 public:
  explicit TDBEdit(TComponent* owner);
  ~TDBEdit() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TDataSource* GetDataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* source);
  const std::string& GetDataField() const { return FDataField; }
  void SetDataField(const std::string& name);
  // The bound field; nullptr when the source, its data set or the field is missing.
  TField* Field() const;

 protected:
  void Change() override;
  void DoExit() override;
  void KeyPress(char32_t& key) override;
  // Backspace and Delete, like typing, need the field to be editable.
  bool DeleteChars(bool forward) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Puts the data set in edit mode when the source allows; answers whether the bound field can
  // take a change now (true when no field is bound).
  bool CanModifyField();
  void DataEvent(int event);
  void LoadFromField();
  void UpdateData();

  TDataSource* FDataSource = nullptr;
  int FListener = 0;
  std::string FDataField;
  bool FLoading = false;
  bool FEdited = false;
};
