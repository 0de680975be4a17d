/*
 * Provides the base behaviour of every control: bounds, the parent chain, visibility and enabled
 * state, colour, font and hint inherited from the parent, text, and message handling. Each
 * property change is mirrored to the native window when the control has one, or repaints the
 * parent otherwise. Parent-driven values travel as CM_PARENT* notifications, which TWinControl
 * sends to its children. Incoming mouse messages become MouseDown, MouseUp, Click and DblClick.
 */
#include "TControl.h"

#include "Backend.h"
#include "ClassBuilder.h"
#include "MessageQueue.h"
#include "TBitmap.h"
#include "TForm.h"
#include "TWinControl.h"
#include "StandardIdents.h"

namespace {
// Runs StaticClass during static initialisation so the class is registered before any description
// is read.
[[maybe_unused]] const ClassInfo& Registered = TControl::StaticClass();
}

namespace {

// Passes a change of the control on to the native window that shows it: its own, which `push`
// updates, or for a control without a window of its own its parent's, which paints it again.
template <class Push>
void Mirror(TControl& control, Push push) {
  if (control.HandleAllocated()) {
    // A control with an allocated handle is taken to be a TWinControl, which the static cast
    // relies on.
    push(CurrentBackend(), static_cast<TWinControl&>(control));
  } else if (!dynamic_cast<TWinControl*>(&control)) {
    control.Invalidate();
  }
}

}  // namespace

const EnumInfo& AlignEnum() {
  static const EnumInfo info("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
  return info;
}

const EnumInfo& AnchorsEnum() {
  static const EnumInfo info("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
  return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(new TFont) {
  FFont->OnChange = TNotifyEvent(this, &TControl::FontOnChange);
}

TControl::~TControl() {
  // The steps run in order. The control is marked as destroying, queued messages for destroyed
  // objects are purged, and focus is taken away from it in its form. Only then is it detached from
  // its parent.
  Destroying();
  MessageQueue::Instance().RemoveMessagesOfDestroyed();
  if (TForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, true);
  if (FParent) FParent->RemoveControl(this);
}

const ClassInfo& TControl::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TControl>("TControl", TComponent::StaticClass())
          .Property("Left", &TControl::GetLeft, &TControl::SetLeft, 0)
          .Property("Top", &TControl::GetTop, &TControl::SetTop, 0)
          .Property("Width", &TControl::GetWidth, &TControl::SetWidth)
          .Property("Height", &TControl::GetHeight, &TControl::SetHeight)
          .Enum("Align", &TControl::GetAlign, &TControl::SetAlign, AlignEnum(), alNone)
          .Set("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorsEnum(),
               int64_t{SetOf(akLeft) | SetOf(akTop)})
          .Ident("Color", &TControl::GetColor, &TControl::SetColor, ColorIdents())
          .Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor)
          .Object("Font", &TControl::GetFont, &TControl::SetFont)
          .Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont)
          .Property("Hint", &TControl::GetHint, &TControl::SetHint, "")
          .Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint)
          .Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint, true)
          .Ident("Cursor", &TControl::GetCursor, &TControl::SetCursor, CursorIdents(), crDefault)
          .Property("Visible", &TControl::GetVisible, &TControl::SetVisible, true)
          .Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled, true)
          .Event("OnClick", &TControl::OnClick)
          .Event("OnDblClick", &TControl::OnDblClick)
          .Event("OnResize", &TControl::OnResize)
          .Event("OnMouseDown", &TControl::OnMouseDown)
          .Event("OnMouseUp", &TControl::OnMouseUp)
          .Event("OnMouseMove", &TControl::OnMouseMove)
          .Build();
  return info;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  // Walking up from the new parent finds this control if the parent is this control or one of its
  // descendants, which would make a cycle.
  if (parent && parent->IsChildOf(this)) throw EInvalidOperation("A control cannot be its own parent");
  if (FParent) FParent->RemoveControl(this);
  // FParent is not assigned in this method; RemoveControl and InsertControl take care of it.
  if (parent) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* parent) {
  // Parents that are not windowed controls are ignored.
  if (auto* win = dynamic_cast<TWinControl*>(parent)) SetParent(win);
}

bool TControl::IsChildOf(const TControl* ancestor) const {
  for (const TControl* c = this; c; c = c->FParent)
    if (c == ancestor) return true;
  return false;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes become 0: SetBounds(5, 5, -3, 10) stores width 0 and height 10.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  bool resized = width != FWidth || height != FHeight;
  if (left == FLeft && top == FTop && !resized) return;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Mirror(*this, [this](Backend& backend, TWinControl& native) { backend.SetBounds(native, BoundsRect()); });
  // An aligned control's parent lays its children out again after any move or resize.
  if (FParent && FAlign != alNone) FParent->Realign();
  // OnResize fires only when the size changes, and never while loading.
  if (resized && !InState(csLoading)) Resize();
}

