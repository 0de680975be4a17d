#include "TExtPageControl.h"

#include "ClassBuilder.h"
#include "TTabSheet.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TExtPageControl::StaticClass();
}  // namespace

TExtPageControl::TExtPageControl(TComponent* owner) : TPageControl(owner) { SetOwnerDraw(true); }

const ClassInfo& TExtPageControl::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TExtPageControl>("TExtPageControl", TPageControl::StaticClass())
          .Property("OwnerDraw", &TExtPageControl::GetOwnerDraw, &TExtPageControl::SetOwnerDraw, true)
          .Build();
  return info;
}

// The active tab loses 2 pixels on every side; an inactive tab's text starts 2 pixels lower. The
// caption is that of the page shown on the tab (pages with hidden tabs do not count).
void TExtPageControl::DrawTab(int tabIndex, const TRect& rect, bool active) {
  if (OnDrawTab.Assigned()) {
    OnDrawTab(this, tabIndex, rect, active);
    return;
  }
  TTabSheet* page = PageForTab(tabIndex);
  if (!page) return;
  TCanvas* canvas = GetCanvas();
  TRect area = active ? Rect(rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2) : rect;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(active ? clActiveCaption : clInactiveCaption);
  canvas->Font()->SetColor(active ? clCaptionText : clInactiveCaptionText);
  canvas->Font()->SetStyle(active ? SetOf(fsBold) : TFontStyles{0});
  canvas->FillRect(area);
  if (!active) area.Top += 2;
  const std::string caption = StripAccel(page->GetCaption());
  const TSize text = canvas->TextExtent(caption);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextRect(area, area.Left + (area.Width() - text.cx) / 2, area.Top + (area.Height() - text.cy) / 2, caption);
  canvas->Brush()->SetStyle(bsSolid);
}
