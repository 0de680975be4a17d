/*
 * Links one data set to data-aware controls. The data set calls DataEvent, which fires the
 * matching event (OnUpdateData, OnStateChange or OnDataChange) and then every registered listener.
 * Listeners are kept as id and callback pairs so that they can be removed by the id AddListener
 * answered. A free notification clears FDataSet when the data set goes away.
 */
#include "TDataSource.h"

#include <algorithm>

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TDataSource::StaticClass();
}  // namespace

TDataSource::~TDataSource() {
  if (FDataSet) FDataSet->RemoveSource(this);
}

const ClassInfo& TDataSource::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TDataSource>("TDataSource", TComponent::StaticClass())
          .Property("AutoEdit", &TDataSource::GetAutoEdit, &TDataSource::SetAutoEdit, true)
          .Object("DataSet", &TDataSource::GetDataSet, &TDataSource::SetDataSet)
          .Property("Enabled", &TDataSource::GetEnabled, &TDataSource::SetEnabled, true)
          .Event("OnDataChange", &TDataSource::OnDataChange)
          .Event("OnStateChange", &TDataSource::OnStateChange)
          .Event("OnUpdateData", &TDataSource::OnUpdateData)
          .Build();
  return info;
}

// Moves the registration and free notification from the old set to the new one, then tells
// listeners of the new state and data.
void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == FDataSet) return;
  if (FDataSet) {
    FDataSet->RemoveSource(this);
    FDataSet->RemoveFreeNotification(this);
  }
  FDataSet = dataSet;
  if (dataSet) {
    dataSet->AddSource(this);
    dataSet->FreeNotification(this);
  }
  DataEvent(deUpdateState, nullptr);
  DataEvent(deDataSetChange, nullptr);
}

void TDataSource::SetEnabled(bool enabled) {
  FEnabled = enabled;
  DataEvent(deUpdateState, nullptr);
  DataEvent(deDataSetChange, nullptr);
}

// Ids start at 1 and are never reused, so a removed listener's id cannot match a later one.
int TDataSource::AddListener(Listener listener) {
  FListeners.emplace_back(FNextId, std::move(listener));
  return FNextId++;
}

void TDataSource::RemoveListener(int id) {
  FListeners.erase(std::remove_if(FListeners.begin(), FListeners.end(), [id](const auto& l) { return l.first == id; }),
                   FListeners.end());
}

void TDataSource::Edit() {
  // State() is dsInactive without a data set or while disabled, so no edit starts then.
  if (FAutoEdit && State() == dsBrowse) FDataSet->Edit();
}

void TDataSource::DataEvent(TDataEvent event, TField* field) {
  if (event == deUpdateRecord) {
    OnUpdateData(this);
  } else if (event == deUpdateState) {
    OnStateChange(this);
  } else {
    OnDataChange(this, field);
  }
  // A listener may remove others (a control freed by a handler): only those still registered hear.
  for (const auto& [id, listener] : std::vector<std::pair<int, Listener>>(FListeners)) {
    if (HasListener(id)) listener(event, field);
  }
}

bool TDataSource::HasListener(int id) const {
  return std::any_of(FListeners.begin(), FListeners.end(), [id](const auto& l) { return l.first == id; });
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only a data set being removed clears the link; controls hear the state change.
  if (operation == opRemove && component == FDataSet) {
    FDataSet = nullptr;
    DataEvent(deUpdateState, nullptr);
  }
}
