#pragma once
// A row (or icon) of a list view: caption, sub-items (the texts of the further report columns),
// image, selection and focus. Changing the selection tells the list view, which keeps a
// single-select list to one selected item and fires its selection events.

#include <string>

#include "TPersistent.h"
#include "TStringList.h"

class TListItems;
class TListView;

class TListItem : public TPersistent {
 public:
  explicit TListItem(TListItems* owner);
  ~TListItem() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TListItems* Owner() const { return FOwner; }
  TListView* ListView() const;
  int Index() const;

  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  TStrings* SubItems() const { return FSubItems.get(); }
  void SetSubItems(TStrings* subItems);
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index);
  int GetStateIndex() const { return FStateIndex; }
  void SetStateIndex(int index) { FStateIndex = index; }
  bool GetSelected() const { return FSelected; }
  void SetSelected(bool selected);
  bool GetFocused() const { return FFocused; }
  void SetFocused(bool focused);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool checked);
  void* Data = nullptr;

  // Removes the item from its list and frees it.
  void Delete();
  // Starts editing the caption in place (see TListView::EditCaption).
  bool EditCaption();
  void Assign(const TPersistent& source) override;

 private:
  friend class TListView;
  friend class TListItems;

  TListItems* FOwner;
  std::string FCaption;
  TObjectPtr<TStringList> FSubItems;
  int FImageIndex = -1;
  int FStateIndex = -1;
  bool FSelected = false;
  bool FFocused = false;
  bool FChecked = false;
};
