/*
 * Owns a menu's root entry, whose sub-entries are the menu's entries. It watches the image list
 * through free notifications, so FImages is cleared when that list goes away. FindItem walks down
 * from the root along a '|'-separated caption path.
 */
#include "TMenu.h"

#include "ClassBuilder.h"
#include "TImageList.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TMenu::StaticClass();
}  // namespace

TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(nullptr)) { FItems->FMenu = this; }

TMenu::~TMenu() {
  // The entries owned by the form are freed by the form; here they only leave the menu.
  for (int i = FItems->Count() - 1; i >= 0; --i) {
    TMenuItem* item = FItems->Items(i);
    FItems->Remove(item);
    if (!item->Owner()) item->Free();
  }
  FItems->Free();
}

const ClassInfo& TMenu::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TMenu>("TMenu", TComponent::StaticClass())
                                     .Object("Images", &TMenu::GetImages, &TMenu::SetImages)
                                     .Property("OwnerDraw", &TMenu::GetOwnerDraw, &TMenu::SetOwnerDraw, false)
                                     .Build();
  return info;
}

void TMenu::SetImages(TImageList* images) {
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = images;
  if (images) images->FreeNotification(this);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FImages) FImages = nullptr;
}

TMenuItem* TMenu::FindItem(std::string_view captionPath) const {
  TMenuItem* item = FItems;
  while (item && !captionPath.empty()) {
    const size_t bar = captionPath.find('|');
    item = item->Find(captionPath.substr(0, bar));
    captionPath = bar == std::string_view::npos ? std::string_view() : captionPath.substr(bar + 1);
  }
  // An empty path would leave the root itself selected, so it reports nullptr, just as a segment
  // with no match does.
  return item == FItems ? nullptr : item;
}
