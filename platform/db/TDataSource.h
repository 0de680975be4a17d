#pragma once
// Connects data-aware controls to a data set: they listen here and hear of every record, field and
// state change of the data set (not while its controls are disabled).

#include <functional>
#include <vector>

#include "TComponent.h"
#include "TDataSet.h"

class TDataSource : public TComponent {
 public:
  using Listener = std::function<void(TDataEvent event, TField* field)>;

  explicit TDataSource(TComponent* owner) : TComponent(owner) {}
  ~TDataSource() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TDataSet* GetDataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* dataSet);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  bool GetAutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool autoEdit) { FAutoEdit = autoEdit; }
  TDataSetState State() const { return FDataSet && FEnabled ? FDataSet->State() : dsInactive; }

  int AddListener(Listener listener);
  void RemoveListener(int id);
  // A control starts editing: the data set goes into edit mode when AutoEdit allows.
  void Edit();

  TEvent<TObject*, TField*> OnDataChange;
  TNotifyEvent OnStateChange;
  TNotifyEvent OnUpdateData;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TDataSet;
  void DataEvent(TDataEvent event, TField* field);
  bool HasListener(int id) const;

  TDataSet* FDataSet = nullptr;
  bool FEnabled = true;
  bool FAutoEdit = true;
  std::vector<std::pair<int, Listener>> FListeners;
  int FNextId = 1;
};
