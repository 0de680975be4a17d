/*
 * Keeps an ordered list of tab sheets and an active page, and lays out and draws one tab for each
 * page whose tab is visible, from left to right. The private hooks InsertPage, RemovePage,
 * MovePage and TabVisibilityChanged keep a page active whenever one has a visible tab. Tab indices
 * count only pages with visible tabs, so they differ from page indices when tabs are hidden.
 */
#include "TPageControl.h"

#include <algorithm>

#include "Backend.h"
#include "ClassBuilder.h"
#include "TForm.h"
#include "TTabSheet.h"
#include "TWeakRef.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TPageControl::StaticClass();
}  // namespace

const EnumInfo& TabStyleEnum() {
  static const EnumInfo info("TTabStyle", {"tsTabs", "tsButtons", "tsFlatButtons"});
  return info;
}

const EnumInfo& TabPositionEnum() {
  static const EnumInfo info("TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"});
  return info;
}

TPageControl::TPageControl(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

TPageControl::~TPageControl() {
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

const ClassInfo& TPageControl::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TPageControl>("TPageControl", TCustomControl::StaticClass())
          .Object("ActivePage", &TPageControl::GetActivePage, &TPageControl::SetActivePage)
          .Property("HotTrack", &TPageControl::GetHotTrack, &TPageControl::SetHotTrack, false)
          .Property("MultiLine", &TPageControl::GetMultiLine, &TPageControl::SetMultiLine, false)
          .Property("OwnerDraw", &TPageControl::GetOwnerDraw, &TPageControl::SetOwnerDraw, false)
          .Enum("Style", &TPageControl::GetStyle, &TPageControl::SetStyle, TabStyleEnum(), tsTabs)
          .Property("TabHeight", &TPageControl::GetTabHeight, &TPageControl::SetTabHeight, 0)
          .Enum("TabPosition", &TPageControl::GetTabPosition, &TPageControl::SetTabPosition, TabPositionEnum(), tpTop)
          .Property("TabWidth", &TPageControl::GetTabWidth, &TPageControl::SetTabWidth, 0)
          .Event("OnChange", &TPageControl::OnChange)
          .Event("OnChanging", &TPageControl::OnChanging)
          .Event("OnDrawTab", &TPageControl::OnDrawTab)
          .Build();
  return info;
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount()) throw EInvalidOperation("Page index out of bounds");
  return FPages[static_cast<size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet* page) {
  FPages.push_back(page);
  page->SetBoundsRect(DisplayRect());
  // The first page that arrives with a visible tab becomes active; pages added later stay hidden
  // behind it.
  if (!FActivePage && page->GetTabVisible()) SetActivePage(page);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page) {
  if (page == FActivePage) {
    // The page is still in FPages here, so FindNextPage returns it when it is the only visible
    // one, and then no page stays active. FActivePage is cleared first, so SetActivePage neither
    // hides the leaving page nor moves focus off it.
    TTabSheet* next = FindNextPage(page, true, true);
    FActivePage = nullptr;
    if (next != page) SetActivePage(next);
  }
  FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
  Invalidate();
}

void TPageControl::MovePage(TTabSheet* page, int index) {
  const auto found = std::find(FPages.begin(), FPages.end(), page);
  if (found == FPages.end()) return;
  FPages.erase(found);
  // The clamp is applied after the erase, so an index past the end appends the page.
  index = std::clamp(index, 0, PageCount());
  FPages.insert(FPages.begin() + index, page);
  Invalidate();
}

void TPageControl::TabVisibilityChanged(TTabSheet* page) {
  // Hiding the active page's tab moves to the next visible tab, or to no page at all; showing a
  // tab while no page is active makes that page active.
  if (page == FActivePage && !page->GetTabVisible()) {
    TTabSheet* next = FindNextPage(page, true, true);
    SetActivePage(next != page ? next : nullptr);
  } else if (!FActivePage && page->GetTabVisible()) {
    SetActivePage(page);
  }
  Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->FPageControl != this) return;
  if (page == FActivePage) return;
  TTabSheet* old = FActivePage;
  // The weak reference notices whether focus handlers destroy the old page, so it is not touched
  // afterwards.
  const TWeakRef<TTabSheet> oldPage(old);
  TForm* form = GetParentForm(this);
  if (form && old && old->ContainsControl(form->GetActiveControl())) {
    form->SetActiveControl(old);
    if (form->GetActiveControl() != old) return;  // the focused control kept the focus
  }
  if (page) {
    page->SetBoundsRect(DisplayRect());
    page->BringToFront();
    page->SetVisible(true);
  }
  FActivePage = page;
  // Focus that was parked on the old page moves to the new page when that page can take it,
  // otherwise to the control itself.
  if (form && old && form->GetActiveControl() == old) {
    if (page && page->CanFocus()) {
      form->SetActiveControl(page);
    } else if (CanFocus()) {
      form->SetActiveControl(this);
    }
  }
  // The new page is already shown and in front before the old one is hidden; DoHide and DoShow run
  // only after FActivePage names the new page.
  if (oldPage) {
    old->SetVisible(false);
    old->DoHide();
  }
  if (page) page->DoShow();
  Invalidate();
}

int TPageControl::GetActivePageIndex() const { return FActivePage ? FActivePage->GetPageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
  // An index out of range passes nullptr, which leaves no page active.
  SetActivePage(index >= 0 && index < PageCount() ? FPages[static_cast<size_t>(index)] : nullptr);
}

int TPageControl::GetTabIndex() const { return FActivePage ? FActivePage->GetTabIndex() : -1; }

void TPageControl::SetTabIndex(int tabIndex) {
  // Unlike SetActivePageIndex, an unknown tab index leaves the active page as it is.
  if (TTabSheet* page = PageForTab(tabIndex)) SetActivePage(page);
}

