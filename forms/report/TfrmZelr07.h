#pragma once
// The assembly-order report form. It carries the program's identity and version; its condition
// controls come with the option and report layers it will derive from.

#include "TfrmBaseGene.h"

class TfrmZelr07 : public TfrmBaseGene {
 public:
  explicit TfrmZelr07(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  void FormCreate(TObject* sender);
};
