#pragma once
// A list of items of one class, owned by the collection; used by properties that hold a variable
// number of sub-objects (columns, panels). The collection creates its items itself.

#include <functional>
#include <memory>
#include <vector>

#include "Events.h"
#include "TPersistent.h"

class TCollection;

class TCollectionItem : public TPersistent {
 public:
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TCollection* Collection() const { return FCollection; }
  int Index() const;
  void SetIndex(int index);

 protected:
  // Tells the collection that this item changed.
  void Changed();

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
};

class TCollection : public TPersistent {
 public:
  using ItemFactory = std::function<TCollectionItem*(TCollection*)>;

  TCollection(const ClassInfo& itemClass, ItemFactory factory);
  ~TCollection() override;

  // A collection of items of class T (constructible from TCollection*).
  template <class T>
  static ItemFactory FactoryOf() {
    return [](TCollection* collection) -> TCollectionItem* { return new T(collection); };
  }

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  const ClassInfo& ItemClass() const { return FItemClass; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  void BeginUpdate();
  void EndUpdate();

  // Copies the items' published properties from another collection of the same item class.
  void Assign(const TPersistent& source) override;

  // The collection or an item changed (item nullptr: the whole collection).
  TEvent<TCollection*, TCollectionItem*> OnUpdate;

 protected:
  virtual void Update(TCollectionItem* item);

 private:
  friend class TCollectionItem;
  void Changed(TCollectionItem* item);

  const ClassInfo& FItemClass;
  ItemFactory FFactory;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  bool FClearing = false;
};
