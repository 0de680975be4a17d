#pragma once
// A combo box: a list of items with one selected (ItemIndex, -1 for none) and a text. In the
// drop-down and simple styles the text is edited freely; in the list styles (drop-down list and
// the two owner-draw styles) the text is always the selected item's. Setting ItemIndex or the text
// in code fires no event; a choice of the user (SelectItem, the up and down keys) fires OnClick
// and then OnChange, as does typing into the text.

#include "ControlTypes.h"
#include "TStringList.h"
#include "TWinControl.h"

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TStrings* GetItems() const { return FItems.get(); }
  void SetItems(TStrings* items);
  int GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  TComboBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TComboBoxStyle style);
  // The list styles show no edit: their text is the selected item.
  bool IsListStyle() const { return FStyle >= csDropDownList; }
  bool GetSorted() const { return FItems->GetSorted(); }
  void SetSorted(bool sorted) { FItems->SetSorted(sorted); }
  int GetDropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int count) { FDropDownCount = count; }
  int GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height) { FItemHeight = height; }
  int GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(int length) { FMaxLength = length; }
  const std::string& GetImeName() const { return FImeName; }
  void SetImeName(const std::string& name) { FImeName = name; }
  bool GetDroppedDown() const { return FDroppedDown; }
  void SetDroppedDown(bool dropped);

  // The text: in the list styles, setting it selects the item of that text (letter case ignored),
  // or none.
  void SetText(const std::string& text);

  // The user chooses the item of that text (letter case ignored); an unknown text raises.
  void ChooseItem(std::string_view item) override;
  // The user chooses item `index`.
  void SelectItem(int index);
  // Owner drawing of one item (the backend asks for each visible item).
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  int MeasureItem(int index);

  // While a description is read, the item index and the text wait for the items.
  void Loaded() override;

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  virtual void Change();
  void InitializeHandle() override;
  // The text and the item index read back agree: in the list styles the text is the item's, in
  // the others the item is the one of the text, if any.
  void FinalizeHandle() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  uint32_t DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  void ItemsChanged(TObject* sender);
  void ShowSelected();
  // The first item of exactly that text; -1 when none.
  int ExactIndexOf(const std::string& text) const;
  // Pass the items and the item index on to the native window.
  void PushItems();
  void PushItemIndex();

  TObjectPtr<TStringList> FItems;
  int FItemIndex = -1;
  TComboBoxStyle FStyle = csDropDown;
  int FDropDownCount = 8;
  int FItemHeight = 16;
  int FMaxLength = 0;
  std::string FImeName;
  bool FDroppedDown = false;
  int FLoadedItemIndex = -1;
  std::string FLoadedText;
};

const EnumInfo& ComboBoxStyleEnum();
