/*
 * Typed front for a TCollection of TListColumn items. It keeps a pointer back to the list view,
 * which it repaints when a column changes.
 */
#pragma once
// The columns of a list view.

#include "TCollection.h"
#include "TListColumn.h"

class TListView;

class TListColumns : public TCollection {
 public:
  explicit TListColumns(TListView* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TListView* Owner() const { return FOwner; }
  // The static_cast relies on the constructor making the collection build only TListColumn items.
  TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TListView* FOwner;
};
