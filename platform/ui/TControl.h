#pragma once
// A visual component: parent, bounds, alignment, visibility, enabled state, colour and font (each
// optionally taken from the parent), hint, cursor, text, and mouse and click events. Messages go
// through Perform/WndProc; a class registers handlers for its own messages with ClassBuilder.

#include <stdexcept>
#include <string>

#include "ControlEvents.h"
#include "EInvalidOperation.h"
#include "Messages.h"
#include "TComponent.h"
#include "TFont.h"
#include "TWeakRef.h"
#include "UiTypes.h"

class TBitmap;
class TWinControl;
class TForm;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // True while the backend holds a native window for the control; only windowed controls
  // (TWinControl) ever have one. See Backend.h.
  virtual bool HandleAllocated() const { return false; }

  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);
  // Contained in `ancestor` (or the same control).
  bool IsChildOf(const TControl* ancestor) const;

  int GetLeft() const { return FLeft; }
  int GetTop() const { return FTop; }
  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }
  void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
  void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
  void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
  void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual TRect GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int GetClientWidth() const { return GetClientRect().Width(); }
  int GetClientHeight() const { return GetClientRect().Height(); }
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  TPoint ClientToScreen(TPoint point) const;
  TPoint ScreenToClient(TPoint point) const;

  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign align);
  TAnchors GetAnchors() const { return FAnchors; }
  void SetAnchors(TAnchors anchors) { FAnchors = anchors; }

  bool GetVisible() const { return FVisible; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent showing (a form: shown).
  virtual bool Showing() const;

  bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool enabled);
  // Enabled and every parent enabled.
  bool EnabledInChain() const;

  TColor GetColor() const { return FColor; }
  void SetColor(TColor color);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool parentColor);

  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* font);
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool parentFont);

  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& hint) { FHint = hint; }
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool showHint);
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool parentShowHint);

  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor cursor);

  // The control's text (Caption or Text, as the class publishes it).
  const std::string& GetText() const { return FText; }
  void SetText(const std::string& text);
  const std::string& GetCaption() const { return FText; }
  void SetCaption(const std::string& caption) { SetText(caption); }

  // Sends a message to the control at once and answers its result.
  LRESULT Perform(uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual void WndProc(TMessage& message);

  virtual void Click();
  virtual void DblClick();
  // Picks an item as a user would (a list entry, a combo-box line, a radio button), with the
  // events a user's choice fires. Controls without items raise EInvalidOperation.
  virtual void ChooseItem(std::string_view item);
  // Asks the backend to paint the control again, in its own native window or, for a control
  // without a window of its own, in its parent's; nothing while there is no such window.
  void Invalidate();
  void Repaint() { Invalidate(); }
  void BringToFront();
  void SendToBack();

  // In a form description a control nested in a windowed control takes it as parent.
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  bool IsDesigning() const { return InState(csDesigning); }
  void Loaded() override;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

 protected:
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void Resize();
  virtual void TextChanged() {}
  virtual void FontChanged();
  virtual void ColorChanged() {}
  virtual void VisibleChanged();
  virtual void EnabledChanged();
  virtual void ParentFontChanged();
  virtual void ParentColorChanged();
  virtual void ParentShowHintChanged();
  // The mouse message handling of WndProc; windowed controls take the focus on a button press.
  virtual bool HandleMouse(TMessage& message);
  // Default processing of messages no class handler takes.
  void DefaultHandler(TMessage& message) override;
  // Takes a text without passing it on or telling anyone (no backend call, no TextChanged): a
  // text read back from a native window.
  void StoreText(std::string text) { FText = std::move(text); }
  // Readies a bitmap for the control to paint itself on: sized to the control, its canvas
  // cleared of earlier text, with the control's font and colour.
  void PrepareSurface(TBitmap& surface) const;

 private:
  friend class TWinControl;
  friend class TForm;
  void FontOnChange(TObject* sender);

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors = SetOf(akLeft) | SetOf(akTop);
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clBtnFace;
  bool FParentColor = true;
  TObjectPtr<TFont> FFont;
  bool FParentFont = true;
  bool FFontFromParent = false;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  std::string FText;
  bool FMouseDown = false;
};

// The form the control is on (the top-most parent when it is a form); nullptr when none.
TForm* GetParentForm(const TControl* control);

// A left-button press and release at `position` (client coordinates), as a user's click.
void ClickControl(TControl* control, TPoint position);

const EnumInfo& AlignEnum();
const EnumInfo& AnchorsEnum();
