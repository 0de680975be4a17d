/*
 * Registers TMainMenu's class description when the program's statics start, on top of TMenu's,
 * adding only AutoMerge with default false.
 */
#include "TMainMenu.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TMainMenu::StaticClass();
}  // namespace

const ClassInfo& TMainMenu::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TMainMenu>("TMainMenu", TMenu::StaticClass())
          .Property("AutoMerge", &TMainMenu::GetAutoMerge, &TMainMenu::SetAutoMerge, false)
          .Build();
  return info;
}
