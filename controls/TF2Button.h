#pragma once
// A lookup button attached to one edit (F2Control): it keeps itself beside the edit as a square
// of the edit's height, and a click asks the owning form for the lookup of that edit, as F2 in the
// edit would. Two buttons may not serve the same edit.

#include "TGSpeedButton.h"

class TWinControl;

// The text of the error box of a second button for the same edit.
extern const char* const F2ButtonTakenText;

class TF2Button : public TGSpeedButton {
 public:
  explicit TF2Button(TComponent* owner);
  ~TF2Button() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TWinControl* GetF2Control() const { return FF2Control; }
  // Attaches the button to `control` (nullptr detaches it) and aligns it. Refused with an error
  // box when another TF2Button of the same parent or owner already serves the control, silently
  // when this button serves it already.
  void SetF2Control(TWinControl* control);
  bool GetAutoAlign() const { return FAutoAlign; }
  void SetAutoAlign(bool autoAlign);
  int GetGap() const { return FGap; }
  // A byte: 0 to 255.
  void SetGap(int gap);

  // With AutoAlign and an edit: right of the edit, Gap pixels away, as high and wide as the edit
  // is high.
  void AlignToControl();
  // OnClick, then the lookup request for the edit when it is enabled and takes the focus.
  void Click() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Another TF2Button among the components of this button's parent or owner that serves `control`.
  bool ServedByAnother(const TWinControl* control) const;

  TWinControl* FF2Control = nullptr;
  bool FAutoAlign = true;
  int FGap = 2;
};
