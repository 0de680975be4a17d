/*
 * Implements the windowed container. It keeps children in z-order (the last is topmost) and
 * windowed children also in a tab list, and maps live native handles back to their controls.
 * Native windows are made through the current backend, parent before children, and destroyed
 * children first, with the text read back in between. Realign lays out aligned children unless
 * DisableAlign is pending, loading or destruction is under way, or a layout is already running.
 * Key messages pass through dialog-key and accelerator offers around the key events, and a weak
 * self-reference ends handling once a handler frees the control.
 */
#include "TWinControl.h"

#include <algorithm>
#include <unordered_map>

#include "Backend.h"
#include "ClassBuilder.h"
#include "ScopeEnd.h"
#include "TForm.h"

namespace {
// Builds the ClassInfo once during static initialisation, so the class is registered before any
// lookup by name.
[[maybe_unused]] const ClassInfo& Registered = TWinControl::StaticClass();
}

namespace {

// A function-local static, so the map exists before the first handle is made whatever the order of
// static initialisation. CreateHandle adds an entry and DestroyHandle erases it, so only live
// handles are found.
std::unordered_map<THandle, TWinControl*>& HandleMap() {
  static std::unordered_map<THandle, TWinControl*> map;
  return map;
}

// Removes every entry equal to the pointer, so a duplicate goes too; nothing happens when it is
// absent. It serves both FControls and FTabList.
template <class T>
void EraseItem(std::vector<T*>& list, const TControl* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The DLGC_ flag a control must report from DialogCode to keep this key for itself. A result of 0
// means the key is never a dialog key. For example, VK_LEFT gives DLGC_WANTARROWS.
uint32_t DialogMask(uint16_t key) {
  switch (key) {
    case VK_TAB:
      return DLGC_WANTTAB;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return DLGC_WANTARROWS;
    case VK_RETURN:
    case VK_ESCAPE:
      return DLGC_WANTALLKEYS;
    default:
      return 0;
  }
}

// The character of a letter or digit key pressed with Alt, for accelerators; 0 for other keys.
char32_t AccelCharOfKey(uint16_t key) {
  // The key code itself is the character, so 'S' gives 'S' and never a lowercase letter.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
  return 0;
}

}  // namespace

// Returns nullptr for a destroyed handle, because DestroyHandle erases its entry.
TWinControl* FindControl(THandle handle) {
  auto found = HandleMap().find(handle);
  return found == HandleMap().end() ? nullptr : found->second;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  Destroying();
  while (!FControls.empty()) FControls.back()->FreeQuietly();
  // DestroyHandle returns at once when FHandle is 0, so after BeforeDestruction has run this does
  // nothing.
  DestroyHandle();  // when deleted without Free
}

void TWinControl::BeforeDestruction() {
  TControl::BeforeDestruction();
  // Runs the teardown before any destructor, so virtual calls such as FinalizeHandle still reach
  // the derived class.
  DestroyHandle();
}

const ClassInfo& TWinControl::StaticClass() {
  // Built on the first call and kept. It publishes the tab properties and key/focus events by name
  // for descriptions and property access.
  static const ClassInfo& info = ClassBuilder<TWinControl>("TWinControl", TControl::StaticClass())
                                     .Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder)
                                     .Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop)
                                     .Event("OnEnter", &TWinControl::OnEnter)
                                     .Event("OnExit", &TWinControl::OnExit)
                                     .Event("OnKeyDown", &TWinControl::OnKeyDown)
                                     .Event("OnKeyUp", &TWinControl::OnKeyUp)
                                     .Event("OnKeyPress", &TWinControl::OnKeyPress)
                                     .Build();
  return info;
}

