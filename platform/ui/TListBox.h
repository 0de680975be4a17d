#pragma once
// A list of items, one selected (ItemIndex) or, with MultiSelect, any number (Selected). Setting the
// selection in code fires no event; a choice of the user (SelectItem, the up and down keys) fires
// OnClick. TopIndex is the first item shown (the scroll position).

#include <vector>

#include "ControlTypes.h"
#include "TStringList.h"
#include "TWinControl.h"

enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TStrings* GetItems() const { return FItems.get(); }
  void SetItems(TStrings* items);
  int GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  bool GetMultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool multiSelect);
  bool GetExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool extended) { FExtendedSelect = extended; }
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int SelCount() const;
  void ClearSelection();
  int GetTopIndex() const { return FTopIndex; }
  // Kept on an item (0 when there is none).
  void SetTopIndex(int index);
  TListBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TListBoxStyle style) { FStyle = style; }
  bool GetSorted() const { return FItems->GetSorted(); }
  void SetSorted(bool sorted) { FItems->SetSorted(sorted); }
  int GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height) { FItemHeight = height; }
  int GetColumns() const { return FColumns; }
  void SetColumns(int columns) { FColumns = columns < 0 ? 0 : columns; }
  const std::string& GetImeName() const { return FImeName; }
  void SetImeName(const std::string& name) { FImeName = name; }

  // The user chooses the item of that text (letter case ignored); an unknown text raises.
  void ChooseItem(std::string_view item) override;
  // The user chooses item `index` (alone, as a click does).
  void SelectItem(int index);
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  int MeasureItem(int index);

  void Loaded() override;

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  void InitializeHandle() override;
  void FinalizeHandle() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  uint32_t DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  void ItemsChanged(TObject* sender);
  // Makes `index` the current item and remembers its text, to find it again when the lines move.
  void SetCurrent(int index);
  // The selection flags follow the lines also while the lines are changed in an update.
  void FitSelection();
  // Pass the items, the selection and the first item shown on to the native window.
  void PushItems();
  void PushSelection();
  void PushTopIndex();

  TObjectPtr<TStringList> FItems;
  std::vector<bool> FSelected;
  int FItemIndex = -1;
  std::string FSelectedText;
  int FTopIndex = 0;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  TListBoxStyle FStyle = lbStandard;
  int FItemHeight = 13;
  int FColumns = 0;
  std::string FImeName;
};

const EnumInfo& ListBoxStyleEnum();
