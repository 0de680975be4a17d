/*
 * Binds a masked edit to a field of a data source's data set. A listener registered with the
 * source forwards data events: a record update writes the edit's value into the field, and a data
 * set change, or a field change while the user has not edited, reloads the text. FEdited records
 * user changes since the last load, and FLoading keeps the load's own SetText from counting as
 * one. Typing and deleting first call CanModifyField, which asks the source to enter edit mode.
 * Leaving the control writes the pending text back.
 */
#include "TDBEdit.h"

#include "ClassBuilder.h"
#include "TDataSource.h"
#include "TField.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TDBEdit::StaticClass();
}  // namespace

TDBEdit::TDBEdit(TComponent* owner) : TCustomMaskEdit(owner) {}

TDBEdit::~TDBEdit() {
  // The listener's lambda captures this, so it must be removed before the edit is gone.
  if (FDataSource) FDataSource->RemoveListener(FListener);
}

const ClassInfo& TDBEdit::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TDBEdit>("TDBEdit", TCustomMaskEdit::StaticClass())
                                     .Property("DataField", &TDBEdit::GetDataField, &TDBEdit::SetDataField, "")
                                     .Object("DataSource", &TDBEdit::GetDataSource, &TDBEdit::SetDataSource)
                                     .Build();
  return info;
}

void TDBEdit::SetDataSource(TDataSource* source) {
  // The same source again changes nothing and does not reload.
  if (source == FDataSource) return;
  if (FDataSource) {
    FDataSource->RemoveListener(FListener);
    // The old source must neither call the listener nor notify this edit when it is freed later.
    FDataSource->RemoveFreeNotification(this);
  }
  FDataSource = source;
  if (source) {
    source->FreeNotification(this);
    // The id is kept in FListener for removal; the field argument of the event is ignored.
    FListener = source->AddListener([this](TDataEvent event, TField*) { DataEvent(event); });
  }
  // With a null source Field() is null, so the text empties.
  LoadFromField();
}

void TDBEdit::SetDataField(const std::string& name) {
  FDataField = name;
  LoadFromField();
}

TField* TDBEdit::Field() const {
  if (!FDataSource || !FDataSource->GetDataSet() || FDataField.empty()) return nullptr;
  return FDataSource->GetDataSet()->FindField(FDataField);
}

void TDBEdit::DataEvent(int event) {
  if (event == deUpdateRecord) {
    UpdateData();
  } else if (event == deDataSetChange || (event == deFieldChange && !FEdited)) {
    LoadFromField();
  }
}

void TDBEdit::LoadFromField() {
  TField* field = Field();
  FLoading = true;
  // SetText takes the field's text as a value and formats it through the mask; an inactive data
  // set shows an empty text.
  SetText(field && field->GetDataSet()->GetActive() ? field->GetText() : std::string());
  FLoading = false;
  FEdited = false;
}

void TDBEdit::UpdateData() {
  TField* field = Field();
  if (!FEdited || !field) return;
  const TDataSetState state = field->GetDataSet()->State();
  // Outside dsEdit and dsInsert FEdited stays set, so a later post or exit can still write the
  // text.
  if (state != dsEdit && state != dsInsert) return;
  // Cleared first: should field->SetText raise deFieldChange, DataEvent then reloads the field's
  // own text.
  FEdited = false;
  field->SetText(GetText());
}

bool TDBEdit::CanModifyField() {
  TField* field = Field();
  if (!field) return true;
  // Edit is asked for on every modifying key while a field is bound; the state is read back
  // afterwards.
  FDataSource->Edit();
  const TDataSetState state = FDataSource->State();
  return !field->GetReadOnly() && (state == dsEdit || state == dsInsert);
}

void TDBEdit::KeyPress(char32_t& key) {
  // Keys below space pass on without the field check.
  if (key >= U' ' && !CanModifyField()) {
    key = 0;  // the field cannot take the typing
    return;
  }
  TCustomMaskEdit::KeyPress(key);
}

bool TDBEdit::DeleteChars(bool forward) {
  if (!CanModifyField()) return false;
  return TCustomMaskEdit::DeleteChars(forward);
}

void TDBEdit::Change() {
  // Loads through LoadFromField and edits without a bound field never mark the text as edited.
  if (!FLoading && Field()) FEdited = true;
  TCustomMaskEdit::Change();
}

void TDBEdit::DoExit() {
  // The field gets the text before the base exit handling runs.
  UpdateData();
  TCustomMaskEdit::DoExit();
}

void TDBEdit::Notification(TComponent* component, TOperation operation) {
  TCustomMaskEdit::Notification(component, operation);
  // The source is being freed, so only the pointer and listener id are dropped; RemoveListener is
  // not called on it.
  if (operation == opRemove && component == FDataSource) {
    FDataSource = nullptr;
    FListener = 0;
  }
}
