/*
 * Implements a dataset that loads its records from an application server reached through a remote
 * server component. Opening asks the server for records by provider name and unpacks the packet.
 * The packet is a two-element array: the field names first, then the rows, each row one value per
 * field. FRecords keeps the rows in load order, while FOrder lists record numbers in the active
 * index's order. IndexFieldNames or IndexName choose the sort columns, which SortRecords applies
 * and FindKey searches. The remote server's free notification clears the reference when that
 * component goes.
 */
#include "TClientDataSet.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "TField.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TClientDataSet::StaticClass();

// Names are separated by ';' and trimmed, and empty pieces are dropped. "Name; ;City" gives Name
// and City, and "" gives no names. The loop runs while start <= size so the last piece is read.
std::vector<std::string> SplitFieldNames(std::string_view names) {
  std::vector<std::string> result;
  size_t start = 0;
  while (start <= names.size()) {
    const size_t end = std::min(names.find(';', start), names.size());
    std::string name = Trim(names.substr(start, end - start));
    if (!name.empty()) result.push_back(std::move(name));
    start = end + 1;
  }
  return result;
}

// Orders two values: nulls first, numbers as numbers, everything else as text.
int CompareValues(const Variant& a, const Variant& b, bool caseInsensitive) {
  // A blank value sorts before any other, and two blanks are equal. A blank a against 5 gives 0-1
  // = -1.
  if (a.IsBlank() || b.IsBlank()) return (a.IsBlank() ? 0 : 1) - (b.IsBlank() ? 0 : 1);
  if (a.IsNumeric() && b.IsNumeric()) {
    const double x = a.ToDouble(), y = b.ToDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const std::string x = a.ToString(), y = b.ToString();
  if (caseInsensitive) return CompareText(x, y);
  return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
}

// The elements of a one-dimensional array, or an error naming what was expected. Elements the
// array holds itself are moved out of it, so a data packet is not copied row by row; what it only
// refers to is copied.
std::vector<Variant> TakeItems(Variant& value, const std::string& what) {
  // Deref returns the value itself when it is not a reference, so `owned` means this variant holds
  // the array rather than pointing at one.
  const bool owned = &value.Deref() == &value;
  Variant& array = value.Deref();
  if (!array.IsArray() || array.DimCount() != 1) throw EDatabaseError("Data packet: " + what + " is not an array");
  std::vector<Variant> items;
  items.reserve(static_cast<size_t>(array.HighBound() - array.LowBound() + 1));
  for (int i = array.LowBound(); i <= array.HighBound(); ++i) {
    Variant& element = array.At(i);
    if (owned && &element.Deref() == &element)
      items.push_back(std::move(element));
    else
      items.push_back(element.Deref());
  }
  return items;
}

// A packet must name each field once: a field reads one column.
void CheckUniqueNames(const std::vector<Variant>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (SameText(names[i].ToString(), names[j].ToString()))
        throw EDatabaseError("Data packet: field '" + names[i].ToString() + "' appears more than once");
    }
  }
}
}  // namespace

TClientDataSet::TClientDataSet(TComponent* owner) : TDataSet(owner), FIndexDefs(new TIndexDefs) {}

TClientDataSet::~TClientDataSet() = default;

const ClassInfo& TClientDataSet::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TClientDataSet>("TClientDataSet", TDataSet::StaticClass())
          .Object("IndexDefs", &TClientDataSet::GetIndexDefs, &TClientDataSet::SetIndexDefs)
          .Property("IndexFieldNames", &TClientDataSet::GetIndexFieldNames, &TClientDataSet::SetIndexFieldNames, "")
          .Property("IndexName", &TClientDataSet::GetIndexName, &TClientDataSet::SetIndexName, "")
          .Property("ProviderName", &TClientDataSet::GetProviderName, &TClientDataSet::SetProviderName, "")
          .Object("RemoteServer", &TClientDataSet::GetRemoteServer, &TClientDataSet::SetRemoteServer)
          .Build();
  return info;
}

void TClientDataSet::SetRemoteServer(TCustomRemoteServer* server) {
  // The notification registration moves from the old server to the new one, so the old server's
  // destruction no longer reaches this set.
  if (FRemoteServer) FRemoteServer->RemoveFreeNotification(this);
  FRemoteServer = server;
  if (server) server->FreeNotification(this);
}

void TClientDataSet::Notification(TComponent* component, TOperation operation) {
  TDataSet::Notification(component, operation);
  if (operation == opRemove && component == FRemoteServer) FRemoteServer = nullptr;
}

void TClientDataSet::SetIndexDefs(TIndexDefs* defs) {
  // The definitions are copied into the set's own list; a null argument leaves them as they are.
  if (defs) FIndexDefs->Assign(*defs);
}

DispatchPtr TClientDataSet::AppServer() const { return FRemoteServer ? FRemoteServer->GetAppServer() : nullptr; }

