#pragma once
// A menu that pops up at a point. Popup fires OnPopup, records where it was shown and then runs
// the popup driver, when one is installed (a test or a scenario choosing an entry); otherwise the
// backend shows it (a desktop one lets the user choose an entry; headless it closes unchosen).

#include <functional>

#include "TMenu.h"

class TPopupMenu : public TMenu {
 public:
  using Driver = std::function<void(TPopupMenu& menu)>;

  explicit TPopupMenu(TComponent* owner) : TMenu(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  bool GetAutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  TComponent* GetPopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* component) { FPopupComponent = component; }
  TPoint PopupPoint() const { return FPopupPoint; }
  bool IsPoppedUp() const { return FPoppedUp; }

  // Shows the menu at screen point (x, y).
  virtual void Popup(int x, int y);
  // Installs the driver run while a popup menu is up (nullptr: none); answers the previous one.
  static Driver SetDriver(Driver driver);

  TNotifyEvent OnPopup;

 private:
  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
  TPoint FPopupPoint;
  bool FPoppedUp = false;
};
