/*
 * Builds a group box that edits a selection in one of three styles: a range of two masked edits,
 * each with a label and a lookup button, on RangePanel; a list, a report list view with lookup,
 * delete and clear buttons, on ListPanel; or a user choice, where a check box switches between the
 * two. Both panels always exist and share one rectangle; ApplyVisibility shows one of them, and
 * Layout, through LayoutFor, frames the panels and places every inner control. FLayoutHeld counts
 * nested holds, and Layout does nothing while it is above zero or while the panel loads or is
 * destroyed, so a batch of changes is laid out once. Every inner control is owned by the panel;
 * Notification nulls a member as its control goes, and most methods check the member or
 * PartsComplete before using it. Mouse, click and key events of the inner controls are passed on
 * to the panel's own events, and the range is put in order when the focus leaves the panel.
 */
#include "TSelectPanel.h"

#include <algorithm>

#include "Backend.h"
#include "ClassBuilder.h"
#include "EditMask.h"
#include "LookupRequest.h"
#include "RangeOrder.h"
#include "ScopeEnd.h"
#include "TF2Button.h"
#include "TKirCheckBox.h"
#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TLabel.h"
#include "TPanel.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TSelectPanel::StaticClass();

// The width of the bevel the panel's frame leaves room for.
constexpr int BevelWidth = 1;
// The lookup, delete and clear buttons are squares of this size.
constexpr int ButtonSize = 23;
// Both range edits get this height when they are built.
constexpr int EditHeight = 24;
// The number of hint targets; lines of ChildHints beyond it are ignored.
constexpr int HintCount = 9;

// One default hint for each HintTargets entry, in the same order.
const std::vector<std::string>& DefaultChildHints() {
  static const std::vector<std::string> hints = {"用户自定输入方式",   "区间选择-起始信息",     "区间选择-起始信息开窗",
                                                 "区间选择-截止信息",   "区间选择-截止信息开窗", "多选-己选择的信息",
                                                 "多选-信息开窗",       "多选-删除一笔信息",     "多选-删除己选信息"};
  return hints;
}

// Entry `index` of a word list; the last entry when it is shorter, empty when it is empty.
std::string WordAt(const TStrings& words, int index) {
  // With the list ("a", "b"), index 1 gives "b"; with ("a") it gives "a", so a one-word list
  // serves both layouts.
  if (words.Count() == 0) return {};
  return words.Get(std::min(index, words.Count() - 1));
}

// Recursion reaches the controls on the inner panels as well as the panels themselves.
void SetEnabledDeep(TWinControl& container, bool enabled) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* child = container.Controls(i);
    child->SetEnabled(enabled);
    if (auto* win = dynamic_cast<TWinControl*>(child)) SetEnabledDeep(*win, enabled);
  }
}

// Sets the text only when trimming removed something, so an unchanged edit is left untouched.
void TrimText(TKirMaskEdit& edit) {
  const std::string text = edit.GetText();
  const std::string trimmed = Trim(text);
  if (trimmed != text) edit.SetText(trimmed);
}

TPanel* MakeInnerPanel(TSelectPanel* owner, const char* name) {
  auto* panel = new TPanel(owner);
  panel->SetName(name);
  panel->SetBevelInner(bvNone);
  panel->SetBevelOuter(bvNone);
  panel->SetCaption(" ");
  // The inner panel is both owned by and placed on the select panel.
  panel->SetParent(owner);
  return panel;
}

// Every inner control is owned by the select panel, so Notification and the destructor reach it,
// even when it sits on an inner panel.
template <class T>
T* MakeInner(TSelectPanel* owner, const char* name, TWinControl* parent) {
  auto* control = new T(owner);
  control->SetName(name);
  control->SetParent(parent);
  return control;
}

}  // namespace

TSelectPanel::TSelectPanel(TComponent* owner)
    : TGroupBox(owner),
      FBeginWords(new TStringList),
      FFinalWords(new TStringList),
      FChildHints(new TStringList),
      FColumnCaptions(new TStringList) {
  // Holding the layout keeps SetBounds and the setup below from laying out a half-built panel; the
  // hold is released before the first real layout.
  ++FLayoutHeld;
  SetBounds(GetLeft(), GetTop(), 353, 45);
  // Both word lists start with two entries: entry 0 labels the horizontal layout and entry 1 the
  // vertical one.
  FBeginWords->SetCommaText("起,起");
  FFinalWords->SetCommaText("止,止");
  // The lists are filled before their OnChange handlers are hooked, so filling them does not call
  // back into the panel.
  for (const std::string& hint : DefaultChildHints()) FChildHints->Add(hint);
  CreateTypeCheckBox();
  CreateRangeEditor();
  CreateListEditor();
  HookInnerEvents();
  FBeginWords->OnChange = TNotifyEvent(this, &TSelectPanel::WordsChanged);
  FFinalWords->OnChange = TNotifyEvent(this, &TSelectPanel::WordsChanged);
  FChildHints->OnChange = TNotifyEvent(this, &TSelectPanel::ApplyHints);
  FColumnCaptions->OnChange = TNotifyEvent(this, &TSelectPanel::ColumnCaptionsChanged);
  // Called by hand because the hints were added before the handler was hooked.
  ApplyHints();
  --FLayoutHeld;
  // Once the hold is released, the default style's panel is shown and all parts are laid out.
  ApplyVisibility(FStyle);
  Layout();
}

TSelectPanel::~TSelectPanel() {
  // The inner controls go while the panel is whole: their events may still reach it.
  Destroying();
  while (ComponentCount() > 0) Components(ComponentCount() - 1)->FreeQuietly();
  // The lists' handlers are detached only after the inner controls are gone.
  FBeginWords->OnChange = nullptr;
  FFinalWords->OnChange = nullptr;
  FChildHints->OnChange = nullptr;
  FColumnCaptions->OnChange = nullptr;
}

