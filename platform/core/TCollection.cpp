/*
 * Keeps an ordered list of items that the collection creates through its factory and owns. An
 * item's destructor takes itself out of the list, so Delete and Clear only need to free items.
 * Every change passes through Changed, which BeginUpdate and EndUpdate hold back and then release
 * as one OnUpdate call for the whole collection.
 */
#include "TCollection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ClassBuilder.h"
#include "ScopeEnd.h"
#include "TypInfo.h"

namespace {
// Builds the class information during static initialisation rather than at first use.
[[maybe_unused]] const ClassInfo& Registered = TCollection::StaticClass();
}

TCollectionItem::TCollectionItem(TCollection* collection) : FCollection(collection) {}

TCollectionItem::~TCollectionItem() {
  // Clear has already emptied FItems and reports the change once itself, so items it frees skip
  // both the removal and the notification.
  if (!FCollection || FCollection->FClearing) return;
  auto& items = FCollection->FItems;
  items.erase(std::remove(items.begin(), items.end(), this), items.end());
  FCollection->Changed(nullptr);
}

const ClassInfo& TCollectionItem::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TCollectionItem>("TCollectionItem", TPersistent::StaticClass()).Build();
  return info;
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& items = FCollection->FItems;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
  int current = Index();
  if (current < 0 || index == current) return;
  auto& items = FCollection->FItems;
  // The target is clamped to the last position. With five items, moving item 1 to 9 clamps to 4,
  // which is the end of the four items left after the erase.
  index = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
  items.erase(items.begin() + current);
  items.insert(items.begin() + index, this);
  FCollection->Changed(nullptr);
}

void TCollectionItem::Changed() {
  if (FCollection) FCollection->Changed(this);
}

TCollection::TCollection(const ClassInfo& itemClass, ItemFactory factory)
    : FItemClass(itemClass), FFactory(std::move(factory)) {}

TCollection::~TCollection() {
  OnUpdate = nullptr;
  Clear();
}

const ClassInfo& TCollection::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TCollection>("TCollection", TPersistent::StaticClass()).Build();
  return info;
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("Collection index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int index) {
  TCollectionItem* item = FFactory(this);
  // Out-of-range positions are clamped: -2 inserts at the front, and anything past Count appends.
  FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), item);
  Changed(nullptr);
  return item;
}

void TCollection::Delete(int index) { Items(index)->Free(); }

void TCollection::Clear() {
  if (FItems.empty()) return;
  FClearing = true;
  auto items = std::move(FItems);
  FItems.clear();
  for (TCollectionItem* item : items) item->Free();
  FClearing = false;
  Changed(nullptr);
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  // An unmatched EndUpdate is ignored. The last of nested pairs sends one whole-collection change
  // for everything done in between.
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed(nullptr);
}

void TCollection::Changed(TCollectionItem* item) {
  if (FUpdateCount == 0) Update(item);
}

void TCollection::Update(TCollectionItem* item) { OnUpdate(this, item); }

void TCollection::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TCollection*>(&source);
  if (!other || &other->ItemClass() != &ItemClass()) {
    TPersistent::Assign(source);
    return;
  }
  // Self-assignment returns before Clear, which would otherwise free the very items being copied.
  if (other == this) return;
  BeginUpdate();
  // EndUpdate runs even if copying a property throws, so the update count stays balanced.
  ScopeEnd update([this] { EndUpdate(); });
  Clear();
  for (TCollectionItem* sourceItem : other->FItems) CopyPublishedProperties(*sourceItem, *Add());
}
