/*
 * Collection of list columns that creates TListColumn items through its factory. On any item
 * update it first runs the base collection's handling and then repaints the owning list view.
 */
#include "TListColumns.h"

#include "ClassBuilder.h"
#include "TListView.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TListColumns::StaticClass();
}  // namespace

TListColumns::TListColumns(TListView* owner)
    : TCollection(TListColumn::StaticClass(), TCollection::FactoryOf<TListColumn>()), FOwner(owner) {}

const ClassInfo& TListColumns::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TListColumns>("TListColumns", TCollection::StaticClass()).Build();
  return info;
}

void TListColumns::Update(TCollectionItem* item) {
  TCollection::Update(item);
  // With a null owner, only the base update runs.
  if (FOwner) FOwner->Invalidate();
}
