#pragma once
// An edit with its own caption label (the sub-component "EditLabel"), placed on the side
// LabelPosition names, LabelSpacing pixels away, and placed again whenever the edit's bounds, the
// caption, the side or the spacing change. The label follows the edit's parent, Enabled and
// Visible; destroyed on its own, it is forgotten and the edit goes on without it.

#include "TEditLabelLink.h"
#include "TEdit.h"

class TKwEdit : public TEdit {
 public:
  explicit TKwEdit(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TEditLabel* GetEditLabel() const { return FLabel.Label(); }
  // The label's caption; empty when the label is gone.
  std::string GetLabelCaption() const { return FLabel.Caption(); }
  void SetLabelCaption(const std::string& caption) { FLabel.SetCaption(caption); }
  TLabelPosition GetLabelPosition() const { return FLabel.Position(); }
  void SetLabelPosition(TLabelPosition position) { FLabel.SetPosition(position); }
  int GetLabelSpacing() const { return FLabel.Spacing(); }
  void SetLabelSpacing(int spacing) { FLabel.SetSpacing(spacing); }

  void SetBounds(int left, int top, int width, int height) override;
  void SetParent(TWinControl* parent) override;

 protected:
  void VisibleChanged() override;
  void EnabledChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TEditLabelLink FLabel{*this};
};
