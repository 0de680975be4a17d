/*
 * Implements the owner-drawn check box: it registers the published properties, loads or copies one
 * bitmap per state, and paints everything itself in Paint. Input changes state through one path:
 * mouse and space go through Click to Toggle and SetState, and the accelerator goes through
 * DefaultHandler to Toggle. SetState only stores the value and invalidates. Ctl3D can follow the
 * parent: SetParent and SetParentCtl3D pull the parent's value through TakeParentCtl3D. The popup
 * menu is held as a raw pointer and kept valid through free notifications both ways.
 */
#include "TBitCheckBox.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "LookupRequest.h"
#include "PropByName.h"
#include "TGlyphLibrary.h"
#include "TPopupMenu.h"

namespace {
// Touching StaticClass at load time registers the class before any stream asks for it.
[[maybe_unused]] const ClassInfo& Registered = TBitCheckBox::StaticClass();

// Indexed by TCheckBoxState, so this order must match that enum's.
constexpr const char* DefaultGlyphNames[] = {"UNCHECKED", "CHECKED", "GRAYED"};

}  // namespace

TBitCheckBox::TBitCheckBox(TComponent* owner) : TCustomControl(owner) {
  for (TCheckBoxState state : {cbUnchecked, cbChecked, cbGrayed}) {
    // The bitmap must exist before LoadDefaultGlyph, which dereferences it.
    FGlyphs[state] = std::make_unique<TBitmap>();
    LoadDefaultGlyph(state);
  }
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

// Without this the menu would later notify a box that no longer exists.
TBitCheckBox::~TBitCheckBox() {
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
}

const ClassInfo& TBitCheckBox::StaticClass() {
  // The defaults given here must match the member initialisers and the constructor, or saved forms
  // would store or skip the wrong values.
  static const ClassInfo& info =
      ClassBuilder<TBitCheckBox>("TBitCheckBox", TCustomControl::StaticClass())
          .Enum("Alignment", &TBitCheckBox::GetAlignment, &TBitCheckBox::SetAlignment, LeftRightEnum(),
                taRightJustify)
          .Property("AllowGrayed", &TBitCheckBox::GetAllowGrayed, &TBitCheckBox::SetAllowGrayed, false)
          .Property("Caption", &TBitCheckBox::GetCaption, &TBitCheckBox::SetCaption, "")
          .Property("Checked", &TBitCheckBox::GetChecked, &TBitCheckBox::SetChecked, false)
          .Object("CheckedGlyph", &TBitCheckBox::GetCheckedGlyph, &TBitCheckBox::SetCheckedGlyph)
          .Property("CheckedNumGlyphs", &TBitCheckBox::GetCheckedNumGlyphs, &TBitCheckBox::SetCheckedNumGlyphs, 1)
          .Property("Ctl3D", &TBitCheckBox::GetCtl3D, &TBitCheckBox::SetCtl3D, true)
          .Object("GrayedGlyph", &TBitCheckBox::GetGrayedGlyph, &TBitCheckBox::SetGrayedGlyph)
          .Property("GrayedNumGlyphs", &TBitCheckBox::GetGrayedNumGlyphs, &TBitCheckBox::SetGrayedNumGlyphs, 1)
          .Property("ParentCtl3D", &TBitCheckBox::GetParentCtl3D, &TBitCheckBox::SetParentCtl3D, true)
          .Object("PopupMenu", &TBitCheckBox::GetPopupMenu, &TBitCheckBox::SetPopupMenu)
          .Enum("State", &TBitCheckBox::GetState, &TBitCheckBox::SetState, CheckBoxStateEnum(), cbUnchecked)
          .Property("TabStop", &TBitCheckBox::GetTabStop, &TBitCheckBox::SetTabStop, true)
          .Object("UncheckedGlyph", &TBitCheckBox::GetUncheckedGlyph, &TBitCheckBox::SetUncheckedGlyph)
          .Property("UncheckedNumGlyphs", &TBitCheckBox::GetUncheckedNumGlyphs, &TBitCheckBox::SetUncheckedNumGlyphs,
                    1)
          .Build();
  return info;
}

void TBitCheckBox::LoadDefaultGlyph(TCheckBoxState state) {
  TBitmap& glyph = *FGlyphs[state];
  try {
    TGlyphLibrary& library = TGlyphLibrary::Current();
    // On success the loaded picture is kept; a library that is absent, a failed load or a thrown
    // error all fall through to an empty bitmap.
    if (library.Available() && library.LoadNamedBmp(glyph, DefaultGlyphNames[state])) return;
  } catch (const std::exception&) {
    // Without the library's picture the state is drawn without one.
  }
  // A 0×0 bitmap makes PaintPicture draw nothing and ImageWidth return 0.
  glyph.SetSize(0, 0);
}

void TBitCheckBox::SetState(TCheckBoxState state) {
  if (state == FState) return;
  FState = state;
  Invalidate();
}

void TBitCheckBox::SetAlignment(TAlignment alignment) {
  if (alignment == FAlignment) return;
  FAlignment = alignment;
  Invalidate();
}

// The image count follows the bitmap's shape. For example, 32×16 gives 2, 16×16 gives 1 and 48×16
// gives 3, clamped to 2. A height of 0, or a width such as 20 against height 16, leaves the count
// as it was.
void TBitCheckBox::SetGlyph(TCheckBoxState state, const TBitmap* glyph) {
  if (glyph)
    FGlyphs[state]->Assign(*glyph);
  else
    LoadDefaultGlyph(state);
  const TBitmap& current = *FGlyphs[state];
  if (current.GetHeight() > 0 && current.GetWidth() % current.GetHeight() == 0)
    SetNumGlyphs(state, current.GetWidth() / current.GetHeight());
  Invalidate();
}

void TBitCheckBox::SetNumGlyphs(TCheckBoxState state, int count) {
  // A count of 0 or below becomes 1, so ImageWidth never divides by zero.
  FNumGlyphs[state] = std::clamp(count, 1, 2);
  Invalidate();
}

void TBitCheckBox::SetCtl3D(bool ctl3D) {
  // Any explicit set detaches the box from the parent's value; TakeParentCtl3D restores the flag
  // after its own call.
  FParentCtl3D = false;
  if (ctl3D == FCtl3D) return;
  FCtl3D = ctl3D;
  Invalidate();
}

void TBitCheckBox::SetParentCtl3D(bool parentCtl3D) {
  FParentCtl3D = parentCtl3D;
  TakeParentCtl3D();
}

void TBitCheckBox::TakeParentCtl3D() {
  // Returns when following is off or when the parent publishes no Ctl3D; the current value is then
  // kept.
  if (!FParentCtl3D || !HasPropByName(GetParent(), "Ctl3D")) return;
  SetCtl3D(GetOrdPropByName(GetParent(), "Ctl3D") != 0);
  // SetCtl3D just cleared the flag, so it is set again to keep following.
  FParentCtl3D = true;
}

void TBitCheckBox::SetParent(TWinControl* parent) {
  // The base call runs first so that GetParent already returns the new parent.
  TCustomControl::SetParent(parent);
  TakeParentCtl3D();
}

void TBitCheckBox::SetPopupMenu(TPopupMenu* menu) {
  // The old menu stops notifying before the pointer is replaced.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = menu;
  if (menu) menu->FreeNotification(this);
}

void TBitCheckBox::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  // Drops the pointer when the menu is destroyed, so MouseUp never reaches a freed menu.
  if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}

