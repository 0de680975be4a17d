/*
 * Keeps the combo box's item list, selected index and text consistent with each other and with the
 * native window. Changes made in code update the fields and push them to the window when a handle
 * exists; when the handle is finalised, the window's index is read back. While a description is
 * being loaded, ItemIndex and Text are held back and applied in Loaded, after the items exist.
 * Only user actions (SelectItem, arrow keys, typing) fire OnClick and OnChange.
 */
#include "TComboBox.h"

#include "Backend.h"
#include "ClassBuilder.h"
#include "TypInfo.h"
#include "Utf8Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TComboBox::StaticClass();

}  // namespace

const EnumInfo& ComboBoxStyleEnum() {
  // The names are listed in the order of the TComboBoxStyle enumerators, which the description
  // reader relies on to map names to values.
  static const EnumInfo info("TComboBoxStyle",
                             {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
  return info;
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), FItems(new TStringList) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  // Any edit of the owned item list goes through ItemsChanged, which keeps the index, the text and
  // the native list in step.
  FItems->OnChange = TNotifyEvent(this, &TComboBox::ItemsChanged);
}

const ClassInfo& TComboBox::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TComboBox>("TComboBox", TWinControl::StaticClass())
          .Enum("Style", &TComboBox::GetStyle, &TComboBox::SetStyle, ComboBoxStyleEnum(), csDropDown)
          .Property("DropDownCount", &TComboBox::GetDropDownCount, &TComboBox::SetDropDownCount, 8)
          .Property("ItemHeight", &TComboBox::GetItemHeight, &TComboBox::SetItemHeight)
          .Property("MaxLength", &TComboBox::GetMaxLength, &TComboBox::SetMaxLength, 0)
          .Property("ImeName", &TComboBox::GetImeName, &TComboBox::SetImeName, "")
          .Property("Sorted", &TComboBox::GetSorted, &TComboBox::SetSorted, false)
          .Object("Items", &TComboBox::GetItems, &TComboBox::SetItems)
          .Property("Text", &TComboBox::GetText, &TComboBox::SetText, "")
          .Property("ItemIndex", &TComboBox::GetItemIndex, &TComboBox::SetItemIndex, -1)
          .Event("OnChange", &TComboBox::OnChange)
          .Event("OnDropDown", &TComboBox::OnDropDown)
          .Event("OnCloseUp", &TComboBox::OnCloseUp)
          .Event("OnDrawItem", &TComboBox::OnDrawItem)
          .Event("OnMeasureItem", &TComboBox::OnMeasureItem)
          .Build();
  return info;
}

void TComboBox::SetItems(TStrings* items) {
  // Copies the given items into the owned list; a null argument is ignored and leaves the items
  // unchanged.
  if (items) FItems->Assign(*items);
}

void TComboBox::ItemsChanged(TObject*) {
  // While an item is selected the text is that item's: it finds the item again when lines moved.
  if (FItemIndex >= 0) FItemIndex = FItems->IndexOfMoved(GetText(), FItemIndex);
  if (IsListStyle()) ShowSelected();
  PushItems();
}

// Calls the TControl setter directly so the text changes without the list-style lookup in this
// class's SetText, which would select an item again.
void TComboBox::ShowSelected() { TControl::SetText(FItemIndex >= 0 ? FItems->Get(FItemIndex) : std::string()); }

void TComboBox::PushItems() {
  if (!HandleAllocated()) return;
  CurrentBackend().Lists().ItemsChanged(*this);
  // The index is pushed after the items, because the native list may drop its selection when its
  // items are replaced.
  PushItemIndex();
}

void TComboBox::PushItemIndex() {
  if (HandleAllocated()) CurrentBackend().Lists().SetItemIndex(*this, FItemIndex);
}

void TComboBox::InitializeHandle() {
  TWinControl::InitializeHandle();
  CurrentBackend().Lists().ItemsChanged(*this);
  PushItemIndex();
}

void TComboBox::FinalizeHandle() {
  TWinControl::FinalizeHandle();
  int index = FItemIndex;
  CurrentBackend().Lists().GetItemIndex(*this, index);
  // An index from the native window that lies outside the current items is treated as no
  // selection.
  if (index < 0 || index >= FItems->Count()) index = -1;
  if (IsListStyle()) {
    FItemIndex = index;
    StoreText(index >= 0 ? FItems->Get(index) : std::string());
    return;
  }
  // In the edit styles the index is kept only if that item still matches the text exactly;
  // otherwise the first exact match is used. For example, with items {"a","b"}, index 1 and text
  // "a", the index becomes 0.
  FItemIndex = index >= 0 && FItems->Get(index) == GetText() ? index : ExactIndexOf(GetText());
}

