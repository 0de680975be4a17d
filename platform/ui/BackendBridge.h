#pragma once
// A backend that shows the controls in the widgets of a native widget library (BackendNative.h),
// loaded by file name: libkw_ui_qt.so gives real windows. Every windowed control gets a widget of
// its kind with its handle; controls without a window of their own (labels, speed buttons) get
// one too, kept in step with their parent's. Owner-painted controls paint on our canvas and the
// widget shows the pixels. What a user does comes back as the messages and calls the automation
// API uses (key down, character and key up to the focused control through the form's key
// preview; a click at the mouse's place; choosing an item), so behaviour equals headless, and
// the widgets only ever show the controls' state. Modal forms run the library's event loop, which
// also delivers posted messages.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Backend.h"
#include "BackendNative.h"
#include "TWeakRef.h"

class TControl;
class TListView;

class BackendBridge : public Backend, EditBackend, ListBackend, CheckBackend {
 public:
  explicit BackendBridge(const KwNativeUi& native);
  ~BackendBridge() override;
  BackendBridge(const BackendBridge&) = delete;
  BackendBridge& operator=(const BackendBridge&) = delete;

  // Loads the widget library (a path, or a name the dynamic loader finds; a library the process
  // has loaded already is found by its name) and answers a bridge to it; nullptr with the reason
  // in `error` when it does not load or cannot run.
  static std::unique_ptr<BackendBridge> Load(const std::string& library, std::string& error);

  uintptr_t CreateHandle(TWinControl& control) override;
  void DestroyHandle(TWinControl& control) override;
  void SetBounds(TWinControl& control, const TRect& bounds) override;
  void SetVisible(TWinControl& control, bool visible) override;
  void SetEnabled(TWinControl& control, bool enabled) override;
  void SetText(TWinControl& control, const std::string& text) override;
  void SetFont(TWinControl& control, const TFont& font) override;
  void SetColor(TWinControl& control, TColor color) override;
  void SetFocus(TWinControl& control) override;
  void Invalidate(TControl& control) override;
  void ShowForm(TForm& form, bool modal) override;
  void HideForm(TForm& form) override;
  void SetWindowState(TForm& form, TWindowState state) override;
  void PopupMenu(TPopupMenu& menu, TPoint screen) override;
  EditBackend& Edits() override { return *this; }
  ListBackend& Lists() override { return *this; }
  CheckBackend& Checks() override { return *this; }
  void ProcessEvents() override;
  void Beep() override;
  void DrawText(TCanvas& canvas, int x, int y, std::string_view text) override;
  TSize TextExtent(const TFont& font, std::string_view text) override;
  TRect FormFrame(TFormBorderStyle borderStyle) override;

  void SetSelection(TCustomEdit& edit, int start, int length) override;
  void ItemsChanged(TWinControl& control) override;
  void SetItemIndex(TWinControl& control, int index) override;
  void SetSelected(TWinControl& control, int index, bool selected) override;
  void SetChecked(TWinControl& control, int index, bool checked) override;
  void SetState(TButtonControl& control, TCheckBoxState state) override;

  // The widget that shows the control; 0 when none.
  KwWidget WidgetOf(const TControl& control) const;

 private:
  // What the widget of a control without a window of its own was last given, so that a round of
  // the loop passes on only what changed.
  struct GraphicState {
    TRect Bounds{};
    bool Visible = false;
    bool Enabled = false;
    std::string Text;
    std::string FontName;
    int FontHeight = 0;
    int FontStyle = 0;
    uint32_t FontColor = 0;
    uint32_t Color = 0;
  };

  struct Shown {
    KwWidget Widget = 0;
    int Kind = 0;
    TWeakRef<TControl> Control;
    const TControl* Parent = nullptr;  // a control without a window of its own: whose it shows in
    std::optional<GraphicState> Pushed;  // of such a control; none before its first round
  };

  KwWidget Make(TControl& control, KwWidget parent);
  // Whether a windowed control with a handle waits for its widget until it shows.
  bool Waits(const TWinControl& control) const;
  // Makes the widget of a control that waited, hands it the control's state, and does the same for
  // its windowed children that wait and show with it.
  void Realize(TWinControl& control);
  void Forget(const TControl& control);
  TControl* ControlOf(KwWidget widget) const;
  void PushGraphic(TControl& control, Shown& shown);
  void PushItems(TWinControl& control, KwWidget widget);
  void PushColumns(const TListView& view, KwWidget widget);
  void PushImage(TControl& control, KwWidget widget);
  void PushGlyph(TControl& control, KwWidget widget);
  // Brings the widgets of controls without windows in step and repaints what was invalidated.
  void Sync();
  void SyncChildren(TWinControl& parent, KwWidget parentWidget);
  void AfterInput();
  void RunModal(TForm& form);

  static void OnKey(void* context, KwWidget widget, uint16_t vk, uint8_t shift, int down, uint32_t ch);
  static void OnMouse(void* context, KwWidget widget, int kind, int x, int y);
  static void OnChosen(void* context, KwWidget widget, int index);
  static void OnClose(void* context, KwWidget form);
  static void OnIdle(void* context);

  const KwNativeUi& FNative;
  KwNativeEvents FEvents{};
  std::map<const TControl*, Shown> FShown;
  std::map<KwWidget, const TControl*> FControls;
  std::set<const TControl*> FDirty;
  // Windowed controls with a handle but no widget yet: hidden ones, or inside a hidden one (such
  // as the pages not chosen). Their widgets are made when they first show, which keeps building a
  // form with many pages quick; until then every call about them does nothing.
  std::set<const TControl*> FWaiting;
  bool FSyncing = false;
};
