#include "FocusManager.h"

#include "Backend.h"
#include "TForm.h"

TWinControl* FocusManager::Position() const { return FFocused ? FFocused : &FForm; }

namespace {

// The target of a move can go away or be moved elsewhere by any handler the move runs.
bool Within(const TWeakRef<TWinControl>& target, const TWinControl* container) {
  return target && target->IsChildOf(container);
}

}  // namespace

bool FocusManager::SetFocusedControl(TWinControl* control, TFocusReason reason) {
  const TWeakRef<TWinControl> target(control ? control : &FForm);
  unsigned generation = ++FGeneration;  // also ends a move in progress that calls this again
  if (target.Get() == Position()) return true;
  if (!Within(target, &FForm)) return false;
  TWinControl* old = FocusedControl();
  // Whether the control asked for has the focus (a control that went away never has it).
  auto arrived = [&] { return control ? target && FocusedControl() == target.Get() : FocusedControl() == nullptr; };

  // Leave the old control and its parents up to the first one that contains the target.
  while (!target->IsChildOf(Position())) {
    TWinControl* leaving = Position();
    if (!leaving->InState(csDestroying)) leaving->Perform(CM_EXIT);
    if (generation != FGeneration) return arrived();
    FFocused = leaving->GetParent() && leaving->GetParent() != &FForm ? leaving->GetParent() : nullptr;
    if (!Within(target, &FForm)) return false;
  }
  if (control && control->HandleAllocated()) CurrentBackend().SetFocus(*control);
  // Enter the target's parents below that one, outermost first, then the target.
  while (Position() != target.Get()) {
    TWinControl* entering = target.Get();
    while (entering->GetParent() != Position()) entering = entering->GetParent();
    FFocused = entering;
    entering->Perform(CM_ENTER);
    if (generation != FGeneration) return arrived();
    if (!Within(target, Position())) return false;
  }
  FForm.Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
  auto listeners = FListeners;
  for (auto& [id, listener] : listeners) listener(old, control, reason);
  return arrived();
}

void FocusManager::ControlRemoved(const TControl* control) {
  if (!FFocused || !FFocused->IsChildOf(control)) return;
  TWinControl* parent = control->GetParent();
  FFocused = parent && parent != &FForm && !parent->IsChildOf(control) ? parent : nullptr;
  ++FGeneration;
}

int FocusManager::AddListener(Listener listener) {
  FListeners.emplace_back(FNextListener, std::move(listener));
  return FNextListener++;
}

void FocusManager::RemoveListener(int id) {
  std::erase_if(FListeners, [id](const auto& entry) { return entry.first == id; });
}
