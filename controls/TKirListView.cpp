/*
 * Maintains a report list whose rows arrive through AddRow. AddRow adds the columns a row needs,
 * inserts the row at its sorted place or at the end, and fills its sub-items. It then pads every
 * row to the widest sub-item count and, by the settings, removes adjacent duplicate captions and
 * resizes the columns. One comparison, CompareColumns, serves both the binary search over a new
 * row's raw texts and the full re-sort through CustomSort, so inserted rows land where a sort
 * would put them. TextCells counts display cells for the column widths.
 */
#include "TKirListView.h"

#include <algorithm>
#include <cctype>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "Backend.h"
#include "ClassBuilder.h"
#include "Collation.h"
#include "Utf8Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TKirListView::StaticClass();

std::string ColumnOf(const TListItem& item, int column) {
  if (column == 0) return item.GetCaption();
  return column - 1 < item.SubItems()->Count() ? item.SubItems()->Get(column - 1) : std::string();
}

// The vector overload lets a row not yet in the list be compared with listed rows; index 0 is its
// caption, just as column 0 of an item.
std::string ColumnOf(const std::vector<std::string>& values, int column) {
  return column < static_cast<int>(values.size()) ? values[static_cast<size_t>(column)] : std::string();
}

template <class A, class B>
int CompareColumns(const A& a, const B& b, int sortColumn, bool ascending) {
  int result = AnsiCompareText(ColumnOf(a, sortColumn), ColumnOf(b, sortColumn));
  // Ties fall back to the caption, then to column 1, each skipped when it already was the sort
  // key; descending flips the sign of the final answer.
  if (result == 0 && sortColumn != 0) result = AnsiCompareText(ColumnOf(a, 0), ColumnOf(b, 0));
  if (result == 0 && sortColumn != 1) result = AnsiCompareText(ColumnOf(a, 1), ColumnOf(b, 1));
  return ascending ? result : -result;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Equal once both are upper-cased (the letters of every script).
bool SameUpperCased(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Pure ASCII takes the byte-wise toupper comparison; any other byte sends both texts through ICU
  // upper-casing, whose output can be longer than its input.
  if (IsAscii(a) && IsAscii(b))
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
  std::string upperA, upperB;
  icu::UnicodeString::fromUTF8(a).toUpper().toUTF8String(upperA);
  icu::UnicodeString::fromUTF8(b).toUpper().toUTF8String(upperB);
  return upperA == upperB;
}

}  // namespace

int TextCells(std::string_view text) {
  if (IsAscii(text)) return static_cast<int>(text.size());
  int cells = 0;
  for (char32_t c : ToCodePoints(text)) {
    const int width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    // Other widths, ambiguous included, count one cell; for example "ab" followed by one wide
    // ideograph counts 1 + 1 + 2 = 4.
    cells += width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
  }
  return cells;
}

TKirListView::TKirListView(TComponent* owner) : TListView(owner) {}

const ClassInfo& TKirListView::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TKirListView>("TKirListView", TListView::StaticClass())
          .Property("ColumnsAutoSize", &TKirListView::GetColumnsAutoSize, &TKirListView::SetColumnsAutoSize, true)
          .Object("Items", &TKirListView::GetItems, &TKirListView::SetItems)
          .Build();
  return info;
}

