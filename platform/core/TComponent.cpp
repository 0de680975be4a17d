/*
 * Maintains the ownership tree of components and the two-sided links they use to learn of each
 * other's removal. An owner lists its components and tells itself and its other components of each
 * insertion and removal. The destructor marks the whole tree as destroying, tells linked
 * components, frees owned ones last-first and detaches from its owner.
 */
#include "TComponent.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TComponent::StaticClass();
}

namespace {

void Erase(std::vector<TComponent*>& list, TComponent* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// Accepts ASCII identifiers: a letter or underscore, then letters, digits or underscores. "_a1"
// passes, while "1a" and the empty string fail.
bool IsValidIdent(std::string_view name) {
  if (name.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // The list is copied and cleared first because each Notification below may call
  // RemoveFreeNotification, which edits these lists.
  auto notifies = FFreeNotifies;
  FFreeNotifies.clear();
  for (TComponent* other : notifies) {
    Erase(other->FFreeNotifies, this);
    other->Notification(this, opRemove);
  }
  while (!FComponents.empty()) FComponents.back()->FreeQuietly();
  if (FOwner) FOwner->RemoveComponent(this);
}

const ClassInfo& TComponent::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TComponent>("TComponent", TPersistent::StaticClass())
                                     .Property("Name", &TComponent::GetName, &TComponent::SetName)
                                     .Property("Tag", &TComponent::GetTag, &TComponent::SetTag, 0)
                                     .Build();
  return info;
}

void TComponent::SetName(const std::string& name) {
  if (name == FName) return;
  if (!name.empty() && !IsValidIdent(name)) throw EComponentError("'" + name + "' is not a valid component name");
  // Uniqueness ignores letter case through FindComponent, so Button1 clashes with a sibling named
  // BUTTON1. Empty names are never checked.
  if (!name.empty() && FOwner) {
    TComponent* other = FOwner->FindComponent(name);
    if (other && other != this) throw EComponentError("A component named " + name + " already exists");
  }
  // The owner's field under the old name is cleared before the rename, since it could no longer be
  // found by name once FName changes.
  if (FOwner) FOwner->ClearField(this);
  FName = name;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EComponentError("Component index out of bounds (" + std::to_string(index) + ")");
  return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Empty names never match, so unnamed components can neither be found nor clash.
  if (name.empty()) return nullptr;
  for (TComponent* component : FComponents)
    if (SameText(component->FName, name)) return component;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  // A component moves from its previous owner rather than belonging to two at once.
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  if (!component->FName.empty() && FindComponent(component->FName))
    throw EComponentError("A component named " + component->FName + " already exists");
  FComponents.push_back(component);
  component->FOwner = this;
  NotifyOwned(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component->FOwner != this) return;
  // The notification and the field lookup run while the component is still listed, named and
  // owned.
  NotifyOwned(component, opRemove);
  ClearField(component);
  Erase(FComponents, component);
  component->FOwner = nullptr;
}

// The published field of the component's name refers to it only under that name: it is cleared
// when the component is renamed or removed, so that it never outlives the component.
void TComponent::ClearField(TComponent* component) {
  const FieldInfo* field = ClassType().FindField(component->FName);
  if (field && field->Get(*this) == component) field->Set(*this, nullptr);
}

void TComponent::NotifyOwned(TComponent* component, TOperation operation) {
  Notification(component, operation);
  // Iterates a copy because a Notification handler may insert or remove components of this owner.
  auto others = FComponents;
  for (TComponent* other : others)
    if (other != component) other->Notification(component, operation);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    last->Free();
  }
}

void TComponent::SetState(TComponentStateFlag flag, bool on) {
  if (on)
    FComponentState |= 1u << flag;
  else
    FComponentState &= ~(1u << flag);
}

void TComponent::SetDesigning(bool designing) {
  SetState(csDesigning, designing);
  for (TComponent* component : FComponents) component->SetDesigning(designing);
}

void TComponent::BeginLoading() {
  SetState(csLoading, true);
  SetState(csReading, true);
}

void TComponent::Loaded() {
  SetState(csLoading, false);
  SetState(csReading, false);
}

void TComponent::Destroying() {
  // The guard stops the recursion when Destroying runs again, first from BeforeDestruction under
  // Free and then from the destructor.
  if (InState(csDestroying)) return;
  SetState(csDestroying, true);
  for (TComponent* component : FComponents) component->Destroying();
}

void TComponent::BeforeDestruction() { Destroying(); }

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) != FFreeNotifies.end()) return;
  FFreeNotifies.push_back(component);
  // Both sides record the link, so the destructor of either one tells the other.
  component->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  Erase(FFreeNotifies, component);
  Erase(component->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // The departing component is unlinked so that no free-notification list keeps a pointer to it.
  if (operation == opRemove) RemoveFreeNotification(component);
}
