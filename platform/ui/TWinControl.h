#pragma once
// A control that holds other controls and can take the keyboard focus. Children are kept in
// z-order; windowed children also in tab order. The native handle is a disposable copy made by the
// backend on demand (parents first, children with their parent) and the control keeps the real
// state: it hands the new handle its state (InitializeHandle) and reads back what a user changed
// in it before the handle goes (FinalizeHandle). See Backend.h.
//
// Keys reach the focused control through Perform: WM_KEYDOWN first offers Tab, arrows, Enter and
// Esc to the form as dialog keys (unless the control wants them), then runs the key-down events
// (the form's first when it has KeyPreview); WM_CHAR and WM_KEYUP run their events the same way.
// A character the control leaves (unless it wants characters), and a letter or digit with Alt
// that no key-down handler took, goes to the form as an accelerator (CM_DIALOGCHAR), which
// broadcasts it to its controls until one takes it.

#include <cstdint>
#include <vector>

#include "TControl.h"

using THandle = uintptr_t;

// What a control wants of the keys a form would otherwise use for dialog navigation.
constexpr uint32_t DLGC_WANTARROWS = 0x0001;
constexpr uint32_t DLGC_WANTTAB = 0x0002;
constexpr uint32_t DLGC_WANTALLKEYS = 0x0004;  // Enter and Esc
constexpr uint32_t DLGC_WANTCHARS = 0x0080;

// The result of WM_KEYDOWN: 0 not consumed, 1 consumed by a key-down handler (Key set to 0),
// KeyTakenByDialog when the form used it as a dialog key (no character follows then).
constexpr LRESULT KeyTakenByDialog = 2;

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void SetChildOrder(TControl* child, int order);
  bool ContainsControl(const TControl* control) const;
  // The child (or deeper descendant) at a client point; nullptr when none.
  TControl* ControlAtPos(TPoint point, bool allowDisabled = false) const;

  int GetTabOrder() const;
  void SetTabOrder(int order);
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool tabStop) { FTabStop = tabStop; }
  // Windowed descendants in tab order: each child followed by its own list.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  // The next control after `current` that can take the focus (and has TabStop, when asked).
  TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop, bool checkParent) const;
  void SelectNext(TWinControl* current, bool forward, bool checkTabStop);

  // On a form, and it and its parents below the form visible and enabled (the form itself may
  // still be hidden: the focus then waits for it to be shown).
  virtual bool CanFocus() const;
  // Raises EInvalidOperation when the control cannot take the focus.
  virtual void SetFocus();
  bool Focused() const;

  // The native window, made first when there is none (with the parents' and, for each, all its
  // windowed children's).
  THandle Handle();
  bool HandleAllocated() const override { return FHandle != 0; }
  void HandleNeeded() { Handle(); }
  // Hands the native window the control's whole state again, as when it was made: for a backend
  // that makes the window itself only when the control first shows.
  void ResendHandleState() {
    if (HandleAllocated()) InitializeHandle();
  }
  // Reads back what the native windows hold and destroys them, the children's first.
  void DestroyHandle();

  void Realign();
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  // Sends a message to every child control.
  void Broadcast(TMessage& message);
  void NotifyChildren(uint32_t msg);

  void Loaded() override;
  void SetBounds(int left, int top, int width, int height) override;
  // The native windows go while the control is still whole.
  void BeforeDestruction() override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char32_t& key);
  // Which dialog keys (Tab, arrows, Enter, Esc) the control handles itself; none by default.
  virtual uint32_t DialogCode() const { return 0; }
  virtual void AlignControls(TRect& rect);
  // Makes the native window (the parent's exists), hands it the control's state and makes those of
  // the windowed children.
  virtual void CreateHandle();
  // Hands a new native window the control's state: bounds, text, font, colour, enabled and
  // visible. A class with more state overrides it, calling the inherited one first.
  virtual void InitializeHandle();
  // Reads back, before the native window is destroyed, what a user may have changed in it: the
  // text. A class with more state overrides it, calling the inherited one first, and keeps what it
  // derives from that state in step. Nothing runs events or calls the backend's setters here.
  virtual void FinalizeHandle();
  // Takes the text read back from the native window, quietly; a class that derives state from
  // its text (lines, a mask) overrides it to keep that state in step.
  virtual void TakeNativeText(std::string text) { StoreText(std::move(text)); }
  void DefaultHandler(TMessage& message) override;
  // Answers a broadcast dialog key (a default or cancel button does); 0 when not taken.
  virtual bool DialogKey(uint16_t key, TShiftState shift);

 private:
  friend class TControl;
  void HandleKeyDown(TMessage& message);
  void HandleKeyUp(TMessage& message);
  void HandleChar(TMessage& message);
  bool DialogChar(char32_t key);
  void FixupTabList();
  void MoveInTabList(TWinControl* child, int order);

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  int FLoadedTabOrder = -1;
  THandle FHandle = 0;
  int FAlignLevel = 0;
  bool FAligning = false;
};

// The windowed control a native handle belongs to; nullptr when none (any more).
TWinControl* FindControl(THandle handle);

// Key messages carry the shift state in LParam's high bits and the key in WParam.
inline LPARAM KeyLParam(TShiftState shift) { return static_cast<LPARAM>(shift); }
inline LPARAM MouseLParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}
