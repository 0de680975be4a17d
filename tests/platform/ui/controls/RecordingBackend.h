/*
 * Implements the window, edit, list and check backend interfaces over a map from handle to
 * NativeWindow. Each state setter writes the map and logs a line, and each getter reads the map
 * back and reports success. The constructor installs the object as the current backend and the
 * destructor restores the one before it, so instances must be destroyed in reverse order of
 * creation. CreateHandle adds an entry and DestroyHandle removes it, so HasWindow and WindowCount
 * show which native windows exist. State calls find their entry through Window(), which throws for
 * a control without a handle or an unknown handle.
 */
#pragma once
// A backend that stands in for a widget toolkit: it records every call it gets (one line each,
// "SetText frmHost.edName 'abc'") and keeps for every native window what a real widget would hold,
// so that a test can act as the user on a native window (change what it holds) and see what the
// control reads back. Installed while it exists.

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Backend.h"
#include "TButtonControl.h"
#include "TComboBox.h"
#include "TCustomEdit.h"
#include "TListBox.h"
#include "TListView.h"

// What a native window holds.
struct NativeWindow {
  std::string Text;
  TRect Bounds;
  bool Visible = false;
  bool Enabled = false;
  int SelStart = 0;
  int SelLength = 0;
  std::vector<std::string> Items;
  // -1 means no item chosen.
  int ItemIndex = -1;
  // Keyed by item index; an index never set reads as false.
  std::map<int, bool> Selected;
  std::map<int, bool> Checked;
  int TopIndex = 0;
  TCheckBoxState State = cbUnchecked;
};

// Edits, Lists and Checks each return this same object, so one map serves every kind of call.
class RecordingBackend : public Backend, public EditBackend, public ListBackend, public CheckBackend {
 public:
  // SetBackend returns the backend it replaces, kept to put back in the destructor.
  RecordingBackend() : FPrevious(SetBackend(this)) {}
  ~RecordingBackend() override { SetBackend(FPrevious); }

  // The native window of the control; it must have one.
  NativeWindow& Window(const TWinControl& control) {
    // A control without a handle is reported by name rather than as a bare map miss.
    if (!control.HandleAllocated()) throw std::logic_error(control.GetName() + " has no native window");
    // The cast allows a const control because Handle() is not const; at() throws for a handle this
    // backend did not create.
    return FWindows.at(const_cast<TWinControl&>(control).Handle());
  }
  bool HasWindow(uintptr_t handle) const { return FWindows.count(handle) > 0; }
  size_t WindowCount() const { return FWindows.size(); }
  // Returns the lines logged since the last call and empties the log.
  std::vector<std::string> TakeLog() { return std::exchange(FLog, {}); }

  uintptr_t CreateHandle(TWinControl& control) override {
    const uintptr_t handle = Backend::CreateHandle(control);  // never given twice
    // Each new window starts from NativeWindow's defaults: hidden, disabled, no items, no item
    // chosen.
    FWindows[handle] = NativeWindow{};
    Record("CreateHandle", control);
    return handle;
  }
  void DestroyHandle(TWinControl& control) override {
    // After this, Window() for the control throws through at() even if the control still reports a
    // handle.
    FWindows.erase(control.Handle());
    Record("DestroyHandle", control);
  }
  void SetBounds(TWinControl& control, const TRect& bounds) override {
    Window(control).Bounds = bounds;
    Record("SetBounds", control);
  }
  void SetVisible(TWinControl& control, bool visible) override {
    Window(control).Visible = visible;
    Record("SetVisible", control, visible ? "True" : "False");
  }
  void SetEnabled(TWinControl& control, bool enabled) override {
    Window(control).Enabled = enabled;
    Record("SetEnabled", control, enabled ? "True" : "False");
  }
  void SetText(TWinControl& control, const std::string& text) override {
    Window(control).Text = text;
    Record("SetText", control, "'" + text + "'");
  }
  bool GetText(TWinControl& control, std::string& text) override {
    // Hands back whatever the window holds, which a test may have changed as the user would.
    text = Window(control).Text;
    return true;
  }
  // These four are only logged; no state is kept for font, colour, focus or repaint.
  void SetFont(TWinControl& control, const TFont&) override { Record("SetFont", control); }
  void SetColor(TWinControl& control, TColor) override { Record("SetColor", control); }
  void SetFocus(TWinControl& control) override { Record("SetFocus", control); }
  void Invalidate(TControl& control) override { Record("Invalidate", control); }