// Adds the frame around the client area. With Width 100 and ClientWidth 96, setting a client width
// of 50 sets Width to 54.
void TControl::SetClientWidth(int width) { SetWidth(width + FWidth - GetClientWidth()); }

void TControl::SetClientHeight(int height) { SetHeight(height + FHeight - GetClientHeight()); }

TPoint TControl::ClientToScreen(TPoint point) const {
  for (const TControl* c = this; c; c = c->FParent) {
    // Adds the offsets of every control in the chain, the top one included. A control at (10,20)
    // inside a parent at (100,50) maps (0,0) to (110,70).
    point.X += c->FLeft;
    point.Y += c->FTop;
  }
  return point;
}

TPoint TControl::ScreenToClient(TPoint point) const {
  TPoint origin = ClientToScreen({0, 0});
  return {point.X - origin.X, point.Y - origin.Y};
}

void TControl::SetAlign(TAlign align) {
  if (align == FAlign) return;
  FAlign = align;
  if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  VisibleChanged();
}

void TControl::VisibleChanged() {
  Mirror(*this, [this](Backend& backend, TWinControl& native) { backend.SetVisible(native, FVisible); });
  if (!FVisible)
    if (TForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, false);
  // The parent lays its children out again whether the control was shown or hidden.
  if (FParent) FParent->Realign();
}

// Here a control with no parent never counts as showing.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  EnabledChanged();
}

void TControl::EnabledChanged() {
  Mirror(*this, [this](Backend& backend, TWinControl& native) { backend.SetEnabled(native, FEnabled); });
  if (!FEnabled)
    if (TForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, false);
}

bool TControl::EnabledInChain() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetColor(TColor color) {
  // Setting a colour explicitly always ends inheritance from the parent, even when the colour is
  // unchanged.
  FParentColor = false;
  if (color == FColor) return;
  FColor = color;
  Mirror(*this, [color](Backend& backend, TWinControl& native) { backend.SetColor(native, color); });
  ColorChanged();
  // Children that inherit the colour are told to take the new one.
  if (auto* win = dynamic_cast<TWinControl*>(this)) win->NotifyChildren(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentColor(bool parentColor) {
  if (parentColor == FParentColor) return;
  FParentColor = parentColor;
  if (parentColor) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent) return;
  SetColor(FParent->GetColor());
  // SetColor cleared the flag, so it is set again to keep following the parent.
  FParentColor = true;
}

void TControl::SetFont(TFont* font) {
  if (font) FFont->Assign(*font);
}

void TControl::FontOnChange(TObject*) {
  // A font change made by copying the parent's font keeps ParentFont; any other change ends it.
  if (!FFontFromParent) FParentFont = false;
  FontChanged();
}

void TControl::FontChanged() {
  Mirror(*this, [this](Backend& backend, TWinControl& native) { backend.SetFont(native, *FFont); });
  if (auto* win = dynamic_cast<TWinControl*>(this)) win->NotifyChildren(CM_PARENTFONTCHANGED);
}

void TControl::SetParentFont(bool parentFont) {
  if (parentFont == FParentFont) return;
  FParentFont = parentFont;
  if (parentFont) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  // This flag tells FontOnChange that the assignment comes from the parent.
  FFontFromParent = true;
  FFont->Assign(*FParent->GetFont());
  FFontFromParent = false;
}

void TControl::SetShowHint(bool showHint) {
  // As with the colour, setting ShowHint explicitly always stops inheriting it.
  FParentShowHint = false;
  if (showHint == FShowHint) return;
  FShowHint = showHint;
  if (auto* win = dynamic_cast<TWinControl*>(this)) win->NotifyChildren(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool parentShowHint) {
  if (parentShowHint == FParentShowHint) return;
  FParentShowHint = parentShowHint;
  if (parentShowHint) ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
  if (!FParentShowHint || !FParent) return;
  SetShowHint(FParent->GetShowHint());
  // SetShowHint cleared the flag, so it is set again.
  FParentShowHint = true;
}

void TControl::SetCursor(TCursor cursor) { FCursor = cursor; }

void TControl::SetText(const std::string& text) {
  if (text == FText) return;
  FText = text;
  // The lambda holds a reference to the text, which is safe because Mirror calls it before
  // returning.
  Mirror(*this, [&text](Backend& backend, TWinControl& native) { backend.SetText(native, text); });
  TextChanged();
}

LRESULT TControl::Perform(uint32_t msg, WPARAM wParam, LPARAM lParam) {
  // Result starts at 0, so a message that no handler answers yields 0.
  TMessage message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& message) { DispatchMessage(message); }

void TControl::DefaultHandler(TMessage& message) {
  // Mouse messages are handled before the parent-change notifications.
  if (HandleMouse(message)) return;
  switch (message.Msg) {
    case CM_PARENTFONTCHANGED:
      ParentFontChanged();
      break;
    case CM_PARENTCOLORCHANGED:
      ParentColorChanged();
      break;
    case CM_PARENTSHOWHINTCHANGED:
      ParentShowHintChanged();
      break;
    default:
      break;
  }
}

bool TControl::HandleMouse(TMessage& message) {
  const TWeakRef<TControl> self(this);
  // The coordinates are the signed low and high 16 bits of LParam, so 0xFFFF in the low half gives
  // x = -1.
  int x = static_cast<int16_t>(message.LParam & 0xFFFF);
  int y = static_cast<int16_t>((message.LParam >> 16) & 0xFFFF);
  auto shift = static_cast<TShiftState>(message.WParam);
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      if (auto* win = dynamic_cast<TWinControl*>(this); win && win->CanFocus() && !win->Focused()) {
        win->SetFocus();
        // The weak reference catches a control destroyed while it took focus.
        if (!self || !win->Focused()) return true;  // focus was refused: the press is dropped
      }
      bool left = message.Msg == WM_LBUTTONDOWN;
      if (left) FMouseDown = true;
      MouseDown(left ? mbLeft : mbRight, shift, x, y);
      return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      bool left = message.Msg == WM_LBUTTONUP;
      // A click needs a left press and release on this same control. Right-button releases never
      // click.
      bool click = left && FMouseDown;
      if (left) FMouseDown = false;
      MouseUp(left ? mbLeft : mbRight, shift, x, y);
      if (click && self) Click();
      return true;
    }
    case WM_LBUTTONDBLCLK:
      // A double click reports a press carrying ssDouble and then DblClick; it fires no Click.
      MouseDown(mbLeft, shift | SetOf(ssDouble), x, y);
      if (self) DblClick();
      return true;
    case WM_MOUSEMOVE:
      MouseMove(shift, x, y);
      return true;
    default:
      return false;
  }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { OnMouseUp(this, button, shift, x, y); }

void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }

