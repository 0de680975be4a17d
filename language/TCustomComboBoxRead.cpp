/*
 * Saves the combo box's item index, reads the element generically, then restores that index.
 */
#include "TCustomComboBoxRead.h"

#include "TComboBox.h"

void TCustomComboBoxRead::ReadAll() {
  auto* comboBox = dynamic_cast<TComboBox*>(GetComponent());
  int itemIndex = comboBox ? comboBox->GetItemIndex() : -1;
  TComponentRead::ReadAll();
  if (comboBox) comboBox->SetItemIndex(itemIndex);
}
