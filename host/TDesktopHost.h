#pragma once
// What makes the host a desktop program: the Qt application, the widget library that plug-ins
// loaded afterwards show their forms with (libkw_ui_qt.so, named to them in KW_UI_BACKEND; see
// platform/ui/Backend.h), and the host's own lookup window and date shortcut as real dialogs.

#include <string>

#include "THostContext.h"

class TDesktopHost {
 public:
  // Makes the Qt application when there is none and names the widget library to plug-ins loaded
  // from now on; false with the reason when no window can be shown here.
  static bool Prepare(std::string& error);
  // The context's lookup window and date shortcut become dialogs over the active window.
  static void Attach(THostContext& context);
};
