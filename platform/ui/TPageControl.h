#pragma once
// A set of pages with a tab for each page whose tab is visible. Setting ActivePage, ActivePageIndex
// or TabIndex in code fires no event. A change by the user (a tab chosen, SelectNextPage, Ctrl+Tab)
// first asks OnChanging, which may refuse, and fires OnChange after the new page is in place.
// When the focus is on the page being left, it first moves to that page itself (so the focused
// control's exit checks run); if they keep it, the page does not change.
// With OwnerDraw, PaintTabs hands each visible tab to DrawTab, which fires OnDrawTab.

#include <vector>

#include "ControlTypes.h"
#include "TCustomControl.h"

class TTabSheet;

enum TTabStyle : uint8_t { tsTabs, tsButtons, tsFlatButtons };
enum TTabPosition : uint8_t { tpTop, tpBottom, tpLeft, tpRight };

class TPageControl : public TCustomControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int index) const;
  TTabSheet* GetActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* page);
  int GetActivePageIndex() const;
  void SetActivePageIndex(int index);
  // The active page's position among the visible tabs; -1 when none.
  int GetTabIndex() const;
  void SetTabIndex(int tabIndex);
  // The page shown on visible tab `tabIndex`; nullptr when there is no such tab.
  TTabSheet* PageForTab(int tabIndex) const;
  int VisibleTabCount() const;
  // The page after (or before) `current`, wrapping around; with checkTabVisible only pages with a
  // visible tab. nullptr when there is none.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
  // The user moves to the next (or previous) page.
  void SelectNextPage(bool goForward);
  // The user chooses the page on visible tab `tabIndex` / with that caption.
  void SelectTab(int tabIndex);
  void ChooseItem(std::string_view item) override;

  bool GetOwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value) { FOwnerDraw = value; }
  TTabStyle GetStyle() const { return FStyle; }
  void SetStyle(TTabStyle style) { FStyle = style; }
  TTabPosition GetTabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition position) { FTabPosition = position; }
  bool GetMultiLine() const { return FMultiLine; }
  void SetMultiLine(bool value) { FMultiLine = value; }
  bool GetHotTrack() const { return FHotTrack; }
  void SetHotTrack(bool value) { FHotTrack = value; }
  int GetTabHeight() const { return FTabHeight; }
  void SetTabHeight(int height);
  int GetTabWidth() const { return FTabWidth; }
  void SetTabWidth(int width) { FTabWidth = width; }

  // Where visible tab `tabIndex` is drawn: tabs side by side from the left, TabWidth wide (or the
  // caption's width + 12), TabHeight high (or the caption's height + 6).
  TRect TabRect(int tabIndex) const;
  // The visible tab drawn at (x, y); -1 when no tab is there.
  int TabAt(int x, int y) const;
  // The area the pages take.
  TRect DisplayRect() const;
  void PaintTabs();

  TNotifyEvent OnChange;
  TChangingEvent OnChanging;
  TDrawTabEvent OnDrawTab;

 protected:
  virtual bool CanChange();
  virtual void Change();
  virtual void DrawTab(int tabIndex, const TRect& rect, bool active);
  void AlignControls(TRect& rect) override;
  bool DialogKey(uint16_t key, TShiftState shift) override;
  // A left press on a tab chooses its page, as Ctrl+Tab and choosing the tab do.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void Paint() override { PaintTabs(); }

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, int index);
  void TabVisibilityChanged(TTabSheet* page);
  // The user moves to `page`: OnChanging, the change, OnChange.
  void ChangeByUser(TTabSheet* page);
  int TabRowHeight() const;

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  bool FOwnerDraw = false;
  TTabStyle FStyle = tsTabs;
  TTabPosition FTabPosition = tpTop;
  bool FMultiLine = false;
  bool FHotTrack = false;
  int FTabHeight = 0;
  int FTabWidth = 0;
};

const EnumInfo& TabStyleEnum();
const EnumInfo& TabPositionEnum();
