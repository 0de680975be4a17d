#pragma once
// A radio group whose buttons are TKwGroupButtons, one per line of Items, arranged in Columns.
// ItemIndex is the checked line (-1: none). Checking a line, by the user or by setting ItemIndex
// in code, fires the group's OnClick. Key presses and key-down events of a button reach the
// group's key events too; enabling or disabling the group does the same to its buttons.

#include <vector>

#include "TCustomGroupBox.h"
#include "TKwGroupButton.h"
#include "TStringList.h"

const EnumInfo& BiDiModeEnum();

class TKwRadioGroup : public TCustomGroupBox {
 public:
  explicit TKwRadioGroup(TComponent* owner);
  ~TKwRadioGroup() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TStrings* GetItems() const { return FItems.get(); }
  void SetItems(TStrings* items);
  int GetItemIndex() const { return FItemIndex; }
  // Clamped to -1 .. the number of buttons - 1.
  void SetItemIndex(int index);
  int GetColumns() const { return FColumns; }
  // Clamped to 1 .. 16.
  void SetColumns(int columns);
  // Right-to-left reading mirrors the columns.
  TBiDiMode GetBiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode mode);
  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TKwGroupButton* Buttons(int index) const;
  void ChooseItem(std::string_view item) override;

  void Loaded() override;
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void EnabledChanged() override;
  void FontChanged() override;

 private:
  friend class TKwGroupButton;
  void ButtonKeyDown(uint16_t& key, TShiftState shift) { KeyDown(key, shift); }
  void ButtonKeyPress(char32_t& key) { KeyPress(key); }
  void ItemsChanged(TObject* sender);
  void ButtonClick(TObject* sender);
  void UpdateButtons();
  void ArrangeButtons();

  TObjectPtr<TStringList> FItems;
  std::vector<TKwGroupButton*> FButtons;
  int FItemIndex = -1;
  int FColumns = 1;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FUpdating = false;
};