TControl* TWinControl::Controls(int index) const {
  // Valid indexes are 0 to ControlCount()-1, back to front; with 3 children, index 3 throws.
  if (index < 0 || index >= ControlCount())
    throw EInvalidOperation("Control index out of bounds (" + std::to_string(index) + ")");
  return FControls[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* control) {
  // A new child goes on top of the z-order and, if windowed, last in the tab order. It gets a
  // native window at once only when this control already has one; otherwise CreateHandle makes it
  // later.
  FControls.push_back(control);
  if (auto* win = dynamic_cast<TWinControl*>(control)) FTabList.push_back(win);
  control->FParent = this;
  control->ParentFontChanged();
  control->ParentColorChanged();
  control->ParentShowHintChanged();
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    if (HandleAllocated()) win->HandleNeeded();
  } else {
    control->Invalidate();
  }
  if (control->GetAlign() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* control) {
  if (control->FParent != this) return;
  // The form takes its focus off the control while it is still in the tree.
  if (TForm* form = GetParentForm(this)) form->DefocusControl(control, true);
  // A native window lives inside its parent's: it goes with the control (made again on the next
  // parent that has one).
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    win->DestroyHandle();
  } else {
    control->Invalidate();
  }
  // The parent link is cleared only after the handle is gone. Realign is skipped while this
  // control is being destroyed.
  EraseItem(FControls, control);
  EraseItem(FTabList, control);
  control->FParent = nullptr;
  if (!InState(csDestroying) && control->GetAlign() != alNone) Realign();
}

// The order is clamped after the erase. With 4 children, order 10 becomes 3, which is the top. The
// tab order is not touched.
void TWinControl::SetChildOrder(TControl* child, int order) {
  auto found = std::find(FControls.begin(), FControls.end(), child);
  if (found == FControls.end()) return;
  FControls.erase(found);
  order = std::clamp(order, 0, ControlCount());
  FControls.insert(FControls.begin() + order, child);
  Invalidate();
}

bool TWinControl::ContainsControl(const TControl* control) const { return control && control->IsChildOf(this); }

// Walks topmost first, skipping hidden children and, unless allowDisabled, disabled ones. A hit on
// a windowed child searches its children with the point made relative to it: (50,30) on a child at
// (40,20) becomes (10,10). The child itself is returned when no descendant is hit.
TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* child = *it;
    if (!child->GetVisible() || (!allowDisabled && !child->GetEnabled())) continue;
    if (!child->BoundsRect().Contains(point)) continue;
    if (auto* win = dynamic_cast<TWinControl*>(child)) {
      TPoint inner{point.X - child->GetLeft(), point.Y - child->GetTop()};
      if (TControl* deeper = win->ControlAtPos(inner, allowDisabled)) return deeper;
    }
    return child;
  }
  return nullptr;
}

int TWinControl::GetTabOrder() const {
  // Returns -1 without a parent; the third entry of the parent's list gives 2.
  if (!FParent) return -1;
  auto& list = FParent->FTabList;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  // While loading, the order is only stored. FixupTabList applies it after the load, when the
  // siblings exist.
  if (InState(csLoading)) {
    FLoadedTabOrder = order;
    return;
  }
  // Without a parent, the order is dropped.
  if (FParent) FParent->MoveInTabList(this, order);
}

void TWinControl::MoveInTabList(TWinControl* child, int order) {
  auto found = std::find(FTabList.begin(), FTabList.end(), child);
  if (found == FTabList.end()) return;
  FTabList.erase(found);
  // Clamped after the erase. In a list of 4, order 9 becomes 3, which is last.
  order = std::clamp(order, 0, static_cast<int>(FTabList.size()));
  FTabList.insert(FTabList.begin() + order, child);
}