const ClassInfo& TSelectPanel::StaticClass() {
  // BeginEdit, EndEdit and ListView are published read-only (no setter); Items, Columns and the
  // list properties go through the list view.
  static const ClassInfo& info =
      ClassBuilder<TSelectPanel>("TSelectPanel", TGroupBox::StaticClass())
          .Property("AutoChangeDateSite", &TSelectPanel::GetAutoChangeDateSite, &TSelectPanel::SetAutoChangeDateSite,
                    true)
          .Object("BeginEdit", &TSelectPanel::BeginEdit, nullptr)
          .Object("BeginWords", &TSelectPanel::GetBeginWords, &TSelectPanel::SetBeginWords)
          .Property("ColumnsAutoSize", &TSelectPanel::GetColumnsAutoSize, &TSelectPanel::SetColumnsAutoSize, true)
          .Property("CanOpenWin", &TSelectPanel::GetCanOpenWin, &TSelectPanel::SetCanOpenWin, true)
          .Enum("CheckDuplicate", &TSelectPanel::GetCheckDuplicate, &TSelectPanel::SetCheckDuplicate,
                CheckDuplicateEnum(), cd_None)
          .Object("ChildHints", &TSelectPanel::GetChildHints, &TSelectPanel::SetChildHints)
          .Object("ColumnCaptions", &TSelectPanel::GetColumnCaptions, &TSelectPanel::SetColumnCaptions)
          .Object("Columns", &TSelectPanel::GetColumns, &TSelectPanel::SetColumns)
          .Enum("DateType", &TSelectPanel::GetDateType, &TSelectPanel::SetDateType, DateTypeEnum(), dt_NoneCare)
          .Property("DateSign", &TSelectPanel::GetDateSign, &TSelectPanel::SetDateSign, "/")
          .Property("Discard", &TSelectPanel::GetDiscard, &TSelectPanel::SetDiscard, "")
          .Property("EditMask", &TSelectPanel::GetEditMask, &TSelectPanel::SetEditMask, "")
          .Object("EndEdit", &TSelectPanel::EndEdit, nullptr)
          .Object("FinalWords", &TSelectPanel::GetFinalWords, &TSelectPanel::SetFinalWords)
          .Property("GlyphIndex", &TSelectPanel::GetGlyphIndex, &TSelectPanel::SetGlyphIndex, 8)
          .Property("HintWord", &TSelectPanel::GetHintWord, &TSelectPanel::SetHintWord, "区间选择")
          .Property("HideSelection", &TSelectPanel::GetHideSelection, &TSelectPanel::SetHideSelection, false)
          .Object("Items", &TSelectPanel::GetItems, &TSelectPanel::SetItems)
          .Object("ListView", &TSelectPanel::ListView, nullptr)
          .Property("OtherHeight", &TSelectPanel::GetOtherHeight, &TSelectPanel::SetOtherHeight, 105)
          .Property("OtherWidth", &TSelectPanel::GetOtherWidth, &TSelectPanel::SetOtherWidth, 200)
          .Property("ShowColumnHeader", &TSelectPanel::GetShowColumnHeader, &TSelectPanel::SetShowColumnHeader, false)
          .Property("SortListBox", &TSelectPanel::GetSortListBox, &TSelectPanel::SetSortListBox, false)
          .Enum("Style", &TSelectPanel::GetStyle, &TSelectPanel::SetStyle, SelectStyleEnum(), sp_Range)
          .Property("UseDiscard", &TSelectPanel::GetUseDiscard, &TSelectPanel::SetUseDiscard, false)
          .Property("UserChoice", &TSelectPanel::GetUserChoice, &TSelectPanel::SetUserChoice, true)
          .Property("UseVertical", &TSelectPanel::GetUseVertical, &TSelectPanel::SetUseVertical, false)
          .Enum("ValueType", &TSelectPanel::GetValueType, &TSelectPanel::SetValueType, ValueTypeEnum(), vt_String)
          .Event("OnClearClick", &TSelectPanel::OnClearClick)
          .Event("OnDeleteClick", &TSelectPanel::OnDeleteClick)
          .Event("OnItemChange", &TSelectPanel::OnItemChange)
          .Event("OnItemChanging", &TSelectPanel::OnItemChanging)
          .Event("OnItemSelect", &TSelectPanel::OnItemSelect)
          .Event("OnOpenWinClick", &TSelectPanel::OnOpenWinClick)
          .Event("OnStyleChange", &TSelectPanel::OnStyleChange)
          .Event("OnStyleChanging", &TSelectPanel::OnStyleChanging)
          .Event("OnTypeClick", &TSelectPanel::OnTypeClick)
          .Build();
  return info;
}

// Building

void TSelectPanel::CreateTypeCheckBox() {
  FTypeCheckBox = MakeInner<TKirCheckBox>(this, "TypeCheckBox", this);
  // The caption comes from HintWord, and ResizeCheckBox fits the width to it.
  FTypeCheckBox->SetCaption(FHintWord);
  // The check box shows the mode the panel is in (UserChoice), from the start.
  FTypeCheckBox->SetChecked(FUserChoice || IsDesigning());
  FTypeCheckBox->SetLeft(16);
  FTypeCheckBox->SetTop(17);
  // Position 16, 17 is later replaced by FrameUserChoice.
  ResizeCheckBox();
}

