#pragma once
// What an edit with a caption label does with it: makes the label, places it on one side of the
// edit (the label keeping its own size), keeps it on the edit's parent with the edit's Enabled and
// Visible, and forgets it when it is destroyed on its own.

#include <string>

#include "TEditLabel.h"

class TComponent;
class TWinControl;

class TEditLabelLink {
 public:
  // Makes the label, owned by `edit` and focusing it.
  explicit TEditLabelLink(TWinControl& edit);
  ~TEditLabelLink();
  TEditLabelLink(const TEditLabelLink&) = delete;
  TEditLabelLink& operator=(const TEditLabelLink&) = delete;

  // nullptr once the label has been destroyed.
  TEditLabel* Label() const { return FLabel; }
  // Empty once the label has been destroyed.
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  TLabelPosition Position() const { return FPosition; }
  void SetPosition(TLabelPosition position);
  int Spacing() const { return FSpacing; }
  // Negative values are ignored.
  void SetSpacing(int spacing);

  // lpAbove/lpBelow: at the edit's left, above or below it; lpLeft/lpRight: beside it, centred.
  void Place();
  // The edit's parent, Enabled or Visible changed.
  void FollowEdit();
  // The edit was told that `component` goes away.
  void Forget(const TComponent* component);

 private:
  TWinControl& FEdit;
  TEditLabel* FLabel;
  TLabelPosition FPosition = lpLeft;
  int FSpacing = 4;
};
