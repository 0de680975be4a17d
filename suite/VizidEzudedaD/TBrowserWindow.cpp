/*
 * The constructor gives each window property a default and a getter and setter that read and write
 * FProperties under that name. It also registers Navigate as a dispatch method that takes its
 * first argument as text. Navigate checks the scheme before passing the address to TDesktopOpener,
 * and raises EOleException when the check or the opener fails.
 */
#include "TBrowserWindow.h"

#include "TDesktopOpener.h"
#include "Text.h"

TBrowserWindow::TBrowserWindow() {
  const std::pair<const char*, Variant> properties[] = {
      {"Visible", false}, {"Left", 0},       {"Top", 0},          {"Width", 800},
      {"Height", 600},    {"MenuBar", true}, {"AddressBar", true}, {"ToolBar", 1}};
  for (const auto& [name, initial] : properties) {
    FProperties[name] = initial;
    std::string key = name;
    // The name is copied into a std::string captured by value, so each getter and setter keeps its
    // own key.
    Property(key, [this, key] { return FProperties[key]; }, [this, key](const Variant& value) { FProperties[key] = value; });
  }
  Method("Navigate", [this](std::span<Variant> args) {
    Navigate(VarToStr(Arg(args, 0).Deref()));
    return Variant();
  });
}

void TBrowserWindow::Navigate(const std::string& address) {
  std::string lower = LowerCase(address);
  if (!lower.starts_with("http://") && !lower.starts_with("https://"))
    throw EOleException("Only http and https addresses are opened: " + address);
  if (!TDesktopOpener::Open(address)) throw EOleException("The desktop's browser cannot be started for " + address);
}