void TSelectPanel::CreateRangeEditor() {
  FRangePanel = MakeInnerPanel(this, "RangePanel");
  FBeginLabel = MakeInner<TLabel>(this, "BeginLabel", FRangePanel);
  // Labels start with entry 0, the horizontal word; the layout sets them again.
  FBeginLabel->SetCaption(WordAt(*FBeginWords, 0));
  FBeginEdit = MakeInner<TKirMaskEdit>(this, "BeginEdit", FRangePanel);
  FBeginEdit->SetHeight(EditHeight);
  FBeginF2Button = MakeInner<TF2Button>(this, "BeginF2Button", FRangePanel);
  FEndLabel = MakeInner<TLabel>(this, "EndLabel", FRangePanel);
  FEndLabel->SetCaption(WordAt(*FFinalWords, 0));
  FEndEdit = MakeInner<TKirMaskEdit>(this, "EndEdit", FRangePanel);
  FEndEdit->SetHeight(EditHeight);
  FEndF2Button = MakeInner<TF2Button>(this, "EndF2Button", FRangePanel);
  // The two range buttons share one size, a single glyph and the panel's glyph index.
  for (TF2Button* button : {FBeginF2Button, FEndF2Button}) {
    button->SetBounds(0, 0, ButtonSize, ButtonSize);
    button->SetNumGlyphs(1);
    button->SetGlyphIndex(FGlyphIndex);
  }
}

void TSelectPanel::CreateListEditor() {
  FListPanel = MakeInnerPanel(this, "ListPanel");
  FListView = MakeInner<TKirListView>(this, "ListView", FListPanel);
  // The list starts as a read-only multi-select report without headers or sorting;
  // ShowColumnHeader, SortListBox and CheckDuplicate change this later.
  FListView->SetViewStyle(vsReport);
  FListView->SetMultiSelect(true);
  FListView->SetRowSelect(true);
  FListView->SetReadOnly(true);
  FListView->SetShowColumnHeaders(false);
  FListView->SetSortType(stNone);
  FListView->SetCursor(crHandPoint);
  FListView->SetHideSelection(false);
  FListF2Button = MakeInner<TF2Button>(this, "ListF2Button", FListPanel);
  FListF2Button->SetBounds(0, 0, ButtonSize, ButtonSize);
  FListF2Button->SetGlyphIndex(FGlyphIndex);
  FDeleteButton = MakeInner<TGSpeedButton>(this, "DeleteButton", FListPanel);
  FDeleteButton->SetFlat(true);
  FDeleteButton->SetBounds(0, 0, ButtonSize, ButtonSize);
  FDeleteButton->SetGlyphIndex(GlyphDeleteRow);
  FDeleteButton->SetNumGlyphs(1);
  FClearButton = MakeInner<TGSpeedButton>(this, "ClearButton", FListPanel);
  FClearButton->SetFlat(true);
  FClearButton->SetBounds(0, 0, ButtonSize, ButtonSize);
  FClearButton->SetGlyphIndex(GlyphClearList);
  FClearButton->SetNumGlyphs(2);
}

void TSelectPanel::HookInnerEvents() {
  FTypeCheckBox->OnClick = TNotifyEvent(this, &TSelectPanel::TypeCheckBoxClick);
  // The three lookup buttons share one handler, which tells them apart by sender.
  for (TF2Button* button : {FBeginF2Button, FEndF2Button, FListF2Button})
    button->OnClick = TNotifyEvent(this, &TSelectPanel::LookupButtonClick);
  FDeleteButton->OnClick = TNotifyEvent(this, &TSelectPanel::DeleteButtonClick);
  FClearButton->OnClick = TNotifyEvent(this, &TSelectPanel::ClearButtonClick);
  const std::vector<TControl*> clickable = {FBeginLabel, FEndLabel, FBeginEdit, FEndEdit,
                                            FRangePanel, FListPanel, FListView};
  // The check box is not in this list: its click switches the mode in TypeCheckBoxClick, so only
  // its double click is passed on.
  for (TControl* control : clickable) control->OnClick = TNotifyEvent(this, &TSelectPanel::PassClick);
  for (TControl* control : clickable) control->OnDblClick = TNotifyEvent(this, &TSelectPanel::PassDblClick);
  FTypeCheckBox->OnDblClick = TNotifyEvent(this, &TSelectPanel::PassDblClick);
  const std::vector<TControl*> every = {FTypeCheckBox, FRangePanel,    FBeginLabel,   FEndLabel,
                                        FBeginEdit,    FEndEdit,       FBeginF2Button, FEndF2Button,
                                        FListPanel,    FListView,      FListF2Button,  FDeleteButton,
                                        FClearButton};
  // All thirteen parts pass their mouse events to the panel.
  for (TControl* control : every) {
    control->OnMouseDown = TMouseEvent(this, &TSelectPanel::PassMouseDown);
    control->OnMouseUp = TMouseEvent(this, &TSelectPanel::PassMouseUp);
    control->OnMouseMove = TMouseMoveEvent(this, &TSelectPanel::PassMouseMove);
  }
  // Key events come only from the four controls that take keyboard input.
  for (TWinControl* control : std::vector<TWinControl*>{FTypeCheckBox, FBeginEdit, FEndEdit, FListView}) {
    control->OnKeyDown = TKeyEvent(this, &TSelectPanel::PassKeyDown);
    control->OnKeyUp = TKeyEvent(this, &TSelectPanel::PassKeyUp);
    control->OnKeyPress = TKeyPressEvent(this, &TSelectPanel::PassKeyPress);
  }
  FListView->OnSelectItem = TLVSelectItemEvent(this, &TSelectPanel::ListSelectItem);
  FListView->OnChange = TLVChangeEvent(this, &TSelectPanel::ListChange);
  FListView->OnChanging = TLVChangingEvent(this, &TSelectPanel::ListChanging);
}

bool TSelectPanel::PartsComplete() const {
  // False while the panel is still being built and again after any part has been removed; layout
  // and visibility wait for it.
  return FTypeCheckBox && FRangePanel && FBeginLabel && FEndLabel && FBeginEdit && FEndEdit && FBeginF2Button &&
         FEndF2Button && FListPanel && FListView && FListF2Button && FDeleteButton && FClearButton;
}

