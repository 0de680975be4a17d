/*
 * Keeps one process-wide popup driver and shows menus either through it or through the backend,
 * with IsPoppedUp true only while that call runs.
 */
#include "TPopupMenu.h"

#include "Backend.h"
#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TPopupMenu::StaticClass();

TPopupMenu::Driver& CurrentDriver() {
  static TPopupMenu::Driver driver;
  return driver;
}
}  // namespace

const ClassInfo& TPopupMenu::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TPopupMenu>("TPopupMenu", TMenu::StaticClass())
          .Property("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup, true)
          .Event("OnPopup", &TPopupMenu::OnPopup)
          .Build();
  return info;
}

TPopupMenu::Driver TPopupMenu::SetDriver(Driver driver) {
  Driver previous = std::move(CurrentDriver());
  CurrentDriver() = std::move(driver);
  return previous;
}

void TPopupMenu::Popup(int x, int y) {
  FPopupPoint = {x, y};
  // OnPopup fires before FPoppedUp is set, so its handlers still see IsPoppedUp false.
  OnPopup(this);
  FPoppedUp = true;
  // The driver is copied so that a driver calling SetDriver while it runs cannot destroy the
  // function being executed.
  const Driver driver = CurrentDriver();
  try {
    if (driver)
      driver(*this);
    else
      CurrentBackend().PopupMenu(*this, FPopupPoint);
  } catch (...) {
    FPoppedUp = false;
    throw;
  }
  FPoppedUp = false;
}
