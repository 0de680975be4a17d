/*
 * Keeps a radio group's buttons in step with its Items list. Each change to Items reaches
 * ItemsChanged, and UpdateButtons then adds or frees TKwGroupButtons from the end, captions them,
 * checks the ItemIndex button and lays them out with ArrangeButtons. While the form loads, item
 * and index changes are only stored, and Loaded clamps the index and builds the buttons. A click
 * on a button comes back through ButtonClick, which sets ItemIndex and fires the group's Click.
 * FUpdating shuts ButtonClick out while UpdateButtons checks a button itself.
 */
#include "TKwRadioGroup.h"

#include <algorithm>

#include "Backend.h"
#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TKwRadioGroup::StaticClass();
}  // namespace

// The names follow TBiDiMode in order, for the published BiDiMode property.
const EnumInfo& BiDiModeEnum() {
  static const EnumInfo info("TBiDiMode",
                             {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"});
  return info;
}

// The group owns its string list, and every change to it comes back through ItemsChanged.
TKwRadioGroup::TKwRadioGroup(TComponent* owner) : TCustomGroupBox(owner), FItems(new TStringList) {
  FItems->OnChange = TNotifyEvent(this, &TKwRadioGroup::ItemsChanged);
}

// The handler is detached first, so a change raised while the list is torn down does not call into
// the group.
TKwRadioGroup::~TKwRadioGroup() { FItems->OnChange = nullptr; }

const ClassInfo& TKwRadioGroup::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TKwRadioGroup>("TKwRadioGroup", TCustomGroupBox::StaticClass())
          .Enum("BiDiMode", &TKwRadioGroup::GetBiDiMode, &TKwRadioGroup::SetBiDiMode, BiDiModeEnum(), bdLeftToRight)
          .Property("Caption", &TKwRadioGroup::GetCaption, &TKwRadioGroup::SetCaption, "")
          .Property("Columns", &TKwRadioGroup::GetColumns, &TKwRadioGroup::SetColumns, 1)
          .Object("Items", &TKwRadioGroup::GetItems, &TKwRadioGroup::SetItems)
          .Property("ItemIndex", &TKwRadioGroup::GetItemIndex, &TKwRadioGroup::SetItemIndex, -1)
          .Build();
  return info;
}

TKwGroupButton* TKwRadioGroup::Buttons(int index) const {
  // Throws EInvalidOperation for an index outside 0 .. ButtonCount() - 1, and so for any index
  // while there are no buttons.
  if (index < 0 || index >= ButtonCount()) throw EInvalidOperation("Radio button index out of bounds");
  return FButtons[static_cast<size_t>(index)];
}

void TKwRadioGroup::ChooseItem(std::string_view item) {
  const int index = FItems->IndexOf(item);
  // Throws when the item is not a line of Items, or when its button is not built yet, as can
  // happen while loading.
  if (index < 0 || index >= ButtonCount())
    throw EInvalidOperation(GetName() + " has no item '" + std::string(item) + "'");
  // Click checks the button, whose OnClick reaches ButtonClick, so choosing an item sets ItemIndex
  // and fires the group's OnClick, as a user's click would.
  FButtons[static_cast<size_t>(index)]->Click();
}

void TKwRadioGroup::SetItems(TStrings* items) {
  // A null list is ignored; Assign copies the lines and fires OnChange, which rebuilds the
  // buttons.
  if (items) FItems->Assign(*items);
}

void TKwRadioGroup::ItemsChanged(TObject*) {
  // While loading, Loaded builds the buttons once all properties are read.
  if (InState(csLoading)) return;
  // The index is clamped only from above: deleting the third of three lines with ItemIndex 2
  // leaves it at 1, and emptying Items leaves -1.
  if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
  UpdateButtons();
}

// As many buttons as lines, captioned by them; the button of ItemIndex checked without a click.
void TKwRadioGroup::UpdateButtons() {
  // Buttons are freed from the end, so the ones left keep their indexes and line up with Items.
  while (ButtonCount() > FItems->Count()) {
    TKwGroupButton* last = FButtons.back();
    FButtons.pop_back();
    last->Free();
  }
  while (ButtonCount() < FItems->Count()) {
    auto* button = new TKwGroupButton(this);
    button->OnClick = TNotifyEvent(this, &TKwRadioGroup::ButtonClick);
    // Parenting to the group makes the buttons siblings, so checking one unchecks the others.
    button->SetParent(this);
    FButtons.push_back(button);
  }
  FUpdating = true;
  // ScopeEnd clears the flag however the loop ends, even when a step throws.
  ScopeEnd updated([this] { FUpdating = false; });
  for (int i = 0; i < ButtonCount(); ++i) {
    TKwGroupButton* button = FButtons[static_cast<size_t>(i)];
    button->SetCaption(FItems->Get(i));
    button->SetEnabled(GetEnabled());
  }
  // The index is below ButtonCount() here, because ItemsChanged and Loaded clamp it before calling
  // this. The click that checking fires is ignored by ButtonClick while FUpdating is set.
  if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(true);
  ArrangeButtons();
}

// n buttons in c columns of r = ceil(n / c) rows, the rows sharing the height below the caption.
void TKwRadioGroup::ArrangeButtons() {
  if (FButtons.empty() || InState(csLoading)) return;
  const int count = ButtonCount();
  // With 7 buttons in 3 columns this gives 3 rows; buttons fill the columns top to bottom, so
  // button i goes to column i / rows and row i % rows.
  const int rows = (count + FColumns - 1) / FColumns;
  // The height of "0" in the group's font stands for the caption line above the buttons.
  const int cell = CurrentBackend().TextExtent(*GetFont(), "0").cy;
  // A width of 200 with 3 columns gives buttons 63 pixels wide, after 10 pixels for the frame.
  const int buttonWidth = (GetWidth() - 10) / FColumns;
  const int usable = GetHeight() - cell - 5;
  const int buttonHeight = usable / rows;
  // A height of 100 with a cell of 13 leaves 82 pixels; 3 rows get 27 each, and the 1 pixel left
  // over is split above, so the first row starts at 0 + 13 + 1 = 14.
  const int topMargin = (usable % rows) / 2 + cell + 1;
  const bool mirrored = FBiDiMode == bdRightToLeft;
  for (int i = 0; i < count; ++i) {
    // Button 4 of 7 in 3 rows lands in column 1, at 63 + 8 = 71.
    int left = (i / rows) * buttonWidth + 8;
    // Only bdRightToLeft mirrors; the other right-to-left modes keep the left-to-right order.
    if (mirrored) left = GetClientWidth() - left - buttonWidth;
    TKwGroupButton* button = FButtons[static_cast<size_t>(i)];
    button->SetBounds(left, (i % rows) * buttonHeight + topMargin, buttonWidth, buttonHeight);
    button->SetVisible(true);
  }
}

void TKwRadioGroup::SetItemIndex(int index) {
  // While loading the raw value is kept; Loaded clamps it once Items is known.
  if (InState(csLoading)) {
    FItemIndex = index;
    return;
  }
  // With 3 buttons, 5 becomes 2 and -7 becomes -1; with no buttons any value becomes -1.
  index = std::clamp(index, -1, ButtonCount() - 1);
  if (index == FItemIndex) return;
  // The old button is unchecked first and the index is set before the new one is checked, so the
  // click that checking fires finds FItemIndex already right when ButtonClick sets it again.
  if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(false);
  FItemIndex = index;
  if (index >= 0) FButtons[static_cast<size_t>(index)]->SetChecked(true);
}

void TKwRadioGroup::ButtonClick(TObject* sender) {
  // Clicks that UpdateButtons causes by checking a button are not user choices.
  if (FUpdating) return;
  const auto found = std::find(FButtons.begin(), FButtons.end(), sender);
  // A sender that is not one of the group's buttons changes nothing.
  if (found == FButtons.end()) return;
  FItemIndex = static_cast<int>(found - FButtons.begin());
  Click();
}

void TKwRadioGroup::SetColumns(int columns) {
  // 0 or less becomes 1, which also keeps ArrangeButtons from dividing by zero; 20 becomes 16.
  columns = std::clamp(columns, 1, 16);
  if (columns == FColumns) return;
  FColumns = columns;
  ArrangeButtons();
}

void TKwRadioGroup::SetBiDiMode(TBiDiMode mode) {
  // No equality check, so the buttons are arranged again even when the mode stays the same.
  FBiDiMode = mode;
  ArrangeButtons();
}

void TKwRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  // Clamps the index read from the form against the lines read with it, then builds the buttons
  // that ItemsChanged skipped during loading.
  FItemIndex = std::clamp(FItemIndex, -1, FItems->Count() - 1);
  UpdateButtons();
}

void TKwRadioGroup::SetBounds(int left, int top, int width, int height) {
  TCustomGroupBox::SetBounds(left, top, width, height);
  ArrangeButtons();
}

void TKwRadioGroup::EnabledChanged() {
  TCustomGroupBox::EnabledChanged();
  // Each button takes the group's Enabled, as new buttons do in UpdateButtons.
  for (TKwGroupButton* button : FButtons) button->SetEnabled(GetEnabled());
}

void TKwRadioGroup::FontChanged() {
  TCustomGroupBox::FontChanged();
  // The font sets the caption height that ArrangeButtons reserves above the rows.
  ArrangeButtons();
}