void TSelectPanel::Notification(TComponent* component, TOperation operation) {
  TGroupBox::Notification(component, operation);
  if (operation != opRemove) return;
  // The lambda takes each member by reference so it can null it, whatever the member's type.
  const auto forget = [component](auto*& member) {
    if (member == component) member = nullptr;
  };
  forget(FTypeCheckBox);
  forget(FRangePanel);
  forget(FBeginLabel);
  forget(FEndLabel);
  forget(FBeginEdit);
  forget(FEndEdit);
  forget(FBeginF2Button);
  forget(FEndF2Button);
  forget(FListPanel);
  forget(FListView);
  forget(FListF2Button);
  forget(FDeleteButton);
  forget(FClearButton);
}

// Hints

std::vector<TControl*> TSelectPanel::HintTargets() const {
  // Entries can be null after a part is removed; ApplyHints skips those.
  return {FTypeCheckBox, FBeginEdit,    FBeginF2Button, FEndEdit,   FEndF2Button,
          FListView,     FListF2Button, FDeleteButton,  FClearButton};
}

void TSelectPanel::ApplyHints(TObject*) {
  const std::vector<TControl*> targets = HintTargets();
  // With 4 lines only the check box, the begin edit, its button and the end edit get new hints;
  // the rest keep theirs.
  const int count = std::min(HintCount, FChildHints->Count());
  for (int i = 0; i < count; ++i)
    if (TControl* target = targets[static_cast<size_t>(i)]) target->SetHint(FChildHints->Get(i));
}

void TSelectPanel::SetChildHints(TStrings* hints) {
  // Assign fires OnChange, which applies the hints; assigning the list to itself is skipped.
  if (!hints || hints == FChildHints.get()) return;
  FChildHints->Assign(*hints);
}

// Words

void TSelectPanel::AssignWords(TStringList& list, const TStrings* words, TLabel* label) {
  if (!words || words == &list) return;
  const std::vector<std::string> given = words->ToVector();
  {
    // The scope ends run in reverse, so EndUpdate and the OnChange it raises come while the hold
    // is still on and lay nothing out.
    ++FLayoutHeld;
    ScopeEnd held([this] { --FLayoutHeld; });
    list.BeginUpdate();
    ScopeEnd updated([&list] { list.EndUpdate(); });
    list.Clear();
    // At most two entries are kept: three given words keep the first two.
    for (size_t i = 0; i < std::min<size_t>(given.size(), 2); ++i) list.Add(given[i]);
  }
  // The user-choice style labels with entry 1, the others with entry 0; the single Layout below
  // then runs after the hold is gone.
  if (label && list.Count() > 0) label->SetCaption(WordAt(list, FStyle == sp_UserChoice ? 1 : 0));
  Layout();
}

void TSelectPanel::SetBeginWords(TStrings* words) { AssignWords(*FBeginWords, words, FBeginLabel); }

void TSelectPanel::SetFinalWords(TStrings* words) { AssignWords(*FFinalWords, words, FEndLabel); }

void TSelectPanel::WordsChanged(TObject* sender) {
  // Direct edits to a word list lay out again only once it has at least two entries.
  if (auto* words = dynamic_cast<TStrings*>(sender); words && words->Count() >= 2) Layout();
}

// The check box, the mask and the buttons

void TSelectPanel::SetHintWord(const std::string& word) {
  FHintWord = word;
  // Before the check box exists, or after it is removed, only the field changes.
  if (!FTypeCheckBox) return;
  FTypeCheckBox->SetCaption(word);
  ResizeCheckBox();
}

void TSelectPanel::ResizeCheckBox() {
  if (!FTypeCheckBox) return;
  const TSize caption = CurrentBackend().TextExtent(*FTypeCheckBox->GetFont(), FTypeCheckBox->GetCaption());
  // A caption 60 pixels wide and 13 high gives a check box of 84 by 15, leaving 24 pixels for the
  // box and the gap.
  FTypeCheckBox->SetWidth(caption.cx + 24);
  FTypeCheckBox->SetHeight(caption.cy + 2);
}

void TSelectPanel::SetEditMask(const std::string& mask) {
  FEditMask = mask;
  if (!FBeginEdit || !FEndEdit) return;
  const std::string saved = FBeginEdit->GetText();
  const std::string savedMask = FBeginEdit->GetEditMask();
  // Change events of the begin edit stay off while it is cleared and re-masked; ScopeEnd turns
  // them back on however the method ends, if the edit still exists.
  FBeginEdit->SetChangeSuppressed(true);
  ScopeEnd allowed([this] {
    if (FBeginEdit) FBeginEdit->SetChangeSuppressed(false);
  });
  FBeginEdit->SetText("");
  FBeginEdit->SetEditMask(mask);
  FEndEdit->SetEditMask(mask);
  // The text of an empty edit under the new mask is kept as the blank text that Rule passes to the
  // range order; without a mask it is empty.
  FBlankText = mask.empty() ? std::string() : FBeginEdit->GetText();
  // The text goes back as the new mask re-renders it, like EndEdit's, so nothing typed is lost.
  FBeginEdit->SetText(ReformatMaskText(saved, savedMask, mask));
}

void TSelectPanel::SetCanOpenWin(bool canOpenWin) {
  if (canOpenWin == FCanOpenWin) return;
  // Showing or hiding the three lookup buttons changes the room the layout gives the edits and the
  // list.
  FCanOpenWin = canOpenWin;
  for (TF2Button* button : {FBeginF2Button, FEndF2Button, FListF2Button})
    if (button) button->SetVisible(canOpenWin);
  Layout();
}

