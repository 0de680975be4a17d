#include "FocusManager.h"

#include <vector>

#include "Backend.h"
#include "TForm.h"

namespace {

// Parents from the outermost down to the control itself.
std::vector<TWinControl*> Chain(TWinControl* control, const TForm& form) {
  std::vector<TWinControl*> chain;
  for (TWinControl* c = control; c && c != &form; c = c->GetParent()) chain.insert(chain.begin(), c);
  return chain;
}

}  // namespace

bool FocusManager::SetFocusedControl(TWinControl* control, TFocusReason reason) {
  if (control == FFocused) return true;
  TWinControl* old = FFocused;
  unsigned generation = ++FGeneration;
  FFocused = control;
  std::vector<TWinControl*> oldChain = Chain(old, FForm);
  std::vector<TWinControl*> newChain = Chain(control, FForm);
  size_t common = 0;
  while (common < oldChain.size() && common < newChain.size() && oldChain[common] == newChain[common]) ++common;

  for (size_t i = oldChain.size(); i-- > common;) {
    TWinControl* leaving = oldChain[i];
    if (!TControl::Alive(leaving) || leaving->InState(csDestroying)) continue;
    leaving->Perform(CM_EXIT);
    if (generation != FGeneration) return FFocused == control;
  }
  if (control) {
    if (!TControl::Alive(control)) return false;
    CurrentBackend().SetFocus(*control);
  }
  for (size_t i = common; i < newChain.size(); ++i) {
    if (!TControl::Alive(newChain[i])) return false;
    newChain[i]->Perform(CM_ENTER);
    if (generation != FGeneration) return FFocused == control;
  }
  FForm.Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
  auto listeners = FListeners;
  for (auto& [id, listener] : listeners) listener(old, control, reason);
  return FFocused == control;
}

void FocusManager::ControlRemoved(const TControl* control) {
  if (FFocused && FFocused->IsChildOf(control)) {
    FFocused = nullptr;
    ++FGeneration;
  }
}

int FocusManager::AddListener(Listener listener) {
  FListeners.emplace_back(FNextListener, std::move(listener));
  return FNextListener++;
}

void FocusManager::RemoveListener(int id) {
  std::erase_if(FListeners, [id](const auto& entry) { return entry.first == id; });
}
