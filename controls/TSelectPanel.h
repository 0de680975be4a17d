#pragma once
// The selection panel through which the user states one report condition: a range (a begin and
// an end value), a discrete list of values, or either at the user's choice (Style). It is a group
// box holding a mode check box, a range editor (two labelled masked edits, each with a lookup
// button) and a list editor (a report-style list with a lookup, a delete and a clear button).
//
// The panel lays its parts out in four arrangements (a one-line or a two-row range, the list, and
// the user-choice frame above either), switches between range and list, exchanges its size with
// OtherWidth/OtherHeight when it changes between a one-line range and a taller shape, puts a range
// in order when the focus leaves it (by ValueType), and keeps its list sorted and free of
// duplicates as asked. It does not look values up: a lookup button focuses its edit or list and
// sends WM_F2LOOKUP for it to the panel's owner, which fills it.
//
// While the panel is loaded from a form description its properties take effect as if they came in
// their published order (Style before UserChoice and UseVertical), the size is not exchanged, and
// the layout is made once loading ends.

#include <optional>
#include <string>
#include <vector>

#include "SelectPanelTypes.h"
#include "TGroupBox.h"
#include "TStringList.h"

class TKirCheckBox;
class TKirMaskEdit;
class TKirListView;
class TF2Button;
class TGSpeedButton;
class TLabel;
class TListColumns;
class TListItems;
class TPanel;
enum TItemChange : uint8_t;
struct TRangeRule;

class TSelectPanel : public TGroupBox {
 public:
  explicit TSelectPanel(TComponent* owner);
  ~TSelectPanel() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // The inner controls, owned by the panel (nullptr once one has been destroyed on its own).
  TKirCheckBox* TypeCheckBox() const { return FTypeCheckBox; }
  TPanel* RangePanel() const { return FRangePanel; }
  TLabel* BeginLabel() const { return FBeginLabel; }
  TLabel* EndLabel() const { return FEndLabel; }
  TKirMaskEdit* BeginEdit() const { return FBeginEdit; }
  TKirMaskEdit* EndEdit() const { return FEndEdit; }
  TF2Button* BeginF2Button() const { return FBeginF2Button; }
  TF2Button* EndF2Button() const { return FEndF2Button; }
  TPanel* ListPanel() const { return FListPanel; }
  TKirListView* ListView() const { return FListView; }
  TF2Button* ListF2Button() const { return FListF2Button; }
  TGSpeedButton* DeleteButton() const { return FDeleteButton; }
  TGSpeedButton* ClearButton() const { return FClearButton; }

  // sp_Range, or sp_UserChoice with the mode check box checked.
  bool IsRange() const;
  // The text an empty BeginEdit shows under EditMask; empty without a mask.
  const std::string& BlankText() const { return FBlankText; }
  int GetSortColumn() const;
  void SetSortColumn(int column);
  bool GetSortAscending() const;
  void SetSortAscending(bool ascending);

  bool GetAutoChangeDateSite() const { return FAutoChangeDateSite; }
  void SetAutoChangeDateSite(bool value) { FAutoChangeDateSite = value; }
  TStrings* GetBeginWords() const { return FBeginWords.get(); }
  // Keeps the first two words (entry 0 for the one-line range, entry 1 for the two-row one).
  void SetBeginWords(TStrings* words);
  bool GetColumnsAutoSize() const;
  void SetColumnsAutoSize(bool autoSize);
  bool GetCanOpenWin() const { return FCanOpenWin; }
  void SetCanOpenWin(bool canOpenWin);
  TCheckDuplicate GetCheckDuplicate() const { return FCheckDuplicate; }
  // Anything but cd_None switches SortListBox on and, while the list is shown, removes duplicates.
  void SetCheckDuplicate(TCheckDuplicate check);
  TStrings* GetChildHints() const { return FChildHints.get(); }
  void SetChildHints(TStrings* hints);
  // Reading gives the captions of the columns; writing replaces the columns, one per line.
  TStrings* GetColumnCaptions() const;
  void SetColumnCaptions(TStrings* captions);
  TListColumns* GetColumns() const;
  void SetColumns(TListColumns* columns);
  TDateType GetDateType() const { return FDateType; }
  void SetDateType(TDateType type) { FDateType = type; }
  const std::string& GetDateSign() const { return FDateSign; }
  void SetDateSign(const std::string& sign) { FDateSign = sign; }
  const std::string& GetDiscard() const { return FDiscard; }
  void SetDiscard(const std::string& discard) { FDiscard = discard; }
  const std::string& GetEditMask() const { return FEditMask; }
  // Sets the mask of both edits; BeginEdit's text is kept without telling anyone of the change.
  void SetEditMask(const std::string& mask);
  TStrings* GetFinalWords() const { return FFinalWords.get(); }
  void SetFinalWords(TStrings* words);
  int GetGlyphIndex() const { return FGlyphIndex; }
  void SetGlyphIndex(int index);
  const std::string& GetHintWord() const { return FHintWord; }
  void SetHintWord(const std::string& word);
  bool GetHideSelection() const;
  void SetHideSelection(bool hide);
  TListItems* GetItems() const;
  void SetItems(TListItems* items);
  int GetOtherHeight() const { return FOtherHeight; }
  void SetOtherHeight(int height) { FOtherHeight = height; }
  int GetOtherWidth() const { return FOtherWidth; }
  void SetOtherWidth(int width) { FOtherWidth = width; }
  bool GetShowColumnHeader() const;
  void SetShowColumnHeader(bool show);
  bool GetSortListBox() const;
  void SetSortListBox(bool sorted);
  TSelectStyle GetStyle() const { return FStyle; }
  void SetStyle(TSelectStyle style);
  bool GetUseDiscard() const { return FUseDiscard; }
  void SetUseDiscard(bool value) { FUseDiscard = value; }
  bool GetUserChoice() const { return FUserChoice; }
  // Only in sp_UserChoice: checks or unchecks the mode check box as a click would.
  void SetUserChoice(bool userChoice);
  bool GetUseVertical() const { return FUseVertical; }
  // Only in sp_Range: the range goes to two rows (or back to one) and the size is exchanged.
  void SetUseVertical(bool vertical);
  TValueType GetValueType() const { return FValueType; }
  void SetValueType(TValueType type) { FValueType = type; }

