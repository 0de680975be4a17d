#pragma once
// A group box with one radio button per line of Items, arranged in Columns. ItemIndex is the
// checked line (-1: none). Checking a line, by the user or by setting ItemIndex in code, fires the
// group's OnClick. The buttons belong to the group and are never stored with a form.

#include <vector>

#include "TCustomGroupBox.h"
#include "TRadioButton.h"
#include "TStringList.h"

class TRadioGroup : public TCustomGroupBox {
 public:
  explicit TRadioGroup(TComponent* owner);
  ~TRadioGroup() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TStrings* GetItems() const { return FItems.get(); }
  void SetItems(TStrings* items);
  int GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  int GetColumns() const { return FColumns; }
  void SetColumns(int columns);
  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TRadioButton* Buttons(int index) const;
  // The user clicks the button of that caption (letter case ignored); an unknown caption raises.
  void ChooseItem(std::string_view item) override;

  void Loaded() override;
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  // The buttons read back their states first; the checked one is the item index.
  void FinalizeHandle() override;
  void EnabledChanged() override;
  void FontChanged() override;

 private:
  void ItemsChanged(TObject* sender);
  void ButtonClick(TObject* sender);
  void UpdateButtons();
  void ArrangeButtons();

  TObjectPtr<TStringList> FItems;
  std::vector<TRadioButton*> FButtons;
  int FItemIndex = -1;
  int FColumns = 1;
  bool FUpdating = false;
};
