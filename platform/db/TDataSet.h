#pragma once
// A set of records in memory with a current record, fields and the edit cycle (Edit or Insert,
// field values into a buffer, Post or Cancel). Subclasses fill the records when opened. Data
// sources attached to the data set hear of every change (see TDataSource).

#include <stdexcept>
#include <string>
#include <vector>

#include "Events.h"
#include "TComponent.h"
#include "EInvalidOperation.h"
#include "Variant.h"

class TDataSet;
class TField;
class TDataSource;

// A data set operation that fails: a closed or wrongly set up data set, a field that is missing
// or not being edited, a malformed data packet. It is an operation the data set's state does not
// allow, hence an EInvalidOperation.
class EDatabaseError : public EInvalidOperation {
 public:
  using EInvalidOperation::EInvalidOperation;
};

enum TDataSetState : uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert };
// What a data source is told: another record or a reopened set, a changed field, a changed state,
// and "write your edits into the fields now" before a post.
enum TDataEvent : uint8_t { deDataSetChange, deFieldChange, deUpdateState, deUpdateRecord };

using TDataSetNotifyEvent = TEvent<TDataSet*>;

class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* owner);
  ~TDataSet() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  bool GetActive() const { return FState != dsInactive; }
  void SetActive(bool active);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  void Loaded() override;

  int FieldCount() const { return static_cast<int>(FFields.size()); }
  TField* Fields(int index) const;
  TField* FindField(std::string_view name) const;
  // Raises EDatabaseError when there is no such field.
  TField* FieldByName(std::string_view name) const;

  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecordCount() const { return static_cast<int>(FOrder.size()); }
  // The current record's position, from 1; 0 when there is none.
  int GetRecNo() const { return FOrder.empty() ? 0 : FCurrent + 1; }
  void SetRecNo(int recNo);

  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  // Writes the data-aware controls' edits into the fields.
  void UpdateRecord();

  void DisableControls() { ++FDisableCount; }
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }

  TDataSetNotifyEvent BeforeOpen;
  TDataSetNotifyEvent AfterOpen;
  TDataSetNotifyEvent BeforeClose;
  TDataSetNotifyEvent AfterClose;
  TDataSetNotifyEvent BeforePost;
  TDataSetNotifyEvent AfterPost;
  TDataSetNotifyEvent AfterScroll;
  TDataSetNotifyEvent OnNewRecord;

 protected:
  // Fills the records (and fields) on opening; empties them on closing.
  virtual void InternalOpen() {}
  virtual void InternalClose();
  // The order the records are shown in changed (an index); the current record is kept.
  virtual void SortRecords() {}

  // For subclasses: the records, a field per column, and the display order.
  std::vector<std::vector<Variant>> FRecords;
  std::vector<int> FOrder;  // positions in FRecords, in display order
  // Binds a field to column `column` of the records (persistent fields are found by name). Every
  // record has a value for each column bound since the set was opened.
  TField* BindField(const std::string& name, int column, const Variant& sample);
  // The value of `column` of a record; Null when the record has no such column.
  static Variant ValueAt(const std::vector<Variant>& row, int column);
  void ResetOrder();
  void MoveTo(int orderIndex);
  int CurrentRecord() const { return FOrder.empty() ? -1 : FOrder[static_cast<size_t>(FCurrent)]; }

 private:
  friend class TField;
  friend class TDataSource;
  Variant FieldValue(const TField& field) const;
  void SetFieldValue(TField& field, const Variant& value);
  // Writes the edit buffer into the records and re-sorts them; answers the record written. When
  // sorting fails the records and their order are left as they were.
  int StoreBuffer();
  void AddField(TField* field);
  void RemoveField(TField* field);
  void AddSource(TDataSource* source);
  void RemoveSource(TDataSource* source);
  void Notify(TDataEvent event, TField* field = nullptr);
  void SetState(TDataSetState state);
  void CheckActive() const;
  void CheckBrowse();

  TDataSetState FState = dsInactive;
  std::vector<TField*> FFields;
  std::vector<TField*> FCreatedFields;
  std::vector<TDataSource*> FSources;
  int FCurrent = 0;
  bool FEof = true;
  bool FBof = true;
  std::vector<Variant> FBuffer;
  int FColumnCount = 0;
  int FDisableCount = 0;
  bool FStreamedActive = false;
};
