#pragma once
// A list of items shown as icons, a list or a report with columns. Selection (single, or several
// with MultiSelect) fires OnSelectItem for every item whose state changes, the deselected first,
// whether the user or the code changed it. With SortType text (or both) the items stay sorted by
// caption, through OnCompare when assigned; CustomSort sorts once by the caller's comparison.
// Items.BeginUpdate/EndUpdate hold sorting back. In-place editing of a caption asks OnEditing,
// and OnEdited may change the new text (or raise, which keeps the old caption).
// A click of the user selects the item under the mouse; in the report view a click on the column
// header fires OnColumnClick (when ColumnClick is set). The right button pops up PopupMenu.

#include <functional>
#include <memory>
#include <string>

#include "TIconOptions.h"
#include "TListColumns.h"
#include "TListItem.h"
#include "TListItems.h"
#include "TWinControl.h"

class TImageList;
class TPopupMenu;

enum TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType : uint8_t { stNone, stData, stText, stBoth };
enum TItemChange : uint8_t { ctText, ctImage, ctState };

using TLVChangeEvent = TEvent<TObject*, TListItem*, TItemChange>;
using TLVChangingEvent = TEvent<TObject*, TListItem*, TItemChange, bool&>;
using TLVColumnClickEvent = TEvent<TObject*, TListColumn*>;
using TLVCompareEvent = TEvent<TObject*, TListItem*, TListItem*, intptr_t, int&>;
using TLVSelectItemEvent = TEvent<TObject*, TListItem*, bool>;
using TLVEditedEvent = TEvent<TObject*, TListItem*, std::string&>;
using TLVEditingEvent = TEvent<TObject*, TListItem*, bool&>;
using TLVDeletedEvent = TEvent<TObject*, TListItem*>;
// The caller's comparison: < 0, 0, > 0 as item1 goes before, with or after item2.
using TLVCompare = std::function<int(TListItem*, TListItem*, intptr_t)>;

class TListView : public TWinControl {
 public:
  explicit TListView(TComponent* owner);
  ~TListView() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TListColumns* GetColumns() const { return FColumns.get(); }
  void SetColumns(TListColumns* columns);
  TListItems* GetItems() const { return FItems.get(); }
  void SetItems(TListItems* items);
  TIconOptions* GetIconOptions() const { return FIconOptions.get(); }
  void SetIconOptions(TIconOptions* options);

  TViewStyle GetViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle style);
  bool GetMultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool multiSelect);
  bool GetRowSelect() const { return FRowSelect; }
  void SetRowSelect(bool rowSelect) { FRowSelect = rowSelect; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
  bool GetShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool show);
  bool GetColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool value) { FColumnClick = value; }
  TSortType GetSortType() const { return FSortType; }
  void SetSortType(TSortType sortType);
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value) { FHideSelection = value; }
  bool GetGridLines() const { return FGridLines; }
  void SetGridLines(bool value) { FGridLines = value; }
  bool GetCheckboxes() const { return FCheckboxes; }
  void SetCheckboxes(bool value) { FCheckboxes = value; }
  TImageList* GetLargeImages() const { return FLargeImages; }
  void SetLargeImages(TImageList* images);
  TImageList* GetSmallImages() const { return FSmallImages; }
  void SetSmallImages(TImageList* images);
  TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* menu);

  // The first selected item; setting selects the item (nullptr: clears the selection).
  TListItem* GetSelected() const;
  void SetSelected(TListItem* item);
  int GetItemIndex() const;
  void SetItemIndex(int index);
  int SelCount() const;
  void ClearSelection();
  void SelectAll();
  TListItem* GetItemFocused() const;
  void SetItemFocused(TListItem* item);
  // The next item after `start` (from the first when nullptr) that is selected.
  TListItem* GetNextSelected(const TListItem* start) const;
  TListItem* FindCaption(int startIndex, std::string_view value, bool partial, bool inclusive, bool wrap) const;

  bool AlphaSort();
  bool CustomSort(const TLVCompare& compare, intptr_t data);

  bool EditCaption(TListItem* item);
  bool IsEditing() const { return FEditing != nullptr; }
  TListItem* EditingItem() const { return FEditing; }
  // Ends in-place editing with the typed text (or cancels it).
  void FinishEditing(const std::string& text, bool cancel = false);
  // Edits an item's caption in place as the user would: start, type `text`, confirm.
  bool EditItemCaption(TListItem* item, const std::string& text);

  // Geometry for mouse hits: rows of RowHeight below the header (report view with headers).
  int RowHeight() const;
  int HeaderHeight() const;
  TListItem* GetItemAt(int x, int y) const;
  TListColumn* ColumnAt(int x) const;
  // The user selects `item` (Ctrl in a multi-select list adds or removes it).
  void SelectByUser(TListItem* item, TShiftState shift = NoShift);
  void ChooseItem(std::string_view item) override;

  TLVChangeEvent OnChange;
  TLVChangingEvent OnChanging;
  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  TLVSelectItemEvent OnSelectItem;
  TLVEditedEvent OnEdited;
  TLVEditingEvent OnEditing;
  // An item is deleted: it is already out of Items and is freed when the handler returns.
  TLVDeletedEvent OnDeletion;

 protected:
  void InitializeHandle() override;
  // The selection and the check marks of the items read back.
  void FinalizeHandle() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  uint32_t DialogCode() const override { return DLGC_WANTARROWS; }
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TListItem;
  friend class TListItems;
  // Called by the items.
  void ChangeItemSelection(TListItem* item, bool selected);
  bool CanChange(TListItem* item, TItemChange change);
  void ItemChanged(TListItem* item, TItemChange change);
  void ItemAdded();
  void ItemDeleting(TListItem* item);
  void ItemChecked(TListItem* item);
  // Passes the items on to the native window (not while Items is in an update).
  void PushItems();
  // Items.EndUpdate: the items sort and go to the native window.
  void ItemsUpdated();
  bool KeepsSorted() const { return FSortType == stText || FSortType == stBoth; }
  void SortIfNeeded();
  void SortBy(const std::function<int(TListItem*, TListItem*)>& compare);
  int DefaultCompare(TListItem* a, TListItem* b, intptr_t data);
  void ColumnClicked(TListColumn* column);

  TObjectPtr<TListColumns> FColumns;
  TObjectPtr<TListItems> FItems;
  TObjectPtr<TIconOptions> FIconOptions;
  TViewStyle FViewStyle = vsIcon;
  bool FMultiSelect = false;
  bool FRowSelect = false;
  bool FReadOnly = false;
  bool FShowColumnHeaders = true;
  bool FColumnClick = true;
  TSortType FSortType = stNone;
  bool FHideSelection = true;
  bool FGridLines = false;
  bool FCheckboxes = false;
  TImageList* FLargeImages = nullptr;
  TImageList* FSmallImages = nullptr;
  TPopupMenu* FPopupMenu = nullptr;
  TListItem* FEditing = nullptr;
  bool FSorting = false;
};

const EnumInfo& ViewStyleEnum();
const EnumInfo& SortTypeEnum();