void TBitCheckBox::Toggle() {
  SetState(NextCheckBoxState(FState, FAllowGrayed));
}

void TBitCheckBox::Click() {
  // The OnClick handler run by the base Click may free the box; the weak reference keeps focusing
  // from touching it then.
  TWeakRef<TBitCheckBox> self(this);
  Toggle();
  TCustomControl::Click();
  if (self) FocusIfPossible(this);
}

void TBitCheckBox::WndProc(TMessage& message) {
  // No double clicks: the second press of a quick pair is a press like the first.
  if (message.Msg == WM_LBUTTONDBLCLK) message.Msg = WM_LBUTTONDOWN;
  // Turning the double click into a press lets a quick second click toggle again.
  TCustomControl::WndProc(message);
}

void TBitCheckBox::KeyPress(char32_t& key) {
  TCustomControl::KeyPress(key);
  // The base handler runs first and takes the key by reference; a handler that changes the space
  // to another key stops the toggle.
  if (key == U' ') Click();
}

void TBitCheckBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  // Only a right button release with a menu set to AutoPopup opens the menu.
  if (button != mbRight || !FPopupMenu || !FPopupMenu->GetAutoPopup()) return;
  // The menu pops up at screen coordinates, so the client point is converted.
  const TPoint screen = ClientToScreen({x, y});
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(screen.X, screen.Y);
}

void TBitCheckBox::DefaultHandler(TMessage& message) {
  if (message.Msg == CM_DIALOGCHAR && GetEnabled() && IsAccel(static_cast<char32_t>(message.WParam), GetCaption()) &&
      CanFocus()) {
    SetFocus();
    // Toggles without OnClick, and only if the focus really moved here. Result 1 marks the key as
    // handled.
    if (Focused()) Toggle();
    message.Result = 1;
    return;
  }
  TCustomControl::DefaultHandler(message);
}

void TBitCheckBox::DoEnter() {
  TCustomControl::DoEnter();
  // The focus rectangle depends on focus, so entering and leaving both repaint.
  Invalidate();
}