  // Puts the range in order as leaving the panel does, without OnExit.
  void OrderRange();
  // Focuses the panel and then, when the list is the active editor, the list.
  void SetFocus() override;
  void Loaded() override;

  TOpenWinClickEvent OnOpenWinClick;
  TNotifyEvent OnClearClick;
  TDeleteClickEvent OnDeleteClick;
  TNotifyEvent OnTypeClick;
  TStyleChangingEvent OnStyleChanging;
  TStyleChangeEvent OnStyleChange;
  TListViewSelectItemEvent OnItemSelect;
  TEvent<TObject*, TListItem*, TItemChange> OnItemChange;
  TEvent<TObject*, TListItem*, TItemChange, bool&> OnItemChanging;

 protected:
  void DoExit() override;
  void Resize() override;
  void FontChanged() override;
  void EnabledChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void CreateRangeEditor();
  void CreateListEditor();
  void CreateTypeCheckBox();
  void HookInnerEvents();
  // The nine controls ChildHints go to, in order.
  std::vector<TControl*> HintTargets() const;
  bool PartsComplete() const;

  void ApplyHints(TObject* sender = nullptr);
  void WordsChanged(TObject* sender);
  void ColumnCaptionsChanged(TObject* sender);
  void AssignWords(TStringList& list, const TStrings* words, TLabel* label);
  void ResizeCheckBox();
  TRangeRule Rule() const;

  // Visibility of the check box and the two editors for a style.
  void ApplyVisibility(TSelectStyle style);
  void ExchangeSize();
  void Layout();
  void LayoutFor(TSelectStyle style);
  void FrameRangeOrList(TSelectStyle style);
  void FrameUserChoice();
  void LayoutHorizontalRange();
  void LayoutVerticalRange();
  void LayoutList();

  void TypeCheckBoxClick(TObject* sender);
  void LookupButtonClick(TObject* sender);
  void DeleteButtonClick(TObject* sender);
  void ClearButtonClick(TObject* sender);
  void PassClick(TObject* sender);
  void PassDblClick(TObject* sender);
  void PassMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void PassMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void PassMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void PassKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void PassKeyUp(TObject* sender, uint16_t& key, TShiftState shift);
  void PassKeyPress(TObject* sender, char32_t& key);
  void ListSelectItem(TObject* sender, TListItem* item, bool selected);
  void ListChange(TObject* sender, TListItem* item, TItemChange change);
  void ListChanging(TObject* sender, TListItem* item, TItemChange change, bool& allow);
  // Edits and the list stay the sender of passed-on events; other inner controls become the panel.
  TObject* PassedSender(TObject* sender) const;
  // A point of an inner control in the panel's client coordinates.
  TPoint ToPanel(TObject* sender, int x, int y) const;

  TKirCheckBox* FTypeCheckBox = nullptr;
  TPanel* FRangePanel = nullptr;
  TLabel* FBeginLabel = nullptr;
  TLabel* FEndLabel = nullptr;
  TKirMaskEdit* FBeginEdit = nullptr;
  TKirMaskEdit* FEndEdit = nullptr;
  TF2Button* FBeginF2Button = nullptr;
  TF2Button* FEndF2Button = nullptr;
  TPanel* FListPanel = nullptr;
  TKirListView* FListView = nullptr;
  TF2Button* FListF2Button = nullptr;
  TGSpeedButton* FDeleteButton = nullptr;
  TGSpeedButton* FClearButton = nullptr;

  TSelectStyle FStyle = sp_Range;
  bool FUserChoice = true;
  std::string FHintWord = "区间选择";
  TObjectPtr<TStringList> FBeginWords;
  TObjectPtr<TStringList> FFinalWords;
  TObjectPtr<TStringList> FChildHints;
  TObjectPtr<TStringList> FColumnCaptions;
  TValueType FValueType = vt_String;
  TDateType FDateType = dt_NoneCare;
  std::string FDateSign = "/";
  bool FAutoChangeDateSite = true;
  bool FUseDiscard = false;
  std::string FDiscard;
  std::string FEditMask;
  std::string FBlankText;
  bool FCanOpenWin = true;
  int FGlyphIndex = 8;
  bool FUseVertical = false;
  int FOtherWidth = 200;
  int FOtherHeight = 105;
  TCheckDuplicate FCheckDuplicate = cd_None;

  // Values given while loading, applied when loading ends.
  std::optional<bool> FLoadedUserChoice;
  std::optional<bool> FLoadedUseVertical;
  // Layout is held back while the panel builds itself or changes its shape.
  int FLayoutHeld = 0;
  mutable bool FReadingCaptions = false;
};
