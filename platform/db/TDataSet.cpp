/*
 * Keeps records in memory as rows of Variants, with FOrder giving the display order and FCurrent
 * indexing into FOrder. Opening fills the rows through InternalOpen and sorts them through
 * SortRecords. Editing copies a row into FBuffer, and Post writes it back, re-sorts and finds the
 * record again. Every change of record, field or state goes through Notify to the attached data
 * sources, which pass it on to their controls. Fields created by BindField are owned here and
 * freed on closing; persistent fields only lose their column.
 */
#include "TDataSet.h"

#include <algorithm>
#include <utility>

#include "ClassBuilder.h"
#include "TDataSource.h"
#include "TField.h"
#include "TStringField.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TDataSet::StaticClass();

// Picks the kind of an automatically created field from the type of a sample value; any type not
// listed becomes a string field.
TFieldType TypeOf(const Variant& sample) {
  switch (sample.VType() & varTypeMask) {
    case varSmallint:
    case varInteger:
    case varInt64:
      return ftInteger;
    case varDouble:
      return ftFloat;
    case varBoolean:
      return ftBoolean;
    case varDate:
      return ftDateTime;
    default:
      return ftString;
  }
}
}  // namespace

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

// Clears the back pointers of data sources and fields so they no longer reach a destroyed data
// set.
TDataSet::~TDataSet() {
  for (TDataSource* source : FSources) source->FDataSet = nullptr;
  for (TField* field : FFields) field->FDataSet = nullptr;
}

const ClassInfo& TDataSet::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TDataSet>("TDataSet", TComponent::StaticClass())
                                     .Property("Active", &TDataSet::GetActive, &TDataSet::SetActive, false)
                                     .Event("AfterClose", &TDataSet::AfterClose)
                                     .Event("AfterOpen", &TDataSet::AfterOpen)
                                     .Event("AfterPost", &TDataSet::AfterPost)
                                     .Event("AfterScroll", &TDataSet::AfterScroll)
                                     .Event("BeforeClose", &TDataSet::BeforeClose)
                                     .Event("BeforeOpen", &TDataSet::BeforeOpen)
                                     .Event("BeforePost", &TDataSet::BeforePost)
                                     .Event("OnNewRecord", &TDataSet::OnNewRecord)
                                     .Build();
  return info;
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  if (FStreamedActive) SetActive(true);
}

// While loading, the wanted state is only stored and applied by Loaded. On opening, a failure in
// InternalOpen or in sorting is undone by InternalClose and rethrown, so the set stays inactive.
void TDataSet::SetActive(bool active) {
  if (InState(csLoading)) {
    FStreamedActive = active;
    return;
  }
  if (active == GetActive()) return;
  if (active) {
    BeforeOpen(this);
    try {
      InternalOpen();
      ResetOrder();
    } catch (...) {
      InternalClose();
      throw;
    }
    SetState(dsBrowse);
    // Puts the set on the first record with Bof set.
    MoveTo(-1);
    Notify(deDataSetChange);
    AfterOpen(this);
    return;
  }
  BeforeClose(this);
  FBuffer.clear();
  InternalClose();
  SetState(dsInactive);
  Notify(deDataSetChange);
  AfterClose(this);
}

// A copy of FCreatedFields is walked because a field's destructor calls SetDataSet(nullptr), which
// reaches RemoveField and erases the field from this list.
void TDataSet::InternalClose() {
  FRecords.clear();
  FOrder.clear();
  FCurrent = 0;
  FEof = FBof = true;
  for (TField* field : std::vector<TField*>(FCreatedFields)) field->Free();
  FCreatedFields.clear();
  for (TField* field : FFields) field->FColumn = -1;
  FColumnCount = 0;
}

// A persistent field with that name is reused; otherwise a field of the sample's kind is created
// and owned by the set. For example, binding columns 0, 1 and 2 in turn leaves them first in
// FFields, and the min keeps the insert position within the list.
TField* TDataSet::BindField(const std::string& name, int column, const Variant& sample) {
  TField* field = FindField(name);
  if (!field) {
    field = TypeOf(sample) == ftString ? new TStringField(this) : new TField(this);
    field->SetFieldName(name);
    field->SetDataType(TypeOf(sample));
    field->SetDataSet(this);
    FCreatedFields.push_back(field);
  }
  field->FColumn = column;
  FColumnCount = std::max(FColumnCount, column + 1);
  // Fields are listed in column order; fields without a column follow.
  FFields.erase(std::remove(FFields.begin(), FFields.end(), field), FFields.end());
  FFields.insert(FFields.begin() + std::min(column, FieldCount()), field);
  return field;
}

