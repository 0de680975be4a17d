#pragma once
// A data set whose records come from a provider of the application server: opening calls
// AS_GetRecords with ProviderName on RemoteServer's server object, which answers the data packet
// [field names, rows] (both zero-based arrays, each row its values in field order). The records are
// ordered by IndexFieldNames, or by the fields of the index named IndexName; FindKey finds the
// first record whose index fields hold the given values. Edits stay local.

#include "TCustomRemoteServer.h"
#include "TDataSet.h"
#include "TIndexDefs.h"

class TClientDataSet : public TDataSet {
 public:
  explicit TClientDataSet(TComponent* owner);
  ~TClientDataSet() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TCustomRemoteServer* GetRemoteServer() const { return FRemoteServer; }
  void SetRemoteServer(TCustomRemoteServer* server);
  const std::string& GetProviderName() const { return FProviderName; }
  void SetProviderName(const std::string& name) { FProviderName = name; }
  DispatchPtr AppServer() const;
  TIndexDefs* GetIndexDefs() const { return FIndexDefs.get(); }
  void SetIndexDefs(TIndexDefs* defs);
  const std::string& GetIndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const std::string& names);
  const std::string& GetIndexName() const { return FIndexName; }
  void SetIndexName(const std::string& name);

  // Moves to the first record (in index order) whose index fields equal `values`, the first value
  // for the first index field and so on (fewer values compare fewer fields). Answers false, and
  // stays on the current record, when there is none or no index is in force.
  bool FindKey(const std::vector<Variant>& values);

 protected:
  void InternalOpen() override;
  void SortRecords() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The fields of the index in force, as columns; case-insensitive comparison when the index says so.
  std::vector<int> IndexColumns(bool& caseInsensitive) const;
  // The same for the index given by field names or, when there are none, by an index name. Raises
  // EDatabaseError for an unknown index or field.
  std::vector<int> IndexColumns(const std::string& fieldNames, const std::string& indexName,
                                bool& caseInsensitive) const;
  // Raises, when the set is open, if that index cannot be used; an index is checked before it is
  // put in force so that a bad one never gets in the way of sorting.
  void CheckIndex(const std::string& fieldNames, const std::string& indexName) const;
  void Resort();

  TCustomRemoteServer* FRemoteServer = nullptr;
  std::string FProviderName;
  TObjectPtr<TIndexDefs> FIndexDefs;
  std::string FIndexFieldNames;
  std::string FIndexName;
};
