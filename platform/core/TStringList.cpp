/*
 * Stores lines with their attached objects in one vector, kept in CompareStrings order while
 * Sorted is on. Each mutating method checks its indices, calls Changing, edits FItems and calls
 * Changed. Operations that could break the order refuse on a sorted list. Add and IndexOf on a
 * sorted list use Find's binary search, and OwnsObjects makes removal free the attached objects.
 */
#include "TStringList.h"

#include <algorithm>
#include <numeric>

#include "ClassBuilder.h"
#include "Collation.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TStringList::StaticClass();
}

TStringList::~TStringList() {
  // The handlers are cleared so that the final Clear frees owned objects without calling handlers
  // during destruction.
  OnChange = nullptr;
  OnChanging = nullptr;
  Clear();
}

const ClassInfo& TStringList::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TStringList>("TStringList", TStrings::StaticClass())
          .Property("Sorted", &TStringList::GetSorted, &TStringList::SetSorted, false)
          .Property("CaseSensitive", &TStringList::GetCaseSensitive, &TStringList::SetCaseSensitive, false)
          .Build();
  return info;
}

std::string TStringList::Get(int index) const {
  CheckIndex(index, Count());
  return FItems[static_cast<size_t>(index)].Text;
}

void TStringList::Put(int index, const std::string& text) {
  // Replacing the text could break the sort order, so a sorted list refuses.
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(index, Count());
  Changing();
  FItems[static_cast<size_t>(index)].Text = text;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index, Count());
  return FItems[static_cast<size_t>(index)].Object;
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index, Count());
  Changing();
  FItems[static_cast<size_t>(index)].Object = object;
  Changed();
}

void TStringList::Insert(int index, const std::string& text) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  // Count itself is a valid insertion point (append), so CheckIndex is only consulted for
  // positions outside 0..Count.
  if (index < 0 || index > Count()) CheckIndex(index, Count());
  InsertItem(index, text, nullptr);
}

void TStringList::InsertItem(int index, const std::string& text, TObject* object) {
  Changing();
  FItems.insert(FItems.begin() + index, Item{text, object});
  Changed();
}

int TStringList::Add(const std::string& text) {
  if (!FSorted) {
    InsertItem(Count(), text, nullptr);
    return Count() - 1;
  }
  int index = 0;
  // For sorted [apple, cherry], Add("banana") misses and gets index 1. On a hit, dupIgnore returns
  // the existing index, and dupAccept inserts before the equal lines.
  if (Find(text, index)) {
    if (Duplicates == dupIgnore) return index;
    if (Duplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, text, nullptr);
  return index;
}

void TStringList::FreeObject(TObject* object) {
  if (OwnsObjects && object) object->Free();
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  Changing();
  TObject* object = FItems[static_cast<size_t>(index)].Object;
  FItems.erase(FItems.begin() + index);
  // The object is freed only after its line has left the list.
  FreeObject(object);
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  Changing();
  // The list is emptied before any object is freed, so FItems never holds pointers to freed
  // objects.
  auto items = std::move(FItems);
  FItems.clear();
  for (auto& item : items) FreeObject(item.Object);
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  Changing();
  std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
  Changed();
}

void TStringList::Move(int from, int to) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(from, Count());
  CheckIndex(to, Count());
  if (from == to) return;
  Changing();
  Item item = std::move(FItems[static_cast<size_t>(from)]);
  FItems.erase(FItems.begin() + from);
  // After the erase, inserting at `to` leaves the line at index `to`: [a,b,c,d] with Move(0,2)
  // gives [b,c,a,d].
  FItems.insert(FItems.begin() + to, std::move(item));
  Changed();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

bool TStringList::SameLine(std::string_view a, std::string_view b) const { return CompareStrings(a, b) == 0; }

bool TStringList::Find(std::string_view text, int& index) const {
  int low = 0, high = Count() - 1;
  bool found = false;
  while (low <= high) {
    int mid = (low + high) / 2;
    int c = CompareStrings(FItems[static_cast<size_t>(mid)].Text, text);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        // Without dupAccept, setting low to mid passes high and ends the search at this match.
        // With dupAccept the search goes on leftwards, so index ends at the first equal line. For
        // [a,c] and b, index ends at 1, the insertion point.
        if (Duplicates != dupAccept) low = mid;
      }
    }
  }
  index = low;
  return found;
}

int TStringList::IndexOf(std::string_view text) const {
  if (!FSorted) return TStrings::IndexOf(text);
  int index = 0;
  return Find(text, index) ? index : -1;
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
  if (Count() < 2) return;
  Changing();
  std::vector<int> order(FItems.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorting an index permutation leaves FItems untouched while the comparer reads it by index.
  // Stable sorting keeps equal lines in their existing order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(FItems.size());
  for (int i : order) sorted.push_back(FItems[static_cast<size_t>(i)]);
  FItems = std::move(sorted);
  Changed();
}

void TStringList::Sort() {
  CustomSort([](const TStringList& list, int a, int b) {
    return list.CompareStrings(list.FItems[static_cast<size_t>(a)].Text, list.FItems[static_cast<size_t>(b)].Text);
  });
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  // Switching on sorts the existing lines but keeps any duplicates. Switching off leaves the order
  // as it is.
  if (sorted) Sort();
  FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == FCaseSensitive) return;
  // The flag is set before Sort so that the re-sort uses the new comparison.
  FCaseSensitive = caseSensitive;
  if (FSorted) Sort();
}