void TBitCheckBox::DoExit() {
  TCustomControl::DoExit();
  Invalidate();
}

void TBitCheckBox::TextChanged() {
  TCustomControl::TextChanged();
  Invalidate();
}

void TBitCheckBox::FontChanged() {
  TCustomControl::FontChanged();
  Invalidate();
}

void TBitCheckBox::EnabledChanged() {
  TCustomControl::EnabledChanged();
  Invalidate();
}

// For example, a 32-wide bitmap holding 2 images gives 16.
int TBitCheckBox::ImageWidth() const { return FGlyphs[FState]->GetWidth() / FNumGlyphs[FState]; }

TRect TBitCheckBox::CaptionRect() {
  TCanvas* canvas = GetCanvas();
  // The canvas font is set first, because all measurements below depend on it.
  canvas->Font()->Assign(*GetFont());
  const std::string& caption = GetCaption();
  const TSize text = canvas->TextExtent(caption);
  // One ampersand's width is taken off when the caption contains any '&', since PaintCaption
  // leaves the marker out.
  const int ampersand = caption.find('&') != std::string::npos ? canvas->TextWidth("&") : 0;
  const TRect client = GetClientRect();
  TRect rect;
  rect.Left = FAlignment == taRightJustify ? ImageWidth() + 4 : 1;
  rect.Right = rect.Left + text.cx - ampersand;
  // For a client height of 17 and text height 13: top = (17−13)/2−2 = 0 and bottom = 16, then
  // clipped to the client area.
  rect.Top = (client.Height() - text.cy) / 2 - 2;
  rect.Bottom = rect.Top + text.cy + 3;
  return Rect(std::max(rect.Left, client.Left), std::max(rect.Top, client.Top), std::min(rect.Right, client.Right),
              std::min(rect.Bottom, client.Bottom));
}

void TBitCheckBox::Paint() {
  TCanvas* canvas = GetCanvas();
  // The whole client area is filled first. The caption and focus rectangle follow, and the picture
  // is drawn last, over them.
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(GetColor());
  canvas->FillRect(GetClientRect());
  const TRect caption = CaptionRect();
  PaintCaption(caption);
  if (Focused()) {
    const TRect client = GetClientRect();
    canvas->DrawFocusRect(Rect(std::max(caption.Left - 1, client.Left), std::max(caption.Top - 1, client.Top),
                               caption.Right + 1, std::min(caption.Bottom + 1, client.Bottom)));
  }
  PaintPicture();
}

// Single line, centred vertically in the caption rectangle, accelerator markers left out.
void TBitCheckBox::PaintCaption(const TRect& rect) {
  TCanvas* canvas = GetCanvas();
  const std::string shown = StripAccel(GetCaption());
  const int top = rect.Top + (rect.Height() - canvas->TextHeight(shown)) / 2;
  // A clear brush keeps the text from painting a background over the fill; the brush is set back
  // to solid at the end.
  canvas->Brush()->SetStyle(bsClear);
  if (GetEnabled()) {
    canvas->Font()->SetColor(GetFont()->GetColor());
    canvas->TextRect(rect, rect.Left, top, shown);
  } else {
    if (FCtl3D) {
      canvas->Font()->SetColor(clBtnHighlight);
      canvas->TextRect(Rect(rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1), rect.Left + 1, top + 1,
                       shown);
    }
    canvas->Font()->SetColor(clGrayText);
    canvas->TextRect(rect, rect.Left, top, shown);
  }
  canvas->Brush()->SetStyle(bsSolid);
}

// The enabled image, or the disabled one when the control is disabled and the picture has two;
// the picture's transparent colour is left out.
void TBitCheckBox::PaintPicture() {
  const TBitmap& glyph = *FGlyphs[FState];
  if (glyph.Empty()) return;
  const int width = ImageWidth();
  // Image 1 is the right half of a two-image bitmap. For a 32×16 bitmap that is disabled, x is
  // read from 16 to 31.
  const int image = !GetEnabled() && FNumGlyphs[FState] == 2 ? 1 : 0;
  // taLeftJustify puts the picture at the right edge; otherwise it sits at the left.
  const int left = FAlignment == taLeftJustify ? GetClientWidth() - width : 0;
  const int top = (GetClientHeight() - glyph.GetHeight()) / 2;
  const TColor transparent = glyph.GetTransparentColor();
  TCanvas* canvas = GetCanvas();
  for (int y = 0; y < glyph.GetHeight(); ++y)
    for (int x = 0; x < width; ++x) {
      const TColor pixel = glyph.Pixel(image * width + x, y);
      // Pixels of the transparent colour are skipped, so the fill shows through.
      if (pixel != transparent) canvas->SetPixel(left + x, top + y, pixel);
    }
}