void TClientDataSet::InternalOpen() {
  if (FProviderName.empty()) throw EDatabaseError(GetName() + ": Missing provider name");
  if (!FRemoteServer) throw EDatabaseError(GetName() + ": Missing remote server");
  // Opening connects the remote server when it is not connected yet.
  if (!FRemoteServer->GetConnected()) FRemoteServer->SetConnected(true);
  DispatchPtr server = AppServer();
  if (!server) throw EDatabaseError(GetName() + ": The remote server has no application server object");
  Variant packet = server->Call("AS_GetRecords", {Variant(FProviderName)});
  std::vector<Variant> parts = TakeItems(packet, "the packet");
  if (parts.size() != 2) throw EDatabaseError("Data packet: expected field names and rows");
  const std::vector<Variant> names = TakeItems(parts[0], "the field names");
  // Duplicate names are compared ignoring letter case, so "ID" and "id" are rejected together.
  CheckUniqueNames(names);
  std::vector<Variant> rows = TakeItems(parts[1], "the rows");
  FRecords.reserve(rows.size());
  for (Variant& row : rows) {
    std::vector<Variant> values = TakeItems(row, "a row");
    // Each row must match the name count exactly; a short or long row stops the open.
    if (values.size() != names.size()) throw EDatabaseError("Data packet: a row does not have one value per field");
    FRecords.push_back(std::move(values));
  }
  for (size_t column = 0; column < names.size(); ++column) {
    // The first non-blank value in the column is the sample. It stays empty when every row is
    // blank or there are no rows.
    Variant sample;
    for (const auto& record : FRecords) {
      if (!record[column].IsBlank()) {
        sample = record[column];
        break;
      }
    }
    BindField(names[column].ToString(), static_cast<int>(column), sample);
  }
}

std::vector<int> TClientDataSet::IndexColumns(bool& caseInsensitive) const {
  return IndexColumns(FIndexFieldNames, FIndexName, caseInsensitive);
}

std::vector<int> TClientDataSet::IndexColumns(const std::string& fieldNames, const std::string& indexName,
                                              bool& caseInsensitive) const {
  // Explicit field names win over the index name; only when they are empty does the named
  // definition choose the columns and its case option.
  caseInsensitive = false;
  std::string names = fieldNames;
  if (names.empty() && !indexName.empty()) {
    const TIndexDef* def = FIndexDefs->Find(indexName);
    if (!def) throw EDatabaseError(GetName() + ": Index '" + indexName + "' not found");
    names = def->GetFields();
    caseInsensitive = (def->GetOptions() & SetOf(ixCaseInsensitive)) != 0;
  }
  std::vector<int> columns;
  for (const std::string& name : SplitFieldNames(names)) {
    const TField* field = FieldByName(name);
    // A field the dataset has that is not a column of the loaded records cannot be sorted on.
    if (field->Column() < 0) throw EDatabaseError(GetName() + ": Field '" + name + "' is not in the records");
    columns.push_back(field->Column());
  }
  return columns;
}

void TClientDataSet::CheckIndex(const std::string& fieldNames, const std::string& indexName) const {
  // Only an open set is checked, so names set before opening are validated on first use.
  if (!GetActive()) return;  // the fields are known once the set is open
  bool caseInsensitive = false;
  IndexColumns(fieldNames, indexName, caseInsensitive);
}

void TClientDataSet::SortRecords() {
  bool caseInsensitive = false;
  const std::vector<int> columns = IndexColumns(caseInsensitive);
  if (columns.empty()) {
    // Without index columns, ascending record numbers restore the order the records were loaded
    // in.
    std::sort(FOrder.begin(), FOrder.end());
    return;
  }
  // The sort is stable, so records equal on every column keep their present relative order.
  std::stable_sort(FOrder.begin(), FOrder.end(), [&](int a, int b) {
    for (int column : columns) {
      const int order = CompareValues(ValueAt(FRecords[static_cast<size_t>(a)], column),
                                      ValueAt(FRecords[static_cast<size_t>(b)], column), caseInsensitive);
      if (order != 0) return order < 0;
    }
    return false;
  });
}

void TClientDataSet::Resort() {
  if (!GetActive()) return;
  // A pending edit is posted before the order changes.
  if (State() != dsBrowse) Post();
  const int record = CurrentRecord();
  SortRecords();
  const auto position = std::find(FOrder.begin(), FOrder.end(), record);
  // The cursor follows the record it was on to its new position. If that record is not in the
  // order, the cursor goes to the first position.
  MoveTo(position == FOrder.end() ? 0 : static_cast<int>(position - FOrder.begin()));
}

void TClientDataSet::SetIndexFieldNames(const std::string& names) {
  // Setting field names clears IndexName. Clearing them keeps the current IndexName in force.
  const std::string indexName = names.empty() ? FIndexName : std::string();
  // Validation happens before any assignment, so a rejected value leaves both settings unchanged.
  CheckIndex(names, indexName);
  FIndexFieldNames = names;
  FIndexName = indexName;
  Resort();
}

void TClientDataSet::SetIndexName(const std::string& name) {
  const std::string fieldNames = name.empty() ? FIndexFieldNames : std::string();
  CheckIndex(fieldNames, name);
  FIndexName = name;
  FIndexFieldNames = fieldNames;
  Resort();
}

bool TClientDataSet::FindKey(const std::vector<Variant>& values) {
  if (!GetActive()) throw EDatabaseError(GetName() + ": Cannot perform this operation on a closed dataset");
  if (State() != dsBrowse) Post();
  bool caseInsensitive = false;
  const std::vector<int> columns = IndexColumns(caseInsensitive);
  // A partial key is allowed: with index "Last;First", FindKey({"Smith"}) compares only Last. More
  // values than index columns answer false without moving.
  if (columns.empty() || values.empty() || values.size() > columns.size()) return false;
  // The search follows the index order, so the first match in sorted order is the one found.
  for (size_t position = 0; position < FOrder.size(); ++position) {
    const auto& record = FRecords[static_cast<size_t>(FOrder[position])];
    bool match = true;
    for (size_t k = 0; k < values.size() && match; ++k)
      match = CompareValues(ValueAt(record, columns[k]), values[k], caseInsensitive) == 0;
    if (match) {
      MoveTo(static_cast<int>(position));
      return true;
    }
  }
  return false;
}
