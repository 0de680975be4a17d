/*
 * Implements a list view control that keeps item state in TListItems and mirrors it to the native
 * list through the current backend while a window handle exists. Items call back into the view
 * through private hooks. The view fires the On* events, keeps a single-select list to one
 * selection and re-sorts for the sort types that keep order. After each change it pushes the whole
 * item list to the backend, unless Items is inside BeginUpdate/EndUpdate. When the handle goes
 * away, FinalizeHandle reads selection and check marks back from the backend. Mouse and key
 * handling map positions to rows and columns using a font-based row height.
 */
#include "TListView.h"

#include <algorithm>

#include "Backend.h"
#include "ClassBuilder.h"
#include "Collation.h"
#include "TImageList.h"
#include "TPopupMenu.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TListView::StaticClass();
}  // namespace

// The names are listed in the order of the TViewStyle values.
const EnumInfo& ViewStyleEnum() {
  static const EnumInfo info("TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
  return info;
}

const EnumInfo& SortTypeEnum() {
  static const EnumInfo info("TSortType", {"stNone", "stData", "stText", "stBoth"});
  return info;
}

// The view creates and holds its columns, items and icon options; columns and items get the view
// as their owner.
TListView::TListView(TComponent* owner)
    : TWinControl(owner),
      FColumns(new TListColumns(this)),
      FItems(new TListItems(this)),
      FIconOptions(new TIconOptions) {
  SetBounds(0, 0, 250, 150);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

TListView::~TListView() {
  // Items go away without deletion events once the control itself is going.
  FItems->FOwner = nullptr;
  FEditing = nullptr;
}

const ClassInfo& TListView::StaticClass() {
  // The registered defaults match the field initializers in the header.
  static const ClassInfo& info =
      ClassBuilder<TListView>("TListView", TWinControl::StaticClass())
          .Property("Checkboxes", &TListView::GetCheckboxes, &TListView::SetCheckboxes, false)
          .Property("ColumnClick", &TListView::GetColumnClick, &TListView::SetColumnClick, true)
          .Object("Columns", &TListView::GetColumns, &TListView::SetColumns)
          .Property("GridLines", &TListView::GetGridLines, &TListView::SetGridLines, false)
          .Property("HideSelection", &TListView::GetHideSelection, &TListView::SetHideSelection, true)
          .Object("IconOptions", &TListView::GetIconOptions, &TListView::SetIconOptions)
          .Object("Items", &TListView::GetItems, &TListView::SetItems)
          .Object("LargeImages", &TListView::GetLargeImages, &TListView::SetLargeImages)
          .Property("MultiSelect", &TListView::GetMultiSelect, &TListView::SetMultiSelect, false)
          .Object("PopupMenu", &TListView::GetPopupMenu, &TListView::SetPopupMenu)
          .Property("ReadOnly", &TListView::GetReadOnly, &TListView::SetReadOnly, false)
          .Property("RowSelect", &TListView::GetRowSelect, &TListView::SetRowSelect, false)
          .Property("ShowColumnHeaders", &TListView::GetShowColumnHeaders, &TListView::SetShowColumnHeaders, true)
          .Object("SmallImages", &TListView::GetSmallImages, &TListView::SetSmallImages)
          .Enum("SortType", &TListView::GetSortType, &TListView::SetSortType, SortTypeEnum(), stNone)
          .Enum("ViewStyle", &TListView::GetViewStyle, &TListView::SetViewStyle, ViewStyleEnum(), vsIcon)
          .Event("OnChange", &TListView::OnChange)
          .Event("OnChanging", &TListView::OnChanging)
          .Event("OnColumnClick", &TListView::OnColumnClick)
          .Event("OnCompare", &TListView::OnCompare)
          .Event("OnDeletion", &TListView::OnDeletion)
          .Event("OnEdited", &TListView::OnEdited)
          .Event("OnEditing", &TListView::OnEditing)
          .Event("OnSelectItem", &TListView::OnSelectItem)
          .Build();
  return info;
}

void TListView::SetColumns(TListColumns* columns) {
  // Like SetItems and SetIconOptions, this copies the contents into the view's own object; a null
  // argument is ignored.
  if (columns) FColumns->Assign(*columns);
}

void TListView::SetItems(TListItems* items) {
  if (items) FItems->Assign(*items);
}

void TListView::SetIconOptions(TIconOptions* options) {
  if (options) FIconOptions->Assign(*options);
}

void TListView::SetViewStyle(TViewStyle style) {
  FViewStyle = style;
  Invalidate();
}

void TListView::SetMultiSelect(bool multiSelect) {
  FMultiSelect = multiSelect;
  // Turning multi-select on changes no selection.
  if (multiSelect) return;
  // Only the first selected item stays selected. Selection handlers may delete items: each item
  // is looked at only while it is still in the list.
  TListItem* first = GetSelected();
  // The loop runs over a copy, so handlers that change the vector cannot invalidate it.
  for (TListItem* item : std::vector<TListItem*>(FItems->FItems)) {
    if (item != first && FItems->IndexOf(item) >= 0 && item->FSelected) ChangeItemSelection(item, false);
  }
}

void TListView::SetShowColumnHeaders(bool show) {
  FShowColumnHeaders = show;
  Invalidate();
}

void TListView::SetSortType(TSortType sortType) {
  FSortType = sortType;
  // Any type except stNone sorts at once, stData included, unless Items is updating.
  SortIfNeeded();
}

void TListView::SetLargeImages(TImageList* images) {
  // The free notification moves from the old list to the new one, so Notification can null the
  // pointer when that component is freed; the other two setters work the same way.
  if (FLargeImages) FLargeImages->RemoveFreeNotification(this);
  FLargeImages = images;
  if (images) images->FreeNotification(this);
}

void TListView::SetSmallImages(TImageList* images) {
  if (FSmallImages) FSmallImages->RemoveFreeNotification(this);
  FSmallImages = images;
  if (images) images->FreeNotification(this);
}

void TListView::SetPopupMenu(TPopupMenu* menu) {
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = menu;
  if (menu) menu->FreeNotification(this);
}

void TListView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // Only removals matter; the pointer is cleared for whichever reference matches.
  if (operation != opRemove) return;
  if (component == FLargeImages) FLargeImages = nullptr;
  if (component == FSmallImages) FSmallImages = nullptr;
  if (component == FPopupMenu) FPopupMenu = nullptr;
}

// Selection

bool TListView::CanChange(TListItem* item, TItemChange change) {
  // allow stays true unless a handler sets it false.
  bool allow = true;
  OnChanging(this, item, change, allow);
  return allow;
}

void TListView::ItemChanged(TListItem* item, TItemChange change) {
  // The backend gets the list first, then OnChange runs. A text change may then re-sort, which
  // pushes the list again.
  PushItems();
  OnChange(this, item, change);
  if (change == ctText) SortIfNeeded();
  Invalidate();
}

void TListView::ChangeItemSelection(TListItem* item, bool selected) {
  // This runs before the checks below, so in single-select mode the others are deselected, each
  // with its own events, even when the item is already selected or its change is then refused.
  // Deselection calls pass false and never recurse further.
  if (selected && !FMultiSelect) {
    for (TListItem* other : std::vector<TListItem*>(FItems->FItems)) {
      if (other != item && other->FSelected) ChangeItemSelection(other, false);
    }
  }
  // Refusal through OnChanging with ctState leaves the flag, the backend and the events untouched.
  if (item->FSelected == selected || !CanChange(item, ctState)) return;
  item->FSelected = selected;
  if (HandleAllocated()) CurrentBackend().Lists().SetSelected(*this, item->Index(), selected);
  OnSelectItem(this, item, selected);
  OnChange(this, item, ctState);
  Invalidate();
}

TListItem* TListView::GetSelected() const { return GetNextSelected(nullptr); }

void TListView::SetSelected(TListItem* item) {
  if (!item) {
    ClearSelection();
    return;
  }
  item->SetSelected(true);
}

TListItem* TListView::GetNextSelected(const TListItem* start) const {
  // A start item that is not in the list gives IndexOf -1, so the search begins at index 0.
  const int from = start ? FItems->IndexOf(start) + 1 : 0;
  for (int i = from; i < FItems->Count(); ++i) {
    if (FItems->FItems[static_cast<size_t>(i)]->FSelected) return FItems->FItems[static_cast<size_t>(i)];
  }
  return nullptr;
}

int TListView::GetItemIndex() const {
  TListItem* selected = GetSelected();
  return selected ? selected->Index() : -1;
}

void TListView::SetItemIndex(int index) {
  // An index out of range clears the selection instead of throwing.
  SetSelected(index >= 0 && index < FItems->Count() ? FItems->Item(index) : nullptr);
}

int TListView::SelCount() const {
  return static_cast<int>(
      std::count_if(FItems->FItems.begin(), FItems->FItems.end(), [](TListItem* item) { return item->FSelected; }));
}

void TListView::ClearSelection() {
  // Each item goes through SetSelected, so every deselection can be refused and fires its events.
  for (TListItem* item : std::vector<TListItem*>(FItems->FItems)) item->SetSelected(false);
}

void TListView::SelectAll() {
  // Does nothing in a single-select list.
  if (!FMultiSelect) return;
  for (TListItem* item : std::vector<TListItem*>(FItems->FItems)) item->SetSelected(true);
}

TListItem* TListView::GetItemFocused() const {
  for (TListItem* item : FItems->FItems) {
    if (item->FFocused) return item;
  }
  return nullptr;
}

// With null, only the currently focused item loses focus.
void TListView::SetItemFocused(TListItem* item) {
  if (item) {
    item->SetFocused(true);
  } else if (TListItem* focused = GetItemFocused()) {
    focused->SetFocused(false);
  }
}

TListItem* TListView::FindCaption(int startIndex, std::string_view value, bool partial, bool inclusive,
                                  bool wrap) const {
  const int count = FItems->Count();
  if (count == 0) return nullptr;
  // inclusive decides whether startIndex itself is tested. With 5 items, startIndex 4 and
  // inclusive false, index becomes 5 and wraps to 0 at once, or returns null without wrap. The
  // loop tests at most count items.
  int index = std::clamp(inclusive ? startIndex : startIndex + 1, 0, count);
  for (int seen = 0; seen < count; ++seen, ++index) {
    if (index >= count) {
      if (!wrap) return nullptr;
      index = 0;
    }
    TListItem* item = FItems->FItems[static_cast<size_t>(index)];
    const std::string& caption = item->FCaption;
    // partial compares only the first value.size() characters of the caption, so value "ab" is
    // tested against "ab" of "abc". A caption shorter than value is compared whole.
    const bool match = partial ? SameText(std::string_view(caption).substr(0, value.size()), value)
                               : SameText(caption, value);
    if (match) return item;
  }
  return nullptr;
}

void TListView::SelectByUser(TListItem* item, TShiftState shift) {
  if (!item) return;
  // Ctrl in a multi-select list toggles the item. Otherwise every other item is deselected before
  // this one is selected. Focus moves to the item in both cases.
  if (FMultiSelect && InShift(shift, ssCtrl)) {
    item->SetSelected(!item->FSelected);
  } else {
    for (TListItem* other : std::vector<TListItem*>(FItems->FItems)) {
      if (other != item) other->SetSelected(false);
    }
    item->SetSelected(true);
  }
  item->SetFocused(true);
}

void TListView::ChooseItem(std::string_view caption) {
  // Exact match from index 0, without wrapping; the first item with that caption wins.
  TListItem* item = FindCaption(0, caption, false, true, false);
  if (!item) throw EInvalidOperation(GetName() + " has no item '" + std::string(caption) + "'");
  SelectByUser(item);
  Click();
}

// Sorting

int TListView::DefaultCompare(TListItem* a, TListItem* b, intptr_t data) {
  // An assigned OnCompare decides every order, whatever the SortType. A handler that leaves result
  // alone makes the items equal.
  if (OnCompare.Assigned()) {
    int result = 0;
    OnCompare(this, a, b, data, result);
    return result;
  }
  const auto byData = [](TListItem* x, TListItem* y) {
    // Data pointers are compared as address values.
    const auto dx = reinterpret_cast<uintptr_t>(x->Data), dy = reinterpret_cast<uintptr_t>(y->Data);
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
  };
  if (FSortType == stData) return byData(a, b);
  const int byText = AnsiCompareStr(a->FCaption, b->FCaption);
  // For every type except stData and stBoth, including stNone when AlphaSort is called directly,
  // only the caption decides. stBoth breaks caption ties by Data.
  if (byText != 0 || FSortType != stBoth) return byText;
  return byData(a, b);
}

void TListView::SortBy(const std::function<int(TListItem*, TListItem*)>& compare) {
  // The flag stops re-entrant sorting: if a compare handler causes SortIfNeeded, for example by
  // changing a caption, the nested call returns at once.
  if (FSorting) return;
  FSorting = true;
  // stable_sort keeps equal items in their current order. compare < 0 serves as the strict "goes
  // before".
  std::stable_sort(FItems->FItems.begin(), FItems->FItems.end(),
                   [&compare](TListItem* a, TListItem* b) { return compare(a, b) < 0; });
  FSorting = false;
  PushItems();
  Invalidate();
}

void TListView::SortIfNeeded() {
  // Sorting during an update waits for ItemsUpdated at the outermost EndUpdate.
  if (FSortType == stNone || FItems->Updating()) return;
  AlphaSort();
}

bool TListView::AlphaSort() {
  SortBy([this](TListItem* a, TListItem* b) { return DefaultCompare(a, b, 0); });
  return true;
}

bool TListView::CustomSort(const TLVCompare& compare, intptr_t data) {
  // An empty function falls back to the default comparison, with the caller's data passed on to
  // OnCompare.
  if (!compare) {
    SortBy([this, data](TListItem* a, TListItem* b) { return DefaultCompare(a, b, data); });
    return true;
  }
  // The comparison is captured by reference, which holds because SortBy runs synchronously.
  SortBy([&compare, data](TListItem* a, TListItem* b) { return compare(a, b, data); });
  return true;
}

void TListView::ItemAdded() {
  // Only stText and stBoth sort on insertion, not stData.
  if (KeepsSorted() && !FItems->Updating()) {
    AlphaSort();  // which passes the items on
  } else {
    PushItems();
  }
  Invalidate();
}

void TListView::ItemDeleting(TListItem* item) {
  // Clearing FEditing keeps FinishEditing from reaching the item after it is freed.
  if (item == FEditing) FEditing = nullptr;
  // The item is already out of FItems, so the backend receives the list without it before
  // OnDeletion runs.
  PushItems();
  OnDeletion(this, item);
  Invalidate();
}

void TListView::ItemChecked(TListItem* item) {
  // Without a handle only FChecked holds the state; InitializeHandle later pushes the full list.
  if (HandleAllocated()) CurrentBackend().Lists().SetChecked(*this, item->Index(), item->FChecked);
}

void TListView::PushItems() {
  if (HandleAllocated() && !FItems->Updating()) CurrentBackend().Lists().ItemsChanged(*this);
}

void TListView::ItemsUpdated() {
  SortIfNeeded();
  PushItems();
  Invalidate();
}

void TListView::InitializeHandle() {
  TWinControl::InitializeHandle();
  // The whole list is pushed to the new handle, even while Items is updating.
  CurrentBackend().Lists().ItemsChanged(*this);
}

void TListView::FinalizeHandle() {
  TWinControl::FinalizeHandle();
  ListBackend& lists = CurrentBackend().Lists();
  for (int i = 0; i < FItems->Count(); ++i) {
    TListItem* item = FItems->FItems[static_cast<size_t>(i)];
    // A flag is overwritten only when the backend reports a value; otherwise the stored one stays.
    if (bool selected; lists.GetSelected(*this, i, selected)) item->FSelected = selected;
    if (bool checked; lists.GetChecked(*this, i, checked)) item->FChecked = checked;
  }
  if (FMultiSelect) return;
  TListItem* first = GetSelected();  // a single-select list keeps one
  // In a single-select list, if the backend reported items 1 and 3 selected, only item 1 stays
  // selected. Fields are set directly, so no events fire.
  for (TListItem* item : FItems->FItems) item->FSelected = item == first;
}

// In-place editing

bool TListView::EditCaption(TListItem* item) {
  // Refused for null, for a read-only view, or for an item of another view or of none.
  if (!item || FReadOnly || item->ListView() != this) return false;
  bool allow = true;
  OnEditing(this, item, allow);
  if (!allow) return false;
  // Starting an edit while another is open replaces FEditing without finishing the first.
  FEditing = item;
  return true;
}

void TListView::FinishEditing(const std::string& text, bool cancel) {
  TListItem* item = FEditing;
  // FEditing is cleared before any handler runs; on cancel, the text is dropped.
  FEditing = nullptr;
  if (!item || cancel) return;
  std::string edited = text;
  OnEdited(this, item, edited);
  // SetCaption may still do nothing: for equal text, or when OnChanging refuses it.
  item->SetCaption(edited);
}

bool TListView::EditItemCaption(TListItem* item, const std::string& text) {
  if (!EditCaption(item)) return false;
  // Returns true once editing started, even if the caption did not change.
  FinishEditing(text);
  return true;
}

// Mouse and keys

int TListView::RowHeight() const { return CurrentBackend().TextExtent(*GetFont(), "0").cy + 4; }

// If the text of "0" is 13 high, rows are 17 and the report header is 21; the header is 0 in other
// views or without headers.
int TListView::HeaderHeight() const { return FViewStyle == vsReport && FShowColumnHeaders ? RowHeight() + 4 : 0; }

TListItem* TListView::GetItemAt(int, int y) const {
  // x is ignored, because every row spans the full width. With header 21 and row 17, y=40 gives
  // (40-21)/17 = 1, the second item. The y test below is needed because integer division gives row
  // 0 for y=10 as well.
  const int row = (y - HeaderHeight()) / RowHeight();
  if (y < HeaderHeight() || row >= FItems->Count()) return nullptr;
  return FItems->FItems[static_cast<size_t>(row)];
}

TListColumn* TListView::ColumnAt(int x) const {
  int left = 0;
  for (int i = 0; i < FColumns->Count(); ++i) {
    TListColumn* column = FColumns->Items(i);
    // Columns are laid out from x=0 by their widths: with widths 50 and 80, x=60 hits the second
    // column, and x=130 or more hits none.
    if (x >= left && x < left + column->GetWidth()) return column;
    left += column->GetWidth();
  }
  return nullptr;
}

void TListView::ColumnClicked(TListColumn* column) {
  if (column && FColumnClick) OnColumnClick(this, column);
}

void TListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    // Only the report view with headers has a header area. A click on empty rows without Ctrl
    // clears the selection.
    if (y < HeaderHeight()) {
      ColumnClicked(ColumnAt(x));
    } else if (TListItem* item = GetItemAt(x, y)) {
      SelectByUser(item, shift);
    } else if (!InShift(shift, ssCtrl)) {
      ClearSelection();
    }
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TListView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseUp(button, shift, x, y);
  // Pops up only for the right button, with a menu assigned that has AutoPopup set.
  if (button != mbRight || !FPopupMenu || !FPopupMenu->GetAutoPopup()) return;
  const TPoint screen = ClientToScreen({x, y});
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(screen.X, screen.Y);
}

void TListView::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if ((key != VK_DOWN && key != VK_UP) || FItems->Count() == 0) return;
  // The focused item comes before the first selected one, and with neither the move goes to index
  // 0. Up from index 0 gives -1, which clamps to 0.
  TListItem* current = GetItemFocused() ? GetItemFocused() : GetSelected();
  const int index = current ? current->Index() + (key == VK_DOWN ? 1 : -1) : 0;
  SelectByUser(FItems->Item(std::clamp(index, 0, FItems->Count() - 1)));
  key = 0;
}
