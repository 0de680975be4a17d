/*
 * Implements one row of a list view. Its setters go through the owning TListView when one can be
 * reached through the item list, and act on the fields directly otherwise. The view can veto
 * caption changes through CanChange and is told of them through ItemChanged. Selection is handed
 * to the view, which applies the single-select rule and fires the events. Focus is kept exclusive
 * among the items of the same list.
 */
#include "TListItem.h"

#include "ClassBuilder.h"
#include "TListItems.h"
#include "TListView.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TListItem::StaticClass();
}  // namespace

TListItem::TListItem(TListItems* owner) : FOwner(owner), FSubItems(new TStringList) {}

TListItem::~TListItem() = default;

const ClassInfo& TListItem::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TListItem>("TListItem", TPersistent::StaticClass())
                                     .Property("Caption", &TListItem::GetCaption, &TListItem::SetCaption, "")
                                     .Property("ImageIndex", &TListItem::GetImageIndex, &TListItem::SetImageIndex, -1)
                                     .Object("SubItems", &TListItem::SubItems, &TListItem::SetSubItems)
                                     .Build();
  return info;
}

// Null when the item has no list, and also once the view's destructor has cleared the list's
// owner.
TListView* TListItem::ListView() const { return FOwner ? FOwner->Owner() : nullptr; }

// Linear search through the list; -1 for an item that is not in it.
int TListItem::Index() const { return FOwner ? FOwner->IndexOf(this) : -1; }

void TListItem::SetCaption(const std::string& caption) {
  if (caption == FCaption) return;
  TListView* view = ListView();
  // A veto leaves the caption unchanged and no ItemChanged follows.
  if (view && !view->CanChange(this, ctText)) return;
  FCaption = caption;
  if (view) view->ItemChanged(this, ctText);
}

// A null argument is ignored. Otherwise the strings are copied into the item's own list, and the
// pointer is not kept.
void TListItem::SetSubItems(TStrings* subItems) {
  if (subItems) FSubItems->Assign(*subItems);
}

void TListItem::SetImageIndex(int index) {
  if (index == FImageIndex) return;
  FImageIndex = index;
  if (TListView* view = ListView()) view->ItemChanged(this, ctImage);
}

void TListItem::SetSelected(bool selected) {
  if (selected == FSelected) return;
  // With a view, the view stores FSelected itself, and a change refused by OnChanging leaves the
  // flag as it was.
  if (TListView* view = ListView()) {
    view->ChangeItemSelection(this, selected);
  } else {
    FSelected = selected;
  }
}

void TListItem::SetChecked(bool checked) {
  if (checked == FChecked) return;
  FChecked = checked;
  if (TListView* view = ListView()) view->ItemChecked(this);
}

void TListItem::SetFocused(bool focused) {
  // Clearing focus, or focusing an item without a list, touches only this item. Focusing an item
  // in a list clears the flag on every other item of that list.
  if (!focused || !FOwner) {
    FFocused = focused;
    return;
  }
  for (TListItem* item : FOwner->FItems) item->FFocused = item == this;
}

void TListItem::Delete() {
  const int index = Index();
  // FOwner->Delete frees this object, so nothing may touch the item's members after this call.
  if (index >= 0) FOwner->Delete(index);  // not while its own deletion is under way
}

bool TListItem::EditCaption() {
  TListView* view = ListView();
  return view && view->EditCaption(this);
}

void TListItem::Assign(const TPersistent& source) {
  // Non-TListItem sources go to the base class. Caption and image index go through their setters,
  // so the view may veto the caption and gets change notifications. Sub-items, state index, check
  // mark and Data are copied without notifications, and selection and focus are not copied.
  const auto* other = dynamic_cast<const TListItem*>(&source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  SetCaption(other->FCaption);
  FSubItems->Assign(*other->FSubItems);
  SetImageIndex(other->FImageIndex);
  FStateIndex = other->FStateIndex;
  FChecked = other->FChecked;
  Data = other->Data;
}
