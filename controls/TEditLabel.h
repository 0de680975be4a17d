#pragma once
// The caption label an edit carries, named "EditLabel": owned by the edit, placed on the edit's
// parent beside it, its accelerator focusing the edit. It tells the edit when its size changes so
// that the edit can place it again.

#include <functional>

#include "TLabel.h"

enum TLabelPosition : uint8_t { lpAbove, lpBelow, lpLeft, lpRight };

const EnumInfo& LabelPositionEnum();

class TEditLabel : public TLabel {
 public:
  explicit TEditLabel(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Called after every change of the label's size; nullptr for none.
  void SetSizeListener(std::function<void()> listener) { FSizeListener = std::move(listener); }

 protected:
  void Resize() override;

 private:
  std::function<void()> FSizeListener;
};