void TControl::Click() { OnClick(this); }

void TControl::DblClick() { OnDblClick(this); }

void TControl::ChooseItem(std::string_view item) {
  throw EInvalidOperation(ClassName() + " " + GetName() + " has no items to choose '" + std::string(item) + "' from");
}

void TControl::Resize() { OnResize(this); }

void TControl::Invalidate() {
  const bool windowed = dynamic_cast<TWinControl*>(this) != nullptr;
  // A windowed control needs its own handle, while a control without a window needs its parent's,
  // since the parent does the painting.
  if (windowed ? HandleAllocated() : FParent && FParent->HandleAllocated()) CurrentBackend().Invalidate(*this);
}

void TControl::BringToFront() {
  // Moves the control to the last child position, which puts it in front.
  if (FParent) FParent->SetChildOrder(this, FParent->ControlCount() - 1);
}

void TControl::SendToBack() {
  if (FParent) FParent->SetChildOrder(this, 0);
}

void TControl::Loaded() {
  TComponent::Loaded();
  // Values read while loading may have ended inheritance, so each inherited property is taken from
  // the parent again here.
  if (FParentFont) ParentFontChanged();
  if (FParentColor) ParentColorChanged();
  if (FParentShowHint) ParentShowHintChanged();
}

void TControl::PrepareSurface(TBitmap& surface) const {
  surface.SetSize(GetWidth(), GetHeight());
  TCanvas* canvas = surface.Canvas();
  canvas->Font()->Assign(*GetFont());
  canvas->Brush()->SetColor(GetColor());
  // Leaves the bitmap the control's size, with its font and a brush of its colour, and an empty
  // text log.
  canvas->ClearTextDraws();
}

TForm* GetParentForm(const TControl* control) {
  if (!control) return nullptr;
  const TControl* top = control;
  while (top->GetParent()) top = top->GetParent();
  // Returns nullptr for a null control or when the topmost ancestor is not a form.
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

void ClickControl(TControl* control, TPoint position) {
  const TWeakRef<TControl> target(control);
  if (!target) return;
  const LPARAM where = MouseLParam(position.X, position.Y);
  target->Perform(WM_LBUTTONDOWN, SetOf(ssLeft), where);
  // The release is sent only if the press left the control alive.
  if (target) target->Perform(WM_LBUTTONUP, 0, where);
}