// Children whose tab order a description gave move to those places, lowest first, as if the
// orders had been set one after the other; the others keep their relative order. The parent is
// loaded before its children, so the children may still be loading here.
void TWinControl::FixupTabList() {
  std::vector<TWinControl*> ordered;
  for (TWinControl* child : FTabList)
    if (child->FLoadedTabOrder >= 0) ordered.push_back(child);
  // Stable, so equal orders keep their list order. For example, [A(2), B, C(0)] moves C to 0,
  // giving [C,A,B], then A to 2, giving [C,B,A].
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->FLoadedTabOrder < b->FLoadedTabOrder; });
  for (TWinControl* child : ordered) {
    int order = child->FLoadedTabOrder;
    // Reset so the order is applied only once.
    child->FLoadedTabOrder = -1;
    MoveInTabList(child, order);
  }
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  // Depth-first and appended without clearing, so a caller passes an empty list.
  for (TWinControl* child : FTabList) {
    list.push_back(child);
    child->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int count = static_cast<int>(list.size());
  int start = static_cast<int>(std::find(list.begin(), list.end(), current) - list.begin());
  // When current is not listed (for example nullptr), the first step lands on the first entry
  // going forward, (count-1+1)%count = 0, or on the last going back.
  if (start == count) start = forward ? count - 1 : 0;
  int i = start;
  // Visits each entry once with current last, so current is returned when it alone qualifies;
  // nullptr means none did.
  do {
    i = forward ? (i + 1) % count : (i + count - 1) % count;
    TWinControl* candidate = list[static_cast<size_t>(i)];
    if (candidate->CanFocus() && (!checkTabStop || candidate->FTabStop) && (!checkParent || candidate->FParent == this))
      return candidate;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  // Without the TabStop check, only direct children qualify.
  if (TWinControl* next = FindNextControl(current, forward, checkTabStop, !checkTabStop)) next->SetFocus();
}

bool TWinControl::CanFocus() const {
  TForm* form = GetParentForm(this);
  if (!form || !form->GetEnabled()) return false;
  // Stops below the form, so the form's own visibility is not checked.
  for (const TControl* c = this; c && c != form; c = c->GetParent())
    if (!c->GetVisible() || !c->GetEnabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  TForm* form = GetParentForm(this);
  // Also throws when there is no parent form.
  if (!form || !CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  form->FocusControl(this);
}

bool TWinControl::Focused() const {
  TForm* form = GetParentForm(this);
  return form && form->Focus().FocusedControl() == this;
}

THandle TWinControl::Handle() {
  if (FHandle != 0) return FHandle;
  // When the parent has no handle yet, making it also makes this one through CreateHandle's child
  // loop. The next line covers parentless controls and parents that already had one.
  if (FParent) FParent->HandleNeeded();  // which makes this control's too
  if (FHandle == 0) CreateHandle();
  return FHandle;
}

void TWinControl::CreateHandle() {
  FHandle = CurrentBackend().CreateHandle(*this);
  // Registered before InitializeHandle, so FindControl resolves it during initialisation and while
  // the children are made.
  HandleMap()[FHandle] = this;
  InitializeHandle();
  // Children are made after the parent holds its state; those that already have a handle are
  // skipped.
  for (TControl* child : FControls)
    if (auto* win = dynamic_cast<TWinControl*>(child); win && !win->HandleAllocated()) win->CreateHandle();
}

void TWinControl::InitializeHandle() {
  Backend& backend = CurrentBackend();
  backend.SetBounds(*this, BoundsRect());
  backend.SetText(*this, GetText());
  backend.SetFont(*this, *GetFont());
  backend.SetColor(*this, GetColor());
  backend.SetEnabled(*this, GetEnabled());
  backend.SetVisible(*this, GetVisible());
}

void TWinControl::FinalizeHandle() {
  // Only a differing text is taken, so an unchanged window causes no store.
  if (std::string text; CurrentBackend().GetText(*this, text) && text != GetText()) TakeNativeText(std::move(text));
}

void TWinControl::DestroyHandle() {
  if (FHandle == 0) return;
  // Children go first, each reading back while its parent's window still exists. There is no
  // read-back during destruction.
  for (TControl* child : FControls)
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->DestroyHandle();
  if (!InState(csDestroying)) FinalizeHandle();
  CurrentBackend().DestroyHandle(*this);
  HandleMap().erase(FHandle);
  FHandle = 0;
}

void TWinControl::EnableAlign() {
  // Calls nest: after two DisableAlign calls, only the second EnableAlign realigns. An EnableAlign
  // at level 0 is ignored.
  if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
  // FAligning blocks re-entry from resizes made during the layout; ScopeEnd clears it even if an
  // exception is thrown.
  if (FAlignLevel > 0 || FAligning || InState(csLoading) || InState(csDestroying)) return;
  FAligning = true;
  ScopeEnd aligned([this] { FAligning = false; });
  TRect rect = GetClientRect();
  // Children are placed in client coordinates from (0,0).
  rect = Rect(0, 0, rect.Width(), rect.Height());
  AlignControls(rect);
}

void TWinControl::AlignControls(TRect& rect) {
  // Each pass takes strips off the remaining rect. For a 200x100 client with an alTop of height 20
  // and an alLeft of width 50, they get (0,0,200,20) and (0,20,50,80), and an alClient gets
  // (50,20,150,80). alNone and alCustom children are left alone.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> aligned;
    for (TControl* child : FControls)
      if (child->GetAlign() == align && child->GetVisible()) aligned.push_back(child);
    // Sorting by the current position keeps the existing stacking, for example the alBottom child
    // with the lowest bottom edge goes to the very bottom. Equal keys, and every alClient child,
    // stay in z-order.
    std::stable_sort(aligned.begin(), aligned.end(), [align](const TControl* a, const TControl* b) {
      switch (align) {
        case alTop:
          return a->GetTop() < b->GetTop();
        case alBottom:
          return a->GetTop() + a->GetHeight() > b->GetTop() + b->GetHeight();
        case alLeft:
          return a->GetLeft() < b->GetLeft();
        case alRight:
          return a->GetLeft() + a->GetWidth() > b->GetLeft() + b->GetWidth();
        default:
          return false;
      }
    });
    // Each alClient child fills the same remaining rect.
    for (TControl* child : aligned) {
      int w = child->GetWidth(), h = child->GetHeight();
      switch (align) {
        case alTop:
          child->SetBounds(rect.Left, rect.Top, rect.Width(), h);
          rect.Top += h;
          break;
        case alBottom:
          child->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
          rect.Bottom -= h;
          break;
        case alLeft:
          child->SetBounds(rect.Left, rect.Top, w, rect.Height());
          rect.Left += w;
          break;
        case alRight:
          child->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
          rect.Right -= w;
          break;
        default:
          child->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
          break;
      }
    }
  }
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // Compared before the base call changes the size. A move alone does not realign.
  bool resized = width != GetWidth() || height != GetHeight();
  TControl::SetBounds(left, top, width, height);
  if (resized) Realign();
}

void TWinControl::Broadcast(TMessage& message) {
  // Iterates a snapshot of weak references, so children freed by a handler are skipped and
  // additions do not disturb the loop. It stops at the first nonzero Result.
  const std::vector<TWeakRef<TControl>> children(FControls.begin(), FControls.end());
  for (const TWeakRef<TControl>& child : children) {
    if (!child) continue;
    child->WndProc(message);
    if (message.Result != 0) return;
  }
}

void TWinControl::NotifyChildren(uint32_t msg) {
  TMessage message{msg, 0, 0, 0};
  Broadcast(message);
}

void TWinControl::Loaded() {
  // Realign runs here because it is skipped while loading.
  TControl::Loaded();
  FixupTabList();
  Realign();
}

void TWinControl::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      HandleKeyDown(message);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      HandleKeyUp(message);
      return;
    case WM_CHAR:
      HandleChar(message);
      return;
    case CM_ENTER:
      DoEnter();
      return;
    case CM_EXIT:
      DoExit();
      return;
    case CM_DIALOGKEY:
      // This control's DialogKey answers first, then the children until one sets Result.
      // CM_DIALOGCHAR goes straight to the children.
      if (DialogKey(static_cast<uint16_t>(message.WParam), static_cast<TShiftState>(message.LParam))) {
        message.Result = 1;
        return;
      }
      Broadcast(message);
      return;
    case CM_DIALOGCHAR:
      Broadcast(message);
      return;
    default:
      TControl::DefaultHandler(message);
  }
}