void TSelectPanel::SetGlyphIndex(int index) {
  if (index == FGlyphIndex) return;
  if (FBeginF2Button) {
    // The begin button takes the new index and the other two copy its glyph; without a begin
    // button only the field changes.
    FBeginF2Button->SetGlyphIndex(index);
    for (TF2Button* button : {FEndF2Button, FListF2Button})
      if (button) button->CopyGlyph(*FBeginF2Button);
  }
  FGlyphIndex = index;
}

// The list

bool TSelectPanel::GetColumnsAutoSize() const { return FListView && FListView->GetColumnsAutoSize(); }

void TSelectPanel::SetColumnsAutoSize(bool autoSize) {
  if (FListView) FListView->SetColumnsAutoSize(autoSize);
}

bool TSelectPanel::GetSortListBox() const { return FListView && FListView->GetSorted(); }

void TSelectPanel::SetSortListBox(bool sorted) {
  if (FListView) FListView->SetSorted(sorted);
}

int TSelectPanel::GetSortColumn() const { return FListView ? FListView->GetSortColumn() : 0; }

void TSelectPanel::SetSortColumn(int column) {
  if (FListView) FListView->SetSortColumn(column);
}

bool TSelectPanel::GetSortAscending() const { return !FListView || FListView->GetSortAscending(); }

void TSelectPanel::SetSortAscending(bool ascending) {
  if (FListView) FListView->SetSortAscending(ascending);
}

void TSelectPanel::SetCheckDuplicate(TCheckDuplicate check) {
  FCheckDuplicate = check;
  if (!FListView) return;
  FListView->SetCheckDuplicate(check);
  // Any check other than cd_None turns sorting on, and outside range mode also removes the
  // duplicates already in the list.
  if (check == cd_None) return;
  SetSortListBox(true);
  if (!IsRange()) FListView->RemoveDuplicates();
}

bool TSelectPanel::GetShowColumnHeader() const { return FListView && FListView->GetShowColumnHeaders(); }

void TSelectPanel::SetShowColumnHeader(bool show) {
  if (FListView) FListView->SetShowColumnHeaders(show);
}

bool TSelectPanel::GetHideSelection() const { return FListView && FListView->GetHideSelection(); }

void TSelectPanel::SetHideSelection(bool hide) {
  if (FListView) FListView->SetHideSelection(hide);
}

TListItems* TSelectPanel::GetItems() const { return FListView ? FListView->GetItems() : nullptr; }

void TSelectPanel::SetItems(TListItems* items) {
  if (FListView) FListView->SetItems(items);
}

TListColumns* TSelectPanel::GetColumns() const { return FListView ? FListView->GetColumns() : nullptr; }

void TSelectPanel::SetColumns(TListColumns* columns) {
  if (FListView) FListView->SetColumns(columns);
}

TStrings* TSelectPanel::GetColumnCaptions() const {
  // The list is rebuilt from the columns on every read; the flag keeps ColumnCaptionsChanged from
  // rebuilding the columns out of the list being filled.
  FReadingCaptions = true;
  ScopeEnd read([this] { FReadingCaptions = false; });
  FColumnCaptions->BeginUpdate();
  ScopeEnd updated([this] { FColumnCaptions->EndUpdate(); });
  FColumnCaptions->Clear();
  // With no list view the captions come back empty.
  if (TListColumns* columns = GetColumns())
    for (int i = 0; i < columns->Count(); ++i) FColumnCaptions->Add(columns->Items(i)->GetCaption());
  return FColumnCaptions.get();
}

void TSelectPanel::SetColumnCaptions(TStrings* captions) {
  if (!captions || captions == FColumnCaptions.get()) return;
  // Assign fires OnChange, which replaces the columns.
  FColumnCaptions->Assign(*captions);
}

void TSelectPanel::ColumnCaptionsChanged(TObject*) {
  TListColumns* columns = GetColumns();
  // Columns are replaced as a whole, one auto-sized column per caption.
  if (FReadingCaptions || !columns) return;
  columns->BeginUpdate();
  ScopeEnd updated([columns] { columns->EndUpdate(); });
  columns->Clear();
  for (int i = 0; i < FColumnCaptions->Count(); ++i) {
    TListColumn* column = columns->Add();
    column->SetCaption(FColumnCaptions->Get(i));
    column->SetAutoSize(true);
  }
}

// Mode, style and size

bool TSelectPanel::IsRange() const {
  // The user-choice style counts as a range only while the check box exists and is checked.
  return FStyle == sp_Range || (FStyle == sp_UserChoice && FTypeCheckBox && FTypeCheckBox->GetChecked());
}

void TSelectPanel::ApplyVisibility(TSelectStyle style) {
  // Does nothing until every part exists.
  if (!PartsComplete()) return;
  const bool choice = style == sp_UserChoice;
  FTypeCheckBox->SetVisible(choice);
  // The two panels are shown one at a time, never both.
  const bool range = style == sp_Range || (choice && FTypeCheckBox->GetChecked());
  FRangePanel->SetVisible(range);
  FListPanel->SetVisible(!range);
}

void TSelectPanel::ExchangeSize() {
  const int width = GetWidth();
  const int height = GetHeight();
  // The hold stops the resize from laying out for the old style. With 353 by 45 now and 200 by 105
  // stored, the panel becomes 200 by 105 and 353 by 45 is stored.
  ++FLayoutHeld;
  ScopeEnd held([this] { --FLayoutHeld; });
  SetBounds(GetLeft(), GetTop(), FOtherWidth, FOtherHeight);
  FOtherWidth = width;
  FOtherHeight = height;
}