int TComboBox::ExactIndexOf(const std::string& text) const {
  for (int i = 0; i < FItems->Count(); ++i)
    if (FItems->Get(i) == text) return i;
  return -1;
}

void TComboBox::SetItemIndex(int index) {
  if (InState(csLoading)) {
    // Kept until Loaded, because the items may not have been read yet.
    FLoadedItemIndex = index;
    return;
  }
  // Any value below -1 or past the end becomes -1.
  if (index < -1 || index >= FItems->Count()) index = -1;
  FItemIndex = index;
  // In the edit styles, -1 leaves the typed text alone; in the list styles it clears the text.
  if (index >= 0 || IsListStyle()) ShowSelected();
  PushItemIndex();
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  FStyle = style;
  // Switching to a list style makes the text follow the selected item at once.
  if (IsListStyle()) ShowSelected();
}

void TComboBox::Loaded() {
  TWinControl::Loaded();
  // A loaded ItemIndex takes precedence over a loaded Text. The text is applied only when no index
  // was loaded.
  if (FLoadedItemIndex >= 0) {
    SetItemIndex(FLoadedItemIndex);
  } else if (!FLoadedText.empty()) {
    SetText(FLoadedText);
  }
}

void TComboBox::SetText(const std::string& text) {
  if (InState(csLoading)) {
    FLoadedText = text;
    // In the list styles the text must be matched against the items, so it waits for Loaded; the
    // edit styles also apply the text now.
    if (IsListStyle()) return;
  }
  if (IsListStyle()) {
    // An unknown text selects nothing, and SetItemIndex then clears the text.
    SetItemIndex(FItems->IndexOf(text));
    return;
  }
  FItemIndex = ExactIndexOf(text);
  TControl::SetText(text);
  PushItemIndex();
}

void TComboBox::SetDroppedDown(bool dropped) {
  if (dropped == FDroppedDown) return;
  FDroppedDown = dropped;
  if (dropped) {
    // OnDropDown and OnCloseUp fire only on a real change, because equal values returned early
    // above.
    OnDropDown(this);
  } else {
    OnCloseUp(this);
  }
}

void TComboBox::Change() { OnChange(this); }

void TComboBox::ChooseItem(std::string_view item) {
  const int index = FItems->IndexOf(item);
  // An unknown item is treated as a caller error and raises EInvalidOperation, rather than being
  // ignored.
  if (index < 0) throw EInvalidOperation(GetName() + " has no item '" + std::string(item) + "'");
  SelectItem(index);
}

void TComboBox::SelectItem(int index) {
  // Out-of-range indices are ignored and fire no events.
  if (index < 0 || index >= FItems->Count()) return;
  FItemIndex = index;
  ShowSelected();
  PushItemIndex();
  const TWeakRef<TComboBox> self(this);
  Click();
  // The weak reference catches an OnClick handler that destroys the combo box, so Change is not
  // called on a dead object.
  if (self) Change();
}

void TComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  OnDrawItem(this, index, rect, state);
}

int TComboBox::MeasureItem(int index) {
  int height = FItemHeight;
  // Only the variable owner-draw style asks the handler. It receives ItemHeight as its starting
  // value and may change it through the reference.
  if (FStyle == csOwnerDrawVariable) OnMeasureItem(this, index, height);
  return height;
}

void TComboBox::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key != VK_DOWN && key != VK_UP) return;
  const int next = key == VK_DOWN ? FItemIndex + 1 : FItemIndex - 1;
  // Arrow keys are consumed even at either end of the list. From index 0, the up key gives -1,
  // which SelectItem ignores.
  key = 0;
  if (next != FItemIndex) SelectItem(next);
}

void TComboBox::KeyPress(char32_t& key) {
  TWinControl::KeyPress(key);
  // The list styles accept no typing; a key the base cleared to 0 is ignored too.
  if (key == 0 || IsListStyle()) return;
  // Works on code points, so backspace removes a whole character and MaxLength counts characters,
  // not bytes.
  std::u32string text = ToCodePoints(GetText());
  if (key == U'\b') {
    if (text.empty()) return;
    text.pop_back();
  } else if (key >= U' ') {
    if (FMaxLength > 0 && static_cast<int>(text.size()) >= FMaxLength) return;
    text.push_back(key);
  } else {
    return;
  }
  SetText(FromCodePoints(text));
  // Typing fires OnChange but not OnClick.
  Change();
}
