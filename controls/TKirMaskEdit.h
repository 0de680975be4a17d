#pragma once
// A begin or end edit of a selection panel: a masked edit whose change notification can be held
// back while the panel rewrites its text.

#include "TMaskEdit.h"

class TKirMaskEdit : public TMaskEdit {
 public:
  explicit TKirMaskEdit(TComponent* owner) : TMaskEdit(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // While set, changes of the text fire no OnChange.
  bool GetChangeSuppressed() const { return FChangeSuppressed; }
  void SetChangeSuppressed(bool suppressed) { FChangeSuppressed = suppressed; }

 protected:
  void Change() override;

 private:
  bool FChangeSuppressed = false;
};