void TSelectPanel::SetStyle(TSelectStyle style) {
  TSelectStyle newStyle = style;
  bool accept = true;
  if (!IsDesigning()) OnStyleChanging(this, FStyle, newStyle, accept);
  // A handler of OnStyleChanging can cancel the change by clearing accept.
  if (!accept) return;
  ApplyVisibility(newStyle);
  // The size is swapped only when entering or leaving sp_Range, so going from the list to the user
  // choice keeps it; vertical mode and loading keep it too.
  const bool reshapes = newStyle != FStyle && (newStyle == sp_Range || FStyle == sp_Range);
  if (reshapes && !FUseVertical && !InState(csLoading)) ExchangeSize();
  // The new style is laid out because FStyle is assigned only at the end, after OnStyleChange has
  // seen the old and the new style.
  if (FLayoutHeld == 0 && !InState(csLoading)) LayoutFor(newStyle);
  const TSelectStyle oldStyle = FStyle;
  if (!IsDesigning()) OnStyleChange(this, oldStyle, newStyle);
  FStyle = newStyle;
}

void TSelectPanel::SetUserChoice(bool userChoice) {
  if (InState(csLoading)) {
    // While loading, the value waits for Loaded, which applies it only if the loaded style is
    // sp_UserChoice.
    FLoadedUserChoice = userChoice;
    return;
  }
  // Outside the user-choice style the call is ignored; otherwise it acts as a click on the check
  // box.
  if (FStyle != sp_UserChoice || !FTypeCheckBox) return;
  FTypeCheckBox->SetChecked(userChoice);
  TypeCheckBoxClick(FTypeCheckBox);
}

void TSelectPanel::SetUseVertical(bool vertical) {
  if (InState(csLoading)) {
    // Kept for Loaded, which applies it only in the range style.
    FLoadedUseVertical = vertical;
    return;
  }
  // Vertical mode exists only in the range style, and a switch swaps the panel's size with the
  // stored other size.
  if (FStyle != sp_Range || vertical == FUseVertical) return;
  FUseVertical = vertical;
  ExchangeSize();
  Layout();
}

void TSelectPanel::TypeCheckBoxClick(TObject*) {
  if (FStyle != sp_UserChoice || !FTypeCheckBox) return;
  // FUserChoice follows the check box and picks the panel that FrameUserChoice brings to the
  // front.
  FUserChoice = FTypeCheckBox->GetChecked();
  Layout();
  ApplyVisibility(FStyle);
  if (!IsDesigning()) OnTypeClick(this);
}

void TSelectPanel::Loaded() {
  TGroupBox::Loaded();
  // Loaded values apply only when the loaded style takes them; both are then cleared.
  if (FLoadedUseVertical && FStyle == sp_Range) FUseVertical = *FLoadedUseVertical;
  if (FLoadedUserChoice && FStyle == sp_UserChoice) FUserChoice = *FLoadedUserChoice;
  FLoadedUseVertical.reset();
  FLoadedUserChoice.reset();
  // The check box is set from the user choice read from the form.
  if (FTypeCheckBox && FStyle == sp_UserChoice) FTypeCheckBox->SetChecked(FUserChoice);
  ApplyVisibility(FStyle);
  Layout();
}

// Layout

void TSelectPanel::Layout() {
  // Also the guard that defers the many calls made during construction, loading and destruction.
  if (FLayoutHeld > 0 || InState(csLoading) || InState(csDestroying)) return;
  LayoutFor(FStyle);
}

void TSelectPanel::LayoutFor(TSelectStyle style) {
  if (!PartsComplete()) return;
  // The hold keeps bound changes of the inner controls from starting another layout.
  ++FLayoutHeld;
  ScopeEnd held([this] { --FLayoutHeld; });
  if (style == sp_UserChoice)
    FrameUserChoice();
  else
    FrameRangeOrList(style);
  // The range editor is laid out in every style, vertically when UseVertical is set or in the
  // user-choice style, so its panel is ready when it is shown.
  if (style != sp_UserChoice && !FUseVertical)
    LayoutHorizontalRange();
  else
    LayoutVerticalRange();
  LayoutList();
}

void TSelectPanel::FrameRangeOrList(TSelectStyle style) {
  // With a caption height of 13 and a size of 353 by 45, the panels go to 2, 16 with a size of 348
  // by 26.
  const int top = CaptionHeight() + 3;
  const TRect bounds = Bounds(2, top, GetWidth() - 2 - BevelWidth - 2, GetHeight() - top - BevelWidth - 2);
  TPanel* active = style == sp_Range ? FRangePanel : FListPanel;
  TPanel* other = style == sp_Range ? FListPanel : FRangePanel;
  // Both panels get the same rectangle, so switching needs only visibility; the active one is
  // brought to the front.
  active->BringToFront();
  active->SetBoundsRect(bounds);
  other->SetBoundsRect(bounds);
}

void TSelectPanel::FrameUserChoice() {
  ResizeCheckBox();
  FTypeCheckBox->SetLeft(16);
  FTypeCheckBox->SetTop(CaptionHeight() + 1);
  const int captionHeight = CurrentBackend().TextExtent(*FTypeCheckBox->GetFont(), FTypeCheckBox->GetCaption()).cy;
  const int top = FTypeCheckBox->GetTop() + captionHeight + 2;
  // With a caption height of 13 for the group and the check box and a size of 200 by 105, the
  // check box sits at top 14 and the panels at 2, 29 with a size of 196 by 74.
  const TRect bounds = Bounds(2, top, GetWidth() - 4, GetHeight() - top - 2);
  TPanel* active = FUserChoice ? FRangePanel : FListPanel;
  TPanel* other = FUserChoice ? FListPanel : FRangePanel;
  active->BringToFront();
  active->SetBoundsRect(bounds);
  other->SetBoundsRect(bounds);
}

