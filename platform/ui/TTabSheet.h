#pragma once
// A page of a page control. Only the active page is visible. A page whose tab is hidden keeps its
// place among the pages but has no tab: TabIndex counts only the pages with visible tabs (-1 for a
// page without one).

#include "TWinControl.h"

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TPageControl* GetPageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* pageControl);
  int GetPageIndex() const;
  void SetPageIndex(int index);
  bool GetTabVisible() const { return FTabVisible; }
  void SetTabVisible(bool visible);
  int GetTabIndex() const;
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index) { FImageIndex = index; }
  bool GetHighlighted() const { return FHighlighted; }
  void SetHighlighted(bool value) { FHighlighted = value; }

  // A tab sheet nested in a page control's description belongs to it.
  void SetParentComponent(TComponent* parent) override;

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

 protected:
  void TextChanged() override;

 private:
  friend class TPageControl;
  virtual void DoShow() { OnShow(this); }
  virtual void DoHide() { OnHide(this); }

  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = -1;
  bool FHighlighted = false;
};