bool TWinControl::DialogKey(uint16_t, TShiftState) { return false; }

void TWinControl::HandleKeyDown(TMessage& message) {
  // A handler may free this control, so each step after a handler checks self.
  const TWeakRef<TWinControl> self(this);
  auto key = static_cast<uint16_t>(message.WParam);
  auto shift = static_cast<TShiftState>(message.LParam);
  TForm* form = GetParentForm(this);
  uint32_t mask = DialogMask(key);
  // Runs only for a dialog key the control does not want, for example Tab with DialogCode 0. If
  // the form takes it, no key events run.
  if (mask != 0 && (DialogCode() & mask) == 0 && form && form->Perform(CM_DIALOGKEY, key, KeyLParam(shift)) != 0) {
    message.Result = KeyTakenByDialog;
    return;
  }
  if (!self) return;
  // With KeyPreview, the form sees the key first. Zeroing it consumes the key.
  if (form && form != this && form->GetKeyPreview()) {
    static_cast<TWinControl*>(form)->KeyDown(key, shift);
    if (key == 0 || !self) {
      message.Result = 1;
      return;
    }
  }
  KeyDown(key, shift);
  // A handler may replace the key; the caller sees the replacement.
  message.WParam = key;
  message.Result = key == 0 ? 1 : 0;
  // Alt with a letter or digit that no handler zeroed is offered as an accelerator; Alt with Ctrl
  // is not.
  if (key != 0 && self && InShift(shift, ssAlt) && !InShift(shift, ssCtrl) && DialogChar(AccelCharOfKey(key)))
    message.Result = KeyTakenByDialog;
}

