/*
 * Declares the item container. TListView and TListItem are friends and reach FItems and FOwner
 * directly; for example, the view's destructor nulls FOwner so that freeing the items sends no
 * notifications.
 */
#pragma once
// The items of a list view, in display order. BeginUpdate/EndUpdate hold back repainting and
// sorting until the outermost EndUpdate.

#include <vector>

#include "TPersistent.h"

class TListItem;
class TListView;

class TListItems : public TPersistent {
 public:
  explicit TListItems(TListView* owner) : FOwner(owner) {}
  ~TListItems() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TListView* Owner() const { return FOwner; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TListItem* Item(int index) const;
  // Bounds-checked like Item: an index out of range throws.
  TListItem* operator[](int index) const { return Item(index); }
  TListItem* Add();
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int IndexOf(const TListItem* item) const;

  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }

  void Assign(const TPersistent& source) override;

 private:
  friend class TListView;
  friend class TListItem;

  // May be null, and then no change reaches any view.
  TListView* FOwner;
  std::vector<TListItem*> FItems;
  // Nesting depth of BeginUpdate calls; Updating() is true while it is above zero.
  int FUpdateCount = 0;
};