  EditBackend& Edits() override { return *this; }
  ListBackend& Lists() override { return *this; }
  CheckBackend& Checks() override { return *this; }

  void SetSelection(TCustomEdit& edit, int start, int length) override {
    Window(edit).SelStart = start;
    Window(edit).SelLength = length;
    Record("SetSelection", edit, std::to_string(start) + "," + std::to_string(length));
  }
  bool GetSelection(TCustomEdit& edit, int& start, int& length) override {
    start = Window(edit).SelStart;
    length = Window(edit).SelLength;
    return true;
  }

  // Reads the items as a widget would: the lines of a list box or combo box, the captions and
  // marks of a list view.
  void ItemsChanged(TWinControl& control) override {
    NativeWindow& window = Window(control);
    // Rebuilt from the control on each call, replacing what the window held; list and combo boxes
    // give their lines.
    window.Items.clear();
    if (auto* list = dynamic_cast<TListBox*>(&control)) window.Items = list->GetItems()->ToVector();
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) window.Items = combo->GetItems()->ToVector();
    if (auto* view = dynamic_cast<TListView*>(&control)) {
      // A list view also resets its Selected and Checked marks, so marks for removed indices do
      // not linger.
      window.Selected.clear();
      window.Checked.clear();
      for (int i = 0; i < view->GetItems()->Count(); ++i) {
        TListItem* item = view->GetItems()->Item(i);
        window.Items.push_back(item->GetCaption());
        window.Selected[i] = item->GetSelected();
        window.Checked[i] = item->GetChecked();
      }
    }
    std::string joined;
    // Joined with '|' and no leading bar: items a and b give "a|b"; no items give an empty detail,
    // which Record leaves out.
    for (const std::string& item : window.Items) joined += (joined.empty() ? "" : "|") + item;
    Record("ItemsChanged", control, joined);
  }
  void SetItemIndex(TWinControl& control, int index) override {
    Window(control).ItemIndex = index;
    Record("SetItemIndex", control, std::to_string(index));
  }
  bool GetItemIndex(TWinControl& control, int& index) override {
    index = Window(control).ItemIndex;
    return true;
  }
  void SetSelected(TWinControl& control, int index, bool selected) override {
    Window(control).Selected[index] = selected;
    Record("SetSelected", control, std::to_string(index) + (selected ? " True" : " False"));
  }
  bool GetSelected(TWinControl& control, int index, bool& selected) override {
    // operator[] inserts false for an index never set, so reading grows the map.
    selected = Window(control).Selected[index];
    return true;
  }
  void SetChecked(TWinControl& control, int index, bool checked) override {
    Window(control).Checked[index] = checked;
    Record("SetChecked", control, std::to_string(index) + (checked ? " True" : " False"));
  }
  bool GetChecked(TWinControl& control, int index, bool& checked) override {
    checked = Window(control).Checked[index];
    return true;
  }
  void SetTopIndex(TWinControl& control, int index) override {
    Window(control).TopIndex = index;
    Record("SetTopIndex", control, std::to_string(index));
  }
  bool GetTopIndex(TWinControl& control, int& index) override {
    index = Window(control).TopIndex;
    return true;
  }

  void SetState(TButtonControl& control, TCheckBoxState state) override {
    Window(control).State = state;
    // The state is logged as its number.
    Record("SetState", control, std::to_string(static_cast<int>(state)));
  }
  bool GetState(TButtonControl& control, TCheckBoxState& state) override {
    state = Window(control).State;
    return true;
  }

 private:
  void Record(const std::string& call, const TControl& control, const std::string& detail = {}) {
    // An unnamed control is logged by class name; an empty detail adds no trailing space.
    FLog.push_back(call + " " + (control.GetName().empty() ? control.ClassName() : control.GetName()) +
                   (detail.empty() ? "" : " " + detail));
  }

  // Backend that was current before this one, restored on destruction.
  Backend* FPrevious;
  std::map<uintptr_t, NativeWindow> FWindows;
  std::vector<std::string> FLog;
};
