#pragma once
// The small borderless window that covers the time a report takes to open in the designer or
// the browser: a red "please wait" text and a file-search animation, centred on its owner. It
// has no behaviour of its own; whoever shows it switches the animation on and frees it after.

#include "TKWForm.h"

class TAnimate;
class TLabel;

class TfrmRunningWinC : public TKWForm {
 public:
  explicit TfrmRunningWinC(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // The base form's preparation, then the texts in the user's script.
  void FormCreate(TObject* sender);

  TLabel* Label1 = nullptr;
  TAnimate* Animate1 = nullptr;
};
