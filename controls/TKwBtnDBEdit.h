#pragma once
// A data-aware edit with a caption label and a lookup button (the sub-component "F2Button"): the
// button sits ButtonSpacing pixels right of the edit as a square of the edit's height, on the
// edit's parent with its Enabled and Visible. A click on it calls OnDialog when assigned;
// otherwise the edit takes the focus and asks its owner's window for the lookup, as F2 would.

#include "TGSpeedButton.h"
#include "TKwDBEdit.h"

class TKwBtnDBEdit : public TKwDBEdit {
 public:
  explicit TKwBtnDBEdit(TComponent* owner);
  ~TKwBtnDBEdit() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // nullptr once the button has been destroyed.
  TGSpeedButton* GetF2Button() const { return FButton; }
  int GetButtonSpacing() const { return FButtonSpacing; }
  void SetButtonSpacing(int spacing);
  int GetGlyphIndex() const;
  void SetGlyphIndex(int index);
  std::string GetButtonHint() const;
  void SetButtonHint(const std::string& hint);

  void SetBounds(int left, int top, int width, int height) override;
  void SetParent(TWinControl* parent) override;

  TNotifyEvent OnDialog;

 protected:
  void VisibleChanged() override;
  void EnabledChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void PlaceButton();
  void FollowEdit();
  void ButtonClick(TObject* sender);

  TGSpeedButton* FButton = nullptr;
  int FButtonSpacing = 2;
};
