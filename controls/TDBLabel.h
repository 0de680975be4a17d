#pragma once
// A label attached to one windowed control (FocusControl): it places itself on a side of the
// control and, when the control is data-aware, takes the display label of its data field as
// caption. Two labels may not belong to the same control. Alignment and caption are redone when
// the label's properties are set, not when the control later moves.

#include "TLabel.h"

enum TPos : uint8_t { psTop, psLeft, psRight, psBottom };

const EnumInfo& PosEnum();

// The text of the error box of a second label for the same control.
extern const char* const DBLabelTakenText;

class TDBLabel : public TLabel {
 public:
  explicit TDBLabel(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Attaches the label (nullptr detaches it), then takes the caption and aligns. Refused with an
  // error box when another TDBLabel of the same parent or owner belongs to the control already,
  // silently when this label does.
  void SetFocusControl(TWinControl* control) override;
  bool GetAutoAlign() const { return FAutoAlign; }
  void SetAutoAlign(bool autoAlign);
  bool GetAutoCaption() const { return FAutoCaption; }
  void SetAutoCaption(bool autoCaption);
  TPos GetPos() const { return FPos; }
  void SetPos(TPos pos);
  int GetGap() const { return FGap; }
  // A byte: 0 to 255.
  void SetGap(int gap);

  // With AutoAlign and a control: on the side Pos names, Gap pixels away, centred beside it for
  // psLeft and psRight; never at a negative position.
  void AlignToControl();
  // With AutoCaption and a data-aware control whose data set is there: the display label of its
  // data field. Any failure leaves the caption as it is.
  void TakeFieldCaption();

 private:
  bool ServedByAnother(const TWinControl* control) const;
  void Refresh();

  bool FAutoAlign = true;
  bool FAutoCaption = true;
  TPos FPos = psLeft;
  int FGap = 4;
};
