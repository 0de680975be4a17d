#pragma once
// The browser window ("InternetExplorer.Application"): keeps the window properties a caller
// sets (Visible, Left, Top, Width, Height, MenuBar, AddressBar, ToolBar), which the desktop's
// browser decides for itself, and Navigate(address) hands an http or https address to the
// desktop's opener. Other addresses (file:, javascript:, an option-like "-...") are refused.

#include <map>
#include <string>

#include "DispatchObject.h"

class TBrowserWindow : public DispatchObject {
 public:
  static constexpr const char* ProgId = "InternetExplorer.Application";

  TBrowserWindow();

 private:
  void Navigate(const std::string& address);

  std::map<std::string, Variant> FProperties;
};