bool TKirListView::AddRow(const std::vector<std::string>& values) {
  try {
    if (values.empty()) return false;
    AddMissingColumns(values.size());
    TListItems* items = GetItems();
    // The place is found before the caption is set, from the raw values; without sorting the row
    // goes to the end.
    TListItem* item = items->Insert(FSorted ? SortedPlace(values) : items->Count());
    item->SetCaption(values[0]);
    // A handler of the list's change events may have taken the row away again.
    if (items->IndexOf(item) < 0) return false;
    item->SubItems()->BeginUpdate();
    for (size_t i = 1; i < values.size(); ++i) item->SubItems()->Add(values[i]);
    item->SubItems()->EndUpdate();
    // Runs over every row, since a wider new row widens all earlier ones: after rows with 2
    // sub-items and a new row with 4, each row holds 4, the added ones empty.
    PadSubItems();
    if (FCheckDuplicate != cd_None) RemoveDuplicates();
    if (FColumnsAutoSize) AutoSizeColumns();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TKirListView::AddMissingColumns(size_t count) {
  TListColumns* columns = GetColumns();
  while (static_cast<size_t>(columns->Count()) < count) {
    const int position = columns->Count() + 1;
    // Names count on from the existing columns: with none and three values, Data1, Data2 and Data3
    // are added.
    columns->Add()->SetCaption("Data" + std::to_string(position));
  }
}

void TKirListView::PadSubItems() {
  TListItems* items = GetItems();
  int widest = 0;
  for (int i = 0; i < items->Count(); ++i) widest = std::max(widest, items->Item(i)->SubItems()->Count());
  for (int i = 0; i < items->Count(); ++i) {
    TStrings* subItems = items->Item(i)->SubItems();
    if (subItems->Count() >= widest) continue;
    subItems->BeginUpdate();
    while (subItems->Count() < widest) subItems->Add("");
    subItems->EndUpdate();
  }
}

int TKirListView::CompareRows(const TListItem& a, const TListItem& b) const {
  return CompareColumns(a, b, FSortColumn, FSortAscending);
}

int TKirListView::SortedPlace(const std::vector<std::string>& values) const {
  TListItems* items = GetItems();
  int low = 0, high = items->Count();
  while (low < high) {
    // Upper-bound search: a row equal to existing ones goes after them. With sort keys A, B, B, C
    // a new B lands at index 3.
    const int middle = low + (high - low) / 2;
    if (CompareColumns(values, *items->Item(middle), FSortColumn, FSortAscending) < 0)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

void TKirListView::SortRows() {
  CustomSort([this](TListItem* a, TListItem* b, intptr_t) { return CompareRows(*a, *b); }, 0);
}

void TKirListView::SetSorted(bool sorted) {
  FSorted = sorted;
  if (sorted) SortRows();
}

void TKirListView::SetSortColumn(int column) {
  // Negative columns become 0, the caption.
  FSortColumn = std::max(column, 0);
  if (FSorted) SortRows();
}

void TKirListView::SetSortAscending(bool ascending) {
  FSortAscending = ascending;
  if (FSorted) SortRows();
}

void TKirListView::HeaderClicked(int column) {
  if (column == FSortColumn) {
    FSortAscending = !FSortAscending;
  } else {
    FSortColumn = column;
    FSortAscending = true;
  }
  // Sorts whether or not Sorted is set; Sorted governs only insertion and re-sorting on property
  // changes.
  SortRows();
}

void TKirListView::RemoveDuplicates() {
  if (FCheckDuplicate == cd_None) return;
  TListItems* items = GetItems();
  const bool ignoreCase = FCheckDuplicate == cd_CaseInsensitive;
  // Walking backwards keeps the unvisited lower indices in place when a row is deleted; only
  // neighbours are compared, so equal captions apart from each other stay.
  for (int i = items->Count() - 1; i >= 1; --i) {
    if (i >= items->Count()) continue;  // a deletion handler took rows away
    const std::string& caption = items->Item(i)->GetCaption();
    const std::string& before = items->Item(i - 1)->GetCaption();
    if (ignoreCase ? SameUpperCased(caption, before) : caption == before) items->Delete(i);
  }
}

void TKirListView::AutoSizeColumns() {
  TListColumns* columns = GetColumns();
  const int count = columns->Count();
  std::vector<int> longest(static_cast<size_t>(count));
  for (int c = 0; c < count; ++c) longest[static_cast<size_t>(c)] = TextCells(columns->Items(c)->GetCaption());
  TListItems* items = GetItems();
  // The count guard keeps longest[0] in range when there are rows but no columns; sub-items beyond
  // the last column are ignored.
  for (int i = 0; i < items->Count() && count > 0; ++i) {
    const TListItem* item = items->Item(i);
    longest[0] = std::max(longest[0], TextCells(item->GetCaption()));
    const TStrings* subItems = item->SubItems();
    const int shown = std::min(subItems->Count(), count - 1);
    for (int k = 0; k < shown; ++k)
      longest[static_cast<size_t>(k) + 1] = std::max(longest[static_cast<size_t>(k) + 1], TextCells(subItems->Get(k)));
  }
  const int cell = CurrentBackend().TextExtent(*GetFont(), "W").cx;
  // Example: "W" 8 pixels wide and a longest text of 5 cells give a width of 40.
  for (int c = 0; c < count; ++c) columns->Items(c)->SetWidth(cell * longest[static_cast<size_t>(c)]);
}

void TKirListView::SetItems(TListItems* items) {
  TListView::SetItems(items);
  if (FSorted) SortRows();
}

void TKirListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Only a left click inside the header band on a column, with ColumnClick on, sorts; the base
  // handler runs in every case.
  if (button == mbLeft && GetColumnClick() && y < HeaderHeight())
    if (TListColumn* column = ColumnAt(x)) HeaderClicked(column->Index());
  TListView::MouseDown(button, shift, x, y);
}
