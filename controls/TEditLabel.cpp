/*
 * Registers the edit's caption label and reports every size change of it to one listener, which
 * the owning edit uses to place it again.
 */
#include "TEditLabel.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TEditLabel::StaticClass();
}  // namespace

const EnumInfo& LabelPositionEnum() {
  static const EnumInfo info("TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"});
  return info;
}

TEditLabel::TEditLabel(TComponent* owner) : TLabel(owner) {}

const ClassInfo& TEditLabel::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TEditLabel>("TEditLabel", TLabel::StaticClass()).Build();
  return info;
}

void TEditLabel::Resize() {
  TLabel::Resize();
  // Runs after the base Resize, so the listener sees the new size.
  if (FSizeListener) FSizeListener();
}