void TDataSet::AddField(TField* field) {
  if (std::find(FFields.begin(), FFields.end(), field) == FFields.end()) FFields.push_back(field);
}

void TDataSet::RemoveField(TField* field) {
  field->FColumn = -1;
  FFields.erase(std::remove(FFields.begin(), FFields.end(), field), FFields.end());
  FCreatedFields.erase(std::remove(FCreatedFields.begin(), FCreatedFields.end(), field), FCreatedFields.end());
}

TField* TDataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount()) throw EDatabaseError("Field index out of range");
  return FFields[static_cast<size_t>(index)];
}

TField* TDataSet::FindField(std::string_view name) const {
  for (TField* field : FFields) {
    if (SameText(field->GetFieldName(), name)) return field;
  }
  return nullptr;
}

TField* TDataSet::FieldByName(std::string_view name) const {
  TField* field = FindField(name);
  if (!field) throw EDatabaseError(GetName() + ": Field '" + std::string(name) + "' not found");
  return field;
}

void TDataSet::AddSource(TDataSource* source) { FSources.push_back(source); }

void TDataSet::RemoveSource(TDataSource* source) {
  FSources.erase(std::remove(FSources.begin(), FSources.end(), source), FSources.end());
}

void TDataSet::Notify(TDataEvent event, TField* field) {
  // While controls are disabled, only deUpdateRecord still goes out, so Post can still collect
  // pending edits. A copy of FSources is walked so that a handler can detach a source.
  if (ControlsDisabled() && event != deUpdateRecord) return;
  for (TDataSource* source : std::vector<TDataSource*>(FSources)) {
    if (source->GetEnabled()) source->DataEvent(event, field);
  }
}

void TDataSet::EnableControls() {
  // Extra calls do nothing once the count is zero. The call that reaches zero sends one
  // deDataSetChange so controls catch up with what they missed.
  if (FDisableCount > 0 && --FDisableCount == 0) Notify(deDataSetChange);
}

void TDataSet::SetState(TDataSetState state) {
  if (state == FState) return;
  FState = state;
  Notify(deUpdateState);
}

void TDataSet::CheckActive() const {
  if (!GetActive()) throw EDatabaseError(GetName() + ": Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckBrowse() {
  CheckActive();
  // Leaving edit mode to browse posts the pending edit, which may raise.
  if (FState == dsEdit || FState == dsInsert) Post();
}

// Starts from the identity order and lets the subclass sort it.
void TDataSet::ResetOrder() {
  FOrder.resize(FRecords.size());
  for (size_t i = 0; i < FOrder.size(); ++i) FOrder[i] = static_cast<int>(i);
  SortRecords();
}

// Out-of-range positions set Bof or Eof and clamp the current position. For example, with 3
// records, -1 gives Bof with position 0, and 3 gives Eof with position 2. An empty set has both
// flags set.
void TDataSet::MoveTo(int orderIndex) {
  const int count = RecordCount();
  FBof = orderIndex < 0 || count == 0;
  FEof = orderIndex >= count || count == 0;
  FCurrent = std::clamp(orderIndex, 0, std::max(count - 1, 0));
  Notify(deDataSetChange);
  AfterScroll(this);
}

void TDataSet::First() {
  CheckBrowse();
  MoveTo(-1);  // onto the first record, at the beginning (Bof)
}

void TDataSet::Last() {
  CheckBrowse();
  MoveTo(RecordCount() - 1);
}

void TDataSet::Next() {
  CheckBrowse();
  if (FEof) return;
  // Moving past the last record passes RecordCount so Eof is set while the last record stays
  // current.
  MoveTo(FCurrent + 1 >= RecordCount() ? RecordCount() : FCurrent + 1);
  if (!FEof) FBof = false;
}

void TDataSet::Prior() {
  CheckBrowse();
  if (FBof) return;
  MoveTo(FCurrent - 1);
  if (!FBof) FEof = false;
}

void TDataSet::SetRecNo(int recNo) {
  CheckBrowse();
  // Record numbers outside 1..RecordCount are ignored.
  if (recNo >= 1 && recNo <= RecordCount()) MoveTo(recNo - 1);
}

// While editing, values come from the buffer. Otherwise they come from the current record, and are
// Null when the set is inactive or empty.
Variant TDataSet::FieldValue(const TField& field) const {
  if (FState == dsInactive) return Variant::Null();
  if (FState == dsEdit || FState == dsInsert) return ValueAt(FBuffer, field.Column());
  const int record = CurrentRecord();
  if (record < 0) return Variant::Null();
  return ValueAt(FRecords[static_cast<size_t>(record)], field.Column());
}

Variant TDataSet::ValueAt(const std::vector<Variant>& row, int column) {
  if (column < 0 || static_cast<size_t>(column) >= row.size()) return Variant::Null();
  return row[static_cast<size_t>(column)];
}

// Raises unless the set is in edit or insert mode. OnValidate runs after the buffer holds the new
// value.
void TDataSet::SetFieldValue(TField& field, const Variant& value) {
  if (FState != dsEdit && FState != dsInsert)
    throw EDatabaseError(GetName() + ": Dataset not in edit or insert mode");
  const int column = field.Column();
  if (column < 0 || static_cast<size_t>(column) >= FBuffer.size())
    throw EDatabaseError(GetName() + ": Field '" + field.GetFieldName() + "' has no column in the records");
  FBuffer[static_cast<size_t>(column)] = value;
  field.OnValidate(&field);
  Notify(deFieldChange, &field);
}

void TDataSet::Edit() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) return;
  if (IsEmpty()) {
    Insert();
    return;
  }
  // The copy is padded to FColumnCount so that columns bound after the record was filled can be
  // written.
  FBuffer = FRecords[static_cast<size_t>(CurrentRecord())];
  FBuffer.resize(static_cast<size_t>(FColumnCount), Variant::Null());
  SetState(dsEdit);
}

