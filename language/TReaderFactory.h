#pragma once
// Chooses the reader for a component: combo boxes keep their selection, everything else is read
// by TComponentRead.

#include <memory>

#include "ILangRead.h"

class TReaderFactory {
 public:
  static std::unique_ptr<ILangRead> CreateReader(TComponent* component, XmlNode node);
};
