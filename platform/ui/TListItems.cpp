/*
 * Owns a list view's items as raw pointers in a vector, creating them in Insert and freeing them
 * in Delete, Clear and the destructor. Each structural change tells the owning view, when there is
 * one, through ItemAdded or ItemDeleting. A nesting update count holds the view's ItemsUpdated
 * back until the outermost EndUpdate.
 */
#include "TListItems.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "TControl.h"
#include "TListItem.h"
#include "TListView.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TListItems::StaticClass();
}  // namespace

TListItems::~TListItems() {
  for (TListItem* item : FItems) item->Free();
}

const ClassInfo& TListItems::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TListItems>("TListItems", TPersistent::StaticClass()).Build();
  return info;
}

TListItem* TListItems::Item(int index) const {
  // Indexes from 0 to Count()-1 are valid. With 3 items, index 3 throws.
  if (index < 0 || index >= Count()) throw EInvalidOperation("List item index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<size_t>(index)];
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index) {
  auto* item = new TListItem(this);
  // Positions out of range are clamped: Insert(-5) puts the item first, and Insert(99) on 3 items
  // appends it at 3.
  FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), item);
  // ItemAdded may sort, so the returned item need not end up at the requested index.
  if (FOwner) FOwner->ItemAdded();
  return item;
}

void TListItems::Delete(int index) {
  TListItem* item = Item(index);
  // Out of the list before the deletion event, whose handler may change the list.
  FItems.erase(FItems.begin() + index);
  if (FOwner) FOwner->ItemDeleting(item);
  // The item is freed after the OnDeletion handler returns, so the handler must not keep the
  // pointer.
  item->Free();
}

void TListItems::Clear() {
  BeginUpdate();
  while (!FItems.empty()) Delete(Count() - 1);
  EndUpdate();
}

int TListItems::IndexOf(const TListItem* item) const {
  const auto found = std::find(FItems.begin(), FItems.end(), item);
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

void TListItems::BeginUpdate() { ++FUpdateCount; }

void TListItems::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the count never goes below zero.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FOwner) FOwner->ItemsUpdated();
}

void TListItems::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TListItems*>(&source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  BeginUpdate();
  Clear();
  // Because the adds run inside the update, the view defers sorting and sorts once at the
  // outermost EndUpdate.
  for (TListItem* item : other->FItems) Add()->Assign(*item);
  EndUpdate();
}