// One line: label, edit, button, label, edit, button, the edits sharing the width left.
void TSelectPanel::LayoutHorizontalRange() {
  FBeginLabel->SetCaption(WordAt(*FBeginWords, 0));
  FEndLabel->SetCaption(WordAt(*FFinalWords, 0));
  // Centres the row: a panel height of 26 and an edit height of 24 give top 1.
  const int top = (FRangePanel->GetHeight() - FBeginEdit->GetHeight()) / 2;
  FBeginLabel->SetLeft(2);
  FBeginLabel->SetTop(top);
  int room = FRangePanel->GetWidth() - FBeginLabel->GetLeft() - FBeginLabel->GetWidth() - 2 - FEndLabel->GetWidth() - 2;
  if (FCanOpenWin) room -= FBeginF2Button->GetWidth() + 2 + FEndF2Button->GetWidth() + 2;
  // A panel 348 wide with labels 12 wide leaves 318, then 268 with the buttons shown, so each edit
  // is 133 wide.
  const int editWidth = room / 2 - 1;
  const auto right = [](const TControl* control) { return control->GetLeft() + control->GetWidth(); };
  FBeginEdit->SetBounds(right(FBeginLabel) + 1, top, editWidth, FBeginEdit->GetHeight());
  FBeginF2Button->SetLeft(right(FBeginEdit) + 2);
  FBeginF2Button->SetTop(top);
  // Without lookup buttons the end label goes 4 pixels past the begin edit.
  FEndLabel->SetLeft(FCanOpenWin ? right(FBeginF2Button) + 2 : right(FBeginEdit) + 4);
  FEndLabel->SetTop(top);
  FEndEdit->SetBounds(right(FEndLabel) + 2, top, editWidth, FEndEdit->GetHeight());
  FEndF2Button->SetLeft(right(FEndEdit) + 2);
  FEndF2Button->SetTop(top);
}

// Two rows, begin above end, with the same gap above, between and below them.
void TSelectPanel::LayoutVerticalRange() {
  FBeginLabel->SetCaption(WordAt(*FBeginWords, 1));
  FEndLabel->SetCaption(WordAt(*FFinalWords, 1));
  // A panel height of 74 with two edits of 24 gives a gap of 8 above, between and below.
  const int gap = (FRangePanel->GetHeight() - FBeginEdit->GetHeight() - FEndEdit->GetHeight()) / 3;
  FBeginLabel->SetLeft(2);
  FBeginLabel->SetTop(gap);
  const int labelRight = FBeginLabel->GetLeft() + FBeginLabel->GetWidth();
  const int buttonRoom = FCanOpenWin ? FBeginF2Button->GetWidth() + 4 : 2;
  // A panel 196 wide with a label 12 wide and the buttons shown gives edits 196 - 2 - 12 - 27 =
  // 155 wide.
  const int editWidth = FRangePanel->GetWidth() - FBeginLabel->GetLeft() - FBeginLabel->GetWidth() - buttonRoom;
  FBeginEdit->SetBounds(labelRight + 2, gap, editWidth, FBeginEdit->GetHeight());
  FBeginF2Button->SetLeft(FBeginEdit->GetLeft() + FBeginEdit->GetWidth() + 1);
  FBeginF2Button->SetTop(gap);
  // The begin label's top equals the gap, so the end row starts at 8 + 8 + 24 = 40 in the example
  // above.
  const int endTop = gap + FBeginLabel->GetTop() + FBeginEdit->GetHeight();
  FEndLabel->SetLeft(2);
  FEndLabel->SetTop(endTop);
  FEndEdit->SetBounds(FBeginEdit->GetLeft(), endTop, editWidth, FEndEdit->GetHeight());
  FEndF2Button->SetLeft(FBeginF2Button->GetLeft());
  FEndF2Button->SetTop(endTop);
}

void TSelectPanel::LayoutList() {
  // The list leaves a column for the buttons: a panel 348 wide with the list at 0 gives a list 322
  // wide and buttons at 324.
  const int listWidth = FListPanel->GetWidth() - FListView->GetLeft() - FListF2Button->GetWidth() - 3;
  FListView->SetBounds(FListView->GetLeft(), 0, listWidth, FListPanel->GetHeight());
  FListF2Button->SetLeft(listWidth + 2);
  FListF2Button->SetTop(0);
  FDeleteButton->SetLeft(FListF2Button->GetLeft());
  // Delete sits under lookup and clear under delete, in one column.
  FDeleteButton->SetTop(FListF2Button->GetTop() + FListF2Button->GetHeight());
  FClearButton->SetLeft(FListF2Button->GetLeft());
  FClearButton->SetTop(FDeleteButton->GetTop() + FDeleteButton->GetHeight());
}

void TSelectPanel::Resize() {
  TGroupBox::Resize();
  Layout();
}

void TSelectPanel::FontChanged() {
  TGroupBox::FontChanged();
  // The check box is sized to the new font before the layout measures it.
  ResizeCheckBox();
  Layout();
}

void TSelectPanel::EnabledChanged() {
  TGroupBox::EnabledChanged();
  // Enabled is pushed down through the inner panels to every control on them.
  SetEnabledDeep(*this, GetEnabled());
}

void TSelectPanel::SetFocus() {
  TGroupBox::SetFocus();
  // In list mode the list view takes the focus; in range mode the edits are left to the group's
  // own focusing.
  if (!IsRange()) FocusIfPossible(FListView);
}

// Ordering the range

TRangeRule TSelectPanel::Rule() const {
  // Collects the panel's value, date and discard settings, with the blank text of the current
  // mask, for RangeNeedsExchange.
  TRangeRule rule;
  rule.ValueType = FValueType;
  rule.DateType = FDateType;
  rule.DateSign = FDateSign;
  rule.AutoChangeDateSite = FAutoChangeDateSite;
  rule.UseDiscard = FUseDiscard;
  rule.Discard = FDiscard;
  rule.BlankText = FBlankText;
  return rule;
}

