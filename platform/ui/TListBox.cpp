/*
 * Implements the list box. Its own state (items, a flag per item, the current index and that
 * item's text, and the top index) is the reference, and it is pushed to the native list through
 * the backend whenever a handle exists. FinalizeHandle reads the native state back. Selection
 * changes made in code push state without events, while SelectItem, ChooseItem and the arrow keys
 * also call Click.
 */
#include "TListBox.h"

#include <algorithm>

#include "Backend.h"
#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TListBox::StaticClass();

}  // namespace

const EnumInfo& ListBoxStyleEnum() {
  static const EnumInfo info("TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"});
  return info;
}

TListBox::TListBox(TComponent* owner) : TWinControl(owner), FItems(new TStringList) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  // Every edit of the lines goes to ItemsChanged, which rebuilds the selection flags.
  FItems->OnChange = TNotifyEvent(this, &TListBox::ItemsChanged);
}

const ClassInfo& TListBox::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TListBox>("TListBox", TWinControl::StaticClass())
          .Enum("Style", &TListBox::GetStyle, &TListBox::SetStyle, ListBoxStyleEnum(), lbStandard)
          .Property("MultiSelect", &TListBox::GetMultiSelect, &TListBox::SetMultiSelect, false)
          .Property("ExtendedSelect", &TListBox::GetExtendedSelect, &TListBox::SetExtendedSelect, true)
          .Property("ItemHeight", &TListBox::GetItemHeight, &TListBox::SetItemHeight)
          .Property("Columns", &TListBox::GetColumns, &TListBox::SetColumns, 0)
          .Property("Sorted", &TListBox::GetSorted, &TListBox::SetSorted, false)
          .Property("ImeName", &TListBox::GetImeName, &TListBox::SetImeName, "")
          .Object("Items", &TListBox::GetItems, &TListBox::SetItems)
          .Property("ItemIndex", &TListBox::GetItemIndex, &TListBox::SetItemIndex, -1)
          .Event("OnDrawItem", &TListBox::OnDrawItem)
          .Event("OnMeasureItem", &TListBox::OnMeasureItem)
          .Build();
  return info;
}

void TListBox::SetItems(TStrings* items) {
  // A null argument leaves the items unchanged.
  if (items) FItems->Assign(*items);
}

void TListBox::ItemsChanged(TObject*) {
  // Lines may have moved (sorting, inserting): the selection of the old positions means nothing,
  // but the current item is looked up by its text.
  FSelected.assign(static_cast<size_t>(FItems->Count()), false);
  // The remembered text is searched for, with the old index as the second argument.
  if (FItemIndex >= 0) SetCurrent(FItems->IndexOfMoved(FSelectedText, FItemIndex));
  // FItemIndex is tested again because the lookup may have changed it.
  if (FItemIndex >= 0) FSelected[static_cast<size_t>(FItemIndex)] = true;
  // The clamp keeps the top index on an item: with 5 items, 7 becomes 4; with none, it becomes 0.
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->Count() - 1));
  PushItems();
}

void TListBox::PushItems() {
  // Without a handle there is nothing to push; InitializeHandle pushes everything once a handle
  // exists.
  if (!HandleAllocated()) return;
  CurrentBackend().Lists().ItemsChanged(*this);
  PushSelection();
  PushTopIndex();
}

void TListBox::PushSelection() {
  if (!HandleAllocated()) return;
  ListBackend& lists = CurrentBackend().Lists();
  lists.SetItemIndex(*this, FItemIndex);
  // A single selection is expressed by ItemIndex alone.
  if (!FMultiSelect) return;
  for (int i = 0; i < FItems->Count(); ++i) lists.SetSelected(*this, i, Selected(i));
}

void TListBox::PushTopIndex() {
  if (HandleAllocated()) CurrentBackend().Lists().SetTopIndex(*this, FTopIndex);
}

void TListBox::SetTopIndex(int index) {
  index = std::clamp(index, 0, std::max(0, FItems->Count() - 1));
  if (index == FTopIndex) return;
  FTopIndex = index;
  PushTopIndex();
}

void TListBox::InitializeHandle() {
  TWinControl::InitializeHandle();
  // The items are pushed before the selection and the top index, which refer to them.
  CurrentBackend().Lists().ItemsChanged(*this);
  PushSelection();
  PushTopIndex();
}

