/*
 * Ties a page to its page control: SetPageControl and the destructor keep the control's page list
 * in step with FPageControl, and the page and tab indices are computed from that list. Pages start
 * hidden; DoShow and DoHide, reachable by the friend TPageControl, fire OnShow and OnHide.
 */
#include "TTabSheet.h"

#include "ClassBuilder.h"
#include "TPageControl.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TTabSheet::StaticClass();
}  // namespace

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) { SetVisible(false); }

// Leaving the page list keeps the page control from holding a pointer to a destroyed page.
TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}

const ClassInfo& TTabSheet::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TTabSheet>("TTabSheet", TWinControl::StaticClass())
          .Property("Caption", &TTabSheet::GetCaption, &TTabSheet::SetCaption, "")
          .Object("PageControl", &TTabSheet::GetPageControl, &TTabSheet::SetPageControl)
          .Property("PageIndex", &TTabSheet::GetPageIndex, &TTabSheet::SetPageIndex)
          .Property("TabVisible", &TTabSheet::GetTabVisible, &TTabSheet::SetTabVisible, true)
          .Property("ImageIndex", &TTabSheet::GetImageIndex, &TTabSheet::SetImageIndex, -1)
          .Property("Highlighted", &TTabSheet::GetHighlighted, &TTabSheet::SetHighlighted, false)
          .Event("OnShow", &TTabSheet::OnShow)
          .Event("OnHide", &TTabSheet::OnHide)
          .Build();
  return info;
}

// Leaves the old control before joining the new one; FPageControl is set before InsertPage, so
// GetPageControl already answers the new control during insertion. nullptr detaches and unparents.
void TTabSheet::SetPageControl(TPageControl* pageControl) {
  if (pageControl == FPageControl) return;
  if (FPageControl) FPageControl->RemovePage(this);
  FPageControl = pageControl;
  SetParent(pageControl);
  if (pageControl) pageControl->InsertPage(this);
}

// A page read from a description nested in a page control thereby also joins its page list.
void TTabSheet::SetParentComponent(TComponent* parent) {
  if (auto* pageControl = dynamic_cast<TPageControl*>(parent)) {
    SetPageControl(pageControl);
    return;
  }
  TWinControl::SetParentComponent(parent);
}

int TTabSheet::GetPageIndex() const {
  if (!FPageControl) return -1;
  for (int i = 0; i < FPageControl->PageCount(); ++i) {
    if (FPageControl->Pages(i) == this) return i;
  }
  return -1;
}

// Without a page control this does nothing, and GetPageIndex stays -1.
void TTabSheet::SetPageIndex(int index) {
  if (FPageControl) FPageControl->MovePage(this, index);
}

void TTabSheet::SetTabVisible(bool visible) {
  if (visible == FTabVisible) return;
  FTabVisible = visible;
  if (FPageControl) FPageControl->TabVisibilityChanged(this);
}

// Counts the pages before this one whose tabs are visible. Example: pages A (tab shown), B (tab
// hidden), C gives C the index 1.
int TTabSheet::GetTabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  int index = 0;
  for (int i = 0; i < FPageControl->PageCount() && FPageControl->Pages(i) != this; ++i) {
    if (FPageControl->Pages(i)->FTabVisible) ++index;
  }
  return index;
}

// The caption is drawn on the tab, so the page control is repainted.
void TTabSheet::TextChanged() {
  TWinControl::TextChanged();
  if (FPageControl) FPageControl->Invalidate();
}