void TWinControl::HandleKeyUp(TMessage& message) {
  const TWeakRef<TWinControl> self(this);
  auto key = static_cast<uint16_t>(message.WParam);
  auto shift = static_cast<TShiftState>(message.LParam);
  TForm* form = GetParentForm(this);
  if (form && form != this && form->GetKeyPreview()) {
    static_cast<TWinControl*>(form)->KeyUp(key, shift);
    // Key-up sets no Result.
    if (key == 0 || !self) return;
  }
  KeyUp(key, shift);
  message.WParam = key;
}

void TWinControl::HandleChar(TMessage& message) {
  const TWeakRef<TWinControl> self(this);
  auto key = static_cast<char32_t>(message.WParam);
  TForm* form = GetParentForm(this);
  if (form && form != this && form->GetKeyPreview()) {
    static_cast<TWinControl*>(form)->KeyPress(key);
    if (key == 0 || !self) {
      message.Result = 1;
      return;
    }
  }
  KeyPress(key);
  message.WParam = key;
  message.Result = key == 0 ? 1 : 0;
  // A character left nonzero is an accelerator unless the control wants characters.
  if (key != 0 && self && (DialogCode() & DLGC_WANTCHARS) == 0 && DialogChar(key)) message.Result = 1;
}

// Offers an accelerator character to the controls of the form (a caption's "&" letter).
bool TWinControl::DialogChar(char32_t key) {
  TForm* form = GetParentForm(this);
  // Also false for the 0 that AccelCharOfKey gives for other keys.
  return key != 0 && form && form->Perform(CM_DIALOGCHAR, key) != 0;
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) { OnKeyDown(this, key, shift); }

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) { OnKeyUp(this, key, shift); }

void TWinControl::KeyPress(char32_t& key) { OnKeyPress(this, key); }

void TWinControl::DoEnter() { OnEnter(this); }

void TWinControl::DoExit() { OnExit(this); }