void TDataSet::Insert() {
  CheckBrowse();
  FBuffer.assign(static_cast<size_t>(FColumnCount), Variant::Null());
  SetState(dsInsert);
  OnNewRecord(this);
  Notify(deDataSetChange);
}

void TDataSet::Append() {
  Insert();
  FCurrent = std::max(RecordCount() - 1, 0);
}

void TDataSet::UpdateRecord() {
  if (FState != dsEdit && FState != dsInsert) return;
  Notify(deUpdateRecord);
}

// UpdateRecord runs first so controls write their edits. The required check raises with the set
// still editing. FState is set directly so that deUpdateState goes out only after the cursor has
// moved to the stored record's new place in the sorted order.
void TDataSet::Post() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert) return;
  UpdateRecord();
  BeforePost(this);
  for (TField* field : FFields) {
    if (field->GetRequired() && field->IsNull())
      throw EDatabaseError("Field '" + field->GetFieldName() + "' must have a value");
  }
  const int record = StoreBuffer();
  FBuffer.clear();
  FState = dsBrowse;
  const auto position = std::find(FOrder.begin(), FOrder.end(), record);
  MoveTo(static_cast<int>(position - FOrder.begin()));
  Notify(deUpdateState);
  AfterPost(this);
}

int TDataSet::StoreBuffer() {
  // The order, and the replaced row or appended row, are kept so that a failing SortRecords can
  // restore them before rethrowing.
  const std::vector<int> order = FOrder;
  const bool inserting = FState == dsInsert;
  const int record = inserting ? static_cast<int>(FRecords.size()) : CurrentRecord();
  std::vector<Variant> previous;
  if (inserting) {
    FRecords.push_back(FBuffer);
    FOrder.push_back(record);
  } else {
    previous = std::exchange(FRecords[static_cast<size_t>(record)], FBuffer);
  }
  try {
    SortRecords();
  } catch (...) {
    FOrder = order;
    if (inserting) {
      FRecords.pop_back();
    } else {
      FRecords[static_cast<size_t>(record)] = std::move(previous);
    }
    throw;
  }
  return record;
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  FBuffer.clear();
  SetState(dsBrowse);
  Notify(deDataSetChange);
}

// In insert mode this only cancels the unsaved record. Otherwise, for example, FOrder [2,1,0] with
// FCurrent 1 deletes record 1, FOrder becomes [2,0], and positions above 1 shift down to give
// [1,0].
void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (IsEmpty()) throw EDatabaseError(GetName() + ": Cannot perform this operation on an empty dataset");
  FBuffer.clear();
  FState = dsBrowse;
  const int record = CurrentRecord();
  FRecords.erase(FRecords.begin() + record);
  FOrder.erase(FOrder.begin() + FCurrent);
  for (int& position : FOrder) position -= position > record ? 1 : 0;
  MoveTo(std::min(FCurrent, RecordCount() - 1));
}
