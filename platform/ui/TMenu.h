#pragma once
// A menu: a root entry whose sub-entries are the menu's entries, an image list and the owner-draw
// switch (the entries are then drawn by their OnDrawItem).

#include "TComponent.h"
#include "TMenuItem.h"

class TImageList;

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TMenuItem* GetItems() const { return FItems; }
  bool GetOwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool ownerDraw) { FOwnerDraw = ownerDraw; }
  TImageList* GetImages() const { return FImages; }
  void SetImages(TImageList* images);
  // The entry with that caption path ("File|Open"), captions compared without "&" and letter case.
  TMenuItem* FindItem(std::string_view captionPath) const;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TMenuItem* FItems;
  bool FOwnerDraw = false;
  TImageList* FImages = nullptr;
};