void TListBox::FinalizeHandle() {
  TWinControl::FinalizeHandle();
  ListBackend& lists = CurrentBackend().Lists();
  const int count = FItems->Count();
  // The flags are fitted to the current count before any index read back is written into them.
  FitSelection();
  if (int index; lists.GetItemIndex(*this, index)) {
    // An index from the backend that lies outside the items becomes -1.
    SetCurrent(index >= 0 && index < count ? index : -1);
    if (!FMultiSelect) std::fill(FSelected.begin(), FSelected.end(), false);
    if (FItemIndex >= 0) FSelected[static_cast<size_t>(FItemIndex)] = true;
  }
  // With MultiSelect, each item's flag is read back from the native list.
  for (int i = 0; FMultiSelect && i < count; ++i)
    if (bool selected; lists.GetSelected(*this, i, selected)) FSelected[static_cast<size_t>(i)] = selected;
  if (int top; lists.GetTopIndex(*this, top)) FTopIndex = std::clamp(top, 0, std::max(0, count - 1));
}

void TListBox::SetCurrent(int index) {
  FItemIndex = index;
  // The text is remembered so that ItemsChanged can find the item again after the lines move.
  FSelectedText = index >= 0 ? FItems->Get(index) : std::string();
}

void TListBox::FitSelection() { FSelected.resize(static_cast<size_t>(FItems->Count()), false); }

void TListBox::Loaded() {
  TWinControl::Loaded();
  SetItemIndex(FItemIndex);
}

void TListBox::SetItemIndex(int index) {
  if (InState(csLoading)) {
    // Loaded applies the value again through this setter, with the range check, once loading ends.
    FItemIndex = index;  // the items may come later
    return;
  }
  // Out-of-range values such as -2 or Count clear the current item instead of raising an error.
  if (index < -1 || index >= FItems->Count()) index = -1;
  FitSelection();
  if (!FMultiSelect) std::fill(FSelected.begin(), FSelected.end(), false);
  SetCurrent(index);
  if (index >= 0) FSelected[static_cast<size_t>(index)] = true;
  PushSelection();
}

void TListBox::SetMultiSelect(bool multiSelect) {
  FMultiSelect = multiSelect;
  // Turning MultiSelect on pushes the existing flags; turning it off goes through SetItemIndex,
  // which clears every flag except the current item's.
  if (multiSelect) PushSelection();
  if (!multiSelect) SetItemIndex(FItemIndex);
}

bool TListBox::Selected(int index) const {
  // Checked against FSelected's own size, which can lag behind the item count until FitSelection
  // runs.
  return index >= 0 && index < static_cast<int>(FSelected.size()) && FSelected[static_cast<size_t>(index)];
}

void TListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= FItems->Count()) return;
  if (!FMultiSelect) {
    // Without MultiSelect, selecting moves the current item and deselecting clears it only if it
    // is the current one.
    if (selected) SetItemIndex(index);
    else if (index == FItemIndex) SetItemIndex(-1);
    return;
  }
  FitSelection();
  FSelected[static_cast<size_t>(index)] = selected;
  // Selecting makes the item current; deselecting leaves the current item unchanged.
  if (selected) SetCurrent(index);
  PushSelection();
}

int TListBox::SelCount() const {
  // Returns -1, not a count, when MultiSelect is off.
  if (!FMultiSelect) return -1;
  return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TListBox::ClearSelection() {
  std::fill(FSelected.begin(), FSelected.end(), false);
  SetCurrent(-1);
  PushSelection();
}

void TListBox::ChooseItem(std::string_view item) {
  const int index = FItems->IndexOf(item);
  // An unknown text raises an error before any selection changes.
  if (index < 0) throw EInvalidOperation(GetName() + " has no item '" + std::string(item) + "'");
  SelectItem(index);
}

void TListBox::SelectItem(int index) {
  if (index < 0 || index >= FItems->Count()) return;
  FitSelection();
  // Clears every other flag even with MultiSelect, as a plain click does.
  std::fill(FSelected.begin(), FSelected.end(), false);
  SetCurrent(index);
  FSelected[static_cast<size_t>(index)] = true;
  PushSelection();
  // Click fires only after the new selection has been pushed.
  Click();
}

void TListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) { OnDrawItem(this, index, rect, state); }

int TListBox::MeasureItem(int index) {
  int height = FItemHeight;
  // Only the variable style asks OnMeasureItem; the handler may change height, which starts at
  // ItemHeight.
  if (FStyle == lbOwnerDrawVariable) OnMeasureItem(this, index, height);
  return height;
}

void TListBox::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key != VK_DOWN && key != VK_UP) return;
  const int next = key == VK_DOWN ? FItemIndex + 1 : FItemIndex - 1;
  // Setting key to 0 marks the arrow key as handled.
  key = 0;
  // Example: ItemIndex -1 with Down gives 0; Up at 0 gives -1, clamped to 0; with no items nothing
  // is selected.
  if (FItems->Count() > 0) SelectItem(std::clamp(next, 0, FItems->Count() - 1));
}
