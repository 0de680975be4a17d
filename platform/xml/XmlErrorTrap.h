#pragma once
// While it lives, catches everything libxml2 reports on this thread (which it would otherwise
// print to standard error) and keeps the first error. The thread's previous handler comes back
// when the trap goes.

#include "XmlParseError.h"

struct _xmlError;

class XmlErrorTrap {
 public:
  XmlErrorTrap();
  ~XmlErrorTrap();
  XmlErrorTrap(const XmlErrorTrap&) = delete;
  XmlErrorTrap& operator=(const XmlErrorTrap&) = delete;

  // The first error reported since the trap was set; Code 0 when there was none. Warnings are
  // not kept.
  const XmlParseError& FirstError() const { return FFirst; }

 private:
  static void Collect(void* trap, _xmlError* error);

  XmlParseError FFirst;
  void (*FOldHandler)(void*, _xmlError*);
  void* FOldContext;
};
