/*
 * Builds one TRadioButton for each line of FItems and keeps FItemIndex matching the checked
 * button. List changes reach ItemsChanged, which rebuilds through UpdateButtons, while size,
 * column and font changes rerun ArrangeButtons. While loading, both wait until Loaded, which
 * clamps the index and rebuilds once. A button's click returns through ButtonClick, which records
 * the index and fires the group's OnClick.
 */
#include "TRadioGroup.h"

#include <algorithm>

#include "Backend.h"
#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TRadioGroup::StaticClass();
}  // namespace

TRadioGroup::TRadioGroup(TComponent* owner) : TCustomGroupBox(owner), FItems(new TStringList) {
  FItems->OnChange = TNotifyEvent(this, &TRadioGroup::ItemsChanged);
}

// Detaching the handler first means that nothing FItems does while it is destroyed after this body
// can reach ItemsChanged on a group being torn down.
TRadioGroup::~TRadioGroup() { FItems->OnChange = nullptr; }

const ClassInfo& TRadioGroup::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TRadioGroup>("TRadioGroup", TCustomGroupBox::StaticClass())
          .Property("Caption", &TRadioGroup::GetCaption, &TRadioGroup::SetCaption, "")
          .Property("Columns", &TRadioGroup::GetColumns, &TRadioGroup::SetColumns, 1)
          .Object("Items", &TRadioGroup::GetItems, &TRadioGroup::SetItems)
          .Property("ItemIndex", &TRadioGroup::GetItemIndex, &TRadioGroup::SetItemIndex, -1)
          .Build();
  return info;
}

TRadioButton* TRadioGroup::Buttons(int index) const {
  if (index < 0 || index >= ButtonCount()) throw EInvalidOperation("Radio button index out of bounds");
  return FButtons[static_cast<size_t>(index)];
}

void TRadioGroup::ChooseItem(std::string_view item) {
  const int index = FItems->IndexOf(item);
  if (index < 0 || index >= ButtonCount())
    throw EInvalidOperation(GetName() + " has no item '" + std::string(item) + "'");
  FButtons[static_cast<size_t>(index)]->Click();
}

void TRadioGroup::SetItems(TStrings* items) {
  if (items) FItems->Assign(*items);
}

void TRadioGroup::ItemsChanged(TObject*) {
  if (InState(csLoading)) return;
  // A shorter list pulls the index down to the last line, or to -1 when the list is empty.
  if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
  UpdateButtons();
}

void TRadioGroup::UpdateButtons() {
  // Surplus buttons are freed from the end and missing ones are appended, so the existing buttons
  // keep their positions.
  while (ButtonCount() > FItems->Count()) {
    TRadioButton* last = FButtons.back();
    FButtons.pop_back();
    last->Free();
  }
  while (ButtonCount() < FItems->Count()) {
    auto* button = CreateObject<TRadioButton>(this);
    button->OnClick = TNotifyEvent(this, &TRadioGroup::ButtonClick);
    button->SetParent(this);
    FButtons.push_back(button);
  }
  // FUpdating makes ButtonClick ignore the click that re-checking the item index triggers, so a
  // rebuild does not fire the group's OnClick.
  FUpdating = true;
  for (int i = 0; i < ButtonCount(); ++i) {
    FButtons[static_cast<size_t>(i)]->SetCaption(FItems->Get(i));
    FButtons[static_cast<size_t>(i)]->SetEnabled(GetEnabled());
  }
  if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(true);
  FUpdating = false;
  ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  if (FButtons.empty() || InState(csLoading)) return;
  const int count = ButtonCount();
  // Buttons fill each column top to bottom. Example: 5 items, 2 columns, a 200x100 group and text
  // height 13 give rows 3, buttonWidth 95, usable 82, buttonHeight 27 and topMargin 14. Item 3
  // then lands at left 103, top 14.
  const int rows = (count + FColumns - 1) / FColumns;
  const int cell = CurrentBackend().TextExtent(*GetFont(), "0").cy;
  const int buttonWidth = (GetWidth() - 10) / FColumns;
  const int usable = GetHeight() - cell - 5;
  const int buttonHeight = usable / rows;
  const int topMargin = (usable % rows) / 2 + cell + 1;
  for (int i = 0; i < count; ++i) {
    TRadioButton* button = FButtons[static_cast<size_t>(i)];
    button->SetBounds((i / rows) * buttonWidth + 8, (i % rows) * buttonHeight + topMargin, buttonWidth, buttonHeight);
    button->SetVisible(true);
  }
}

void TRadioGroup::SetItemIndex(int index) {
  if (InState(csLoading)) {
    FItemIndex = index;
    return;
  }
  // Out-of-range values are pulled into -1..ButtonCount()-1, so 7 with three buttons becomes 2.
  index = std::clamp(index, -1, ButtonCount() - 1);
  if (index == FItemIndex) return;
  if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(false);
  // The index is stored before the new button is checked, because checking it clicks it and
  // ButtonClick then fires the group's OnClick.
  FItemIndex = index;
  if (index >= 0) FButtons[static_cast<size_t>(index)]->SetChecked(true);
}

void TRadioGroup::FinalizeHandle() {
  TCustomGroupBox::FinalizeHandle();
  const auto checked = std::find_if(FButtons.begin(), FButtons.end(), [](TRadioButton* b) { return b->GetChecked(); });
  FItemIndex = checked == FButtons.end() ? -1 : static_cast<int>(checked - FButtons.begin());
}

void TRadioGroup::ButtonClick(TObject* sender) {
  if (FUpdating) return;
  const auto found = std::find(FButtons.begin(), FButtons.end(), sender);
  if (found == FButtons.end()) return;
  FItemIndex = static_cast<int>(found - FButtons.begin());
  Click();
}

void TRadioGroup::SetColumns(int columns) {
  // At least one column keeps ArrangeButtons from dividing by zero.
  FColumns = std::clamp(columns, 1, 16);
  ArrangeButtons();
}

void TRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
  UpdateButtons();
}

void TRadioGroup::SetBounds(int left, int top, int width, int height) {
  TCustomGroupBox::SetBounds(left, top, width, height);
  ArrangeButtons();
}

void TRadioGroup::EnabledChanged() {
  TCustomGroupBox::EnabledChanged();
  for (TRadioButton* button : FButtons) button->SetEnabled(GetEnabled());
}

void TRadioGroup::FontChanged() {
  TCustomGroupBox::FontChanged();
  ArrangeButtons();
}
