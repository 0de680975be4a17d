#pragma once
// Reads a combo box's element like any component, keeping the selected item: changing the
// item lines would otherwise lose it.

#include "TComponentRead.h"

class TCustomComboBoxRead : public TComponentRead {
 public:
  using TComponentRead::TComponentRead;

  void ReadAll() override;
};