void TSelectPanel::OrderRange() {
  if (!FBeginEdit || !FEndEdit) return;
  // The texts are trimmed unless the mask starts with '!'.
  if (FBeginEdit->GetEditMask().rfind('!', 0) != 0) {
    TrimText(*FBeginEdit);
    TrimText(*FEndEdit);
  }
  const std::string begin = FBeginEdit->GetText();
  const std::string end = FEndEdit->GetText();
  // When the rule asks for it, the two texts are swapped.
  if (!RangeNeedsExchange(Rule(), begin, end)) return;
  FBeginEdit->SetText(end);
  FEndEdit->SetText(begin);
}

void TSelectPanel::DoExit() {
  // The range is ordered before the base exit runs, so OnExit sees it in order.
  OrderRange();
  TGroupBox::DoExit();
}

// Buttons and the check box

void TSelectPanel::LookupButtonClick(TObject* sender) {
  // The begin and end buttons map to their edits; any other sender, the list button, maps to the
  // list view.
  TWinControl* target = sender == FBeginF2Button ? static_cast<TWinControl*>(FBeginEdit)
                        : sender == FEndF2Button ? static_cast<TWinControl*>(FEndEdit)
                                                 : static_cast<TWinControl*>(FListView);
  if (!target) return;
  // Focusing and the lookup can run handlers that destroy the panel or the target, so both are
  // checked through weak references after each step.
  TWeakRef<TSelectPanel> self(this);
  TWeakRef<TWinControl> filled(target);
  FocusIfPossible(target);
  if (!self || !filled) return;
  // Asks the panel's owner for a lookup into the target control.
  SendLookupRequest(Owner(), target);
  if (!self || !filled) return;
  if (!IsDesigning()) OnOpenWinClick(this, target);
}

void TSelectPanel::DeleteButtonClick(TObject*) {
  bool accept = true;
  // A handler of OnDeleteClick can cancel the deletion.
  if (!IsDesigning()) OnDeleteClick(this, accept);
  if (!accept || !FListView) return;
  TListItems* items = FListView->GetItems();
  // Deleting from the end keeps the indexes still to visit valid; the bound check covers items
  // removed by handlers during a deletion.
  for (int i = items->Count() - 1; i >= 0; --i)
    if (i < items->Count() && items->Item(i)->GetSelected()) items->Delete(i);
}

void TSelectPanel::ClearButtonClick(TObject*) {
  if (!FListView) return;
  FListView->GetItems()->Clear();
  // Focusing can run handlers that destroy the panel, so the event fires only if it still exists.
  const TWeakRef<TSelectPanel> self(this);
  FocusIfPossible(FListView);
  if (!self) return;
  if (!IsDesigning()) OnClearClick(this);
}

// Events of the inner controls, passed on

TObject* TSelectPanel::PassedSender(TObject* sender) const {
  // The two edits and the list view are reported as themselves; every other part is reported as
  // the panel.
  const bool keeps = sender == FBeginEdit || sender == FEndEdit || sender == FListView;
  return keeps ? sender : const_cast<TSelectPanel*>(this);
}

TPoint TSelectPanel::ToPanel(TObject* sender, int x, int y) const {
  const auto* control = dynamic_cast<const TControl*>(sender);
  if (!control) return {x, y};
  // Converts through screen coordinates into the panel's client area; a sender that is not a
  // control keeps its point.
  const TPoint screen = control->ClientToScreen({x, y});
  return ScreenToClient(screen);
}

void TSelectPanel::PassClick(TObject* sender) {
  if (!IsDesigning()) OnClick(PassedSender(sender));
}

void TSelectPanel::PassDblClick(TObject* sender) {
  if (!IsDesigning()) OnDblClick(PassedSender(sender));
}

void TSelectPanel::PassMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
  if (IsDesigning()) return;
  TObject* passed = PassedSender(sender);
  // A point is moved only when the panel stands in for the sender: (3, 4) in a label whose client
  // origin lies at (20, 30) in the panel becomes (23, 34).
  const TPoint point = passed == this ? ToPanel(sender, x, y) : TPoint{x, y};
  OnMouseDown(passed, button, shift, point.X, point.Y);
}

void TSelectPanel::PassMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
  if (IsDesigning()) return;
  TObject* passed = PassedSender(sender);
  const TPoint point = passed == this ? ToPanel(sender, x, y) : TPoint{x, y};
  OnMouseUp(passed, button, shift, point.X, point.Y);
}

void TSelectPanel::PassMouseMove(TObject* sender, TShiftState shift, int x, int y) {
  if (IsDesigning()) return;
  TObject* passed = PassedSender(sender);
  const TPoint point = passed == this ? ToPanel(sender, x, y) : TPoint{x, y};
  OnMouseMove(passed, shift, point.X, point.Y);
}

void TSelectPanel::PassKeyDown(TObject* sender, uint16_t& key, TShiftState shift) {
  // Key events keep the real sender, unlike clicks and mouse events.
  if (!IsDesigning()) OnKeyDown(sender, key, shift);
}

void TSelectPanel::PassKeyUp(TObject* sender, uint16_t& key, TShiftState shift) {
  if (!IsDesigning()) OnKeyUp(sender, key, shift);
}

void TSelectPanel::PassKeyPress(TObject* sender, char32_t& key) {
  if (!IsDesigning()) OnKeyPress(sender, key);
}

void TSelectPanel::ListSelectItem(TObject* sender, TListItem* item, bool selected) {
  // Without an item the index passed is -1.
  if (!IsDesigning()) OnItemSelect(sender, item, item ? item->Index() : -1, selected);
}

void TSelectPanel::ListChange(TObject* sender, TListItem* item, TItemChange change) {
  if (!IsDesigning()) OnItemChange(sender, item, change);
}

void TSelectPanel::ListChanging(TObject* sender, TListItem* item, TItemChange change, bool& allow) {
  if (!IsDesigning()) OnItemChanging(sender, item, change, allow);
}
