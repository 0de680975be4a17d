/*
 * Keeps a tree of menu entries. Each entry holds an ordered list of sub-entries and a parent
 * pointer, and Insert and Remove update both sides together. Inserting an entry first takes it out
 * of its former parent. A checked radio entry unchecks the radio siblings that share its
 * GroupIndex. The root of a menu carries FMenu, which GetMenu reaches by walking up the parents.
 */
#include "TMenuItem.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "TMenu.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TMenuItem::StaticClass();
}  // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  if (FParent) FParent->Remove(this);
  // Sub-entries that belong to nobody else go with their entry.
  for (TMenuItem* item : std::vector<TMenuItem*>(FItems)) {
    item->FParent = nullptr;
    if (!item->Owner()) item->Free();
  }
}

const ClassInfo& TMenuItem::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TMenuItem>("TMenuItem", TComponent::StaticClass())
          .Property("AutoCheck", &TMenuItem::GetAutoCheck, &TMenuItem::SetAutoCheck, false)
          .Property("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption, "")
          .Property("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked, false)
          .Property("Default", &TMenuItem::GetDefault, &TMenuItem::SetDefault, false)
          .Property("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled, true)
          .Property("GroupIndex", &TMenuItem::GetGroupIndex, &TMenuItem::SetGroupIndex, 0)
          .Property("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint, "")
          .Property("ImageIndex", &TMenuItem::GetImageIndex, &TMenuItem::SetImageIndex, -1)
          .Property("RadioItem", &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem, false)
          .Property("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut, 0)
          .Property("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible, true)
          .Event("OnClick", &TMenuItem::OnClick)
          .Event("OnDrawItem", &TMenuItem::OnDrawItem)
          .Event("OnMeasureItem", &TMenuItem::OnMeasureItem)
          .Build();
  return info;
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EComponentError("Menu index out of bounds");
  return FItems[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item || item == this) throw EComponentError("Menu entry cannot be inserted here");
  if (item->FParent) item->FParent->Remove(item);
  // The index is clamped to 0..Count(), so Insert(-1, x) puts x first and Insert(99, x) appends
  // it.
  FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), item);
  item->FParent = this;
  // When a checked radio entry joins a parent, it unchecks the matching radio entries already
  // there.
  if (item->FChecked) item->TurnSiblingsOff();
}

void TMenuItem::Remove(TMenuItem* item) {
  const auto found = std::find(FItems.begin(), FItems.end(), item);
  if (found == FItems.end()) return;
  FItems.erase(found);
  item->FParent = nullptr;
}

void TMenuItem::Delete(int index) { Remove(Items(index)); }

void TMenuItem::Clear() {
  // Each child's destructor calls Remove on its parent, so the loop walks a copy of FItems.
  for (TMenuItem* item : std::vector<TMenuItem*>(FItems)) item->Free();
  FItems.clear();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto found = std::find(FItems.begin(), FItems.end(), item);
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

TMenuItem* TMenuItem::Find(std::string_view caption) const {
  for (TMenuItem* item : FItems) {
    // Both captions lose their accelerator marks before they are compared, so "&Open" matches
    // "open".
    if (SameText(StripAccel(item->FCaption), StripAccel(caption))) return item;
  }
  return nullptr;
}

TMenu* TMenuItem::GetMenu() const {
  const TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  return root->FMenu;
}

void TMenuItem::TurnSiblingsOff() {
  if (!FRadioItem || !FParent) return;
  for (TMenuItem* sibling : FParent->FItems) {
    // Only the flag is cleared; the siblings' SetChecked does not run, so no further turning off
    // follows.
    if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex) sibling->FChecked = false;
  }
}

void TMenuItem::SetChecked(bool checked) {
  FChecked = checked;
  if (checked) TurnSiblingsOff();
}

void TMenuItem::SetRadioItem(bool radio) {
  FRadioItem = radio;
  if (FChecked) TurnSiblingsOff();
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  // A radio entry always ends up checked, while a plain entry flips; SetChecked then clears the
  // radio siblings.
  if (FAutoCheck) SetChecked(FRadioItem || !FChecked);
  OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // An entry directly under a menu's root reports the menu as its parent, not the root entry.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  // A menu parent adds the entry to the menu's root; a parent of any other kind is ignored.
  if (auto* menu = dynamic_cast<TMenu*>(parent)) {
    menu->GetItems()->Add(this);
  } else if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
    item->Add(this);
  }
}
