#pragma once
// Hands a file or web address to the desktop's opener. A run without a desktop (neither DISPLAY
// nor WAYLAND_DISPLAY set), or one told so by KW_RECORD_OPENED=<file>, records the target as one
// line in that file (without a desktop and the variable: <user state folder>/opened.txt)
// instead of opening it, so that tests and headless runs see what would have been opened.

#include <string>

class TDesktopOpener {
 public:
  // True when the opener was started or the target recorded.
  static bool Open(const std::string& target);
  // Where a headless run records; empty when targets are opened on the desktop.
  static std::string RecordFile();
};