TTabSheet* TPageControl::PageForTab(int tabIndex) const {
  if (tabIndex < 0) return nullptr;
  for (TTabSheet* page : FPages) {
    if (!page->GetTabVisible()) continue;
    // Counts down over visible tabs only: with page 1's tab hidden, tab 1 is page 2.
    if (tabIndex-- == 0) return page;
  }
  return nullptr;
}

int TPageControl::VisibleTabCount() const {
  return static_cast<int>(std::count_if(FPages.begin(), FPages.end(), [](TTabSheet* p) { return p->GetTabVisible(); }));
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
  const int count = PageCount();
  if (count == 0) return nullptr;
  const auto found = std::find(FPages.begin(), FPages.end(), current);
  // When current is not in the list, the search starts just outside it, so forward yields the
  // first match from index 0 and backward the last one. The start is visited last, so current
  // comes back when it is the only match.
  int start = found == FPages.end() ? (goForward ? count - 1 : 0) : static_cast<int>(found - FPages.begin());
  int i = start;
  do {
    i = goForward ? (i + 1) % count : (i + count - 1) % count;
    TTabSheet* page = FPages[static_cast<size_t>(i)];
    if (!checkTabVisible || page->GetTabVisible()) return page;
  } while (i != start);
  return nullptr;
}

bool TPageControl::CanChange() {
  bool allow = true;
  OnChanging(this, allow);
  return allow;
}

void TPageControl::Change() { OnChange(this); }

void TPageControl::ChangeByUser(TTabSheet* page) {
  if (!page || page == FActivePage || !CanChange()) return;
  SetActivePage(page);
  // OnChange fires only if the page actually became active; focus that stays put in SetActivePage
  // cancels it.
  if (FActivePage == page) Change();
}

void TPageControl::SelectNextPage(bool goForward) { ChangeByUser(FindNextPage(FActivePage, goForward, true)); }

void TPageControl::SelectTab(int tabIndex) { ChangeByUser(PageForTab(tabIndex)); }

void TPageControl::ChooseItem(std::string_view item) {
  for (int t = 0; TTabSheet* page = PageForTab(t); ++t) {
    // A caption matches as written or with its accelerator marks removed.
    if (SameText(page->GetCaption(), item) || SameText(StripAccel(page->GetCaption()), item)) {
      ChangeByUser(page);
      return;
    }
  }
  throw EInvalidOperation(GetName() + " has no tab '" + std::string(item) + "'");
}

void TPageControl::SetTabHeight(int height) {
  // Negative heights are stored as 0, which lets the row height follow the font.
  FTabHeight = std::max(height, 0);
  Realign();
}

int TPageControl::TabRowHeight() const {
  // With TabHeight 0, the height of "0" in the control's font plus 6 pixels is used.
  return FTabHeight > 0 ? FTabHeight : CurrentBackend().TextExtent(*GetFont(), "0").cy + 6;
}

TRect TPageControl::DisplayRect() const {
  const int top = TabRowHeight() + 4;
  // Uses 4-pixel margins below the tab row and at the other edges; the max calls keep the
  // rectangle from turning inside out, so width 5 gives a right edge of 4.
  return Rect(4, top, std::max(4, GetWidth() - 4), std::max(top, GetHeight() - 4));
}

TRect TPageControl::TabRect(int tabIndex) const {
  int left = 2;
  for (int t = 0; TTabSheet* page = PageForTab(t); ++t) {
    const int width =
        FTabWidth > 0 ? FTabWidth : CurrentBackend().TextExtent(*GetFont(), StripAccel(page->GetCaption())).cx + 12;
    if (t == tabIndex) return Bounds(left, 2, width, TabRowHeight());
    left += width;
  }
  // A tab index past the visible tabs gives an empty rectangle.
  return {};
}

int TPageControl::TabAt(int x, int y) const {
  for (int tab = 0; tab < VisibleTabCount(); ++tab) {
    const TRect rect = TabRect(tab);
    if (x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom) return tab;
  }
  return -1;
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The inherited handler may run code that destroys this control, so the weak reference is
  // checked before going on.
  const TWeakRef<TPageControl> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft) return;
  if (const int tab = TabAt(x, y); tab >= 0) SelectTab(tab);
}

void TPageControl::PaintTabs() {
  for (int t = 0; TTabSheet* page = PageForTab(t); ++t) DrawTab(t, TabRect(t), page == FActivePage);
}

void TPageControl::DrawTab(int tabIndex, const TRect& rect, bool active) {
  if (FOwnerDraw) {
    OnDrawTab(this, tabIndex, rect, active);
    return;
  }
  // Tabs that are not owner-drawn show only the caption, without accelerator marks, inset 6 by 3
  // pixels.
  GetCanvas()->TextOut(rect.Left + 6, rect.Top + 3, StripAccel(PageForTab(tabIndex)->GetCaption()));
}

void TPageControl::AlignControls(TRect& rect) {
  TCustomControl::AlignControls(rect);
  for (TTabSheet* page : FPages) page->SetBoundsRect(DisplayRect());
}

bool TPageControl::DialogKey(uint16_t key, TShiftState shift) {
  // Claims only Ctrl+Tab and Ctrl+Shift+Tab (which goes backward), and only while focus is inside
  // this control; it goes through SelectNextPage, so OnChanging can refuse the change.
  if (key != VK_TAB || !InShift(shift, ssCtrl)) return false;
  TForm* form = GetParentForm(this);
  if (!form || !ContainsControl(form->GetActiveControl())) return false;
  SelectNextPage(!InShift(shift, ssShift));
  return true;
}
