#pragma once
// The part of a backend for controls with a native list of items: list boxes and combo boxes (the
// lines of Items) and list views (their items, with sub-items, selection and check marks). Items
// count from 0 as the control counts them. (Controls that paint themselves, such as page controls
// and grids, need none of this: their native window only shows what they paint.) See Backend.h
// for when the calls come.

class TWinControl;

class ListBackend {
 public:
  virtual ~ListBackend() = default;

  // The items changed (added, removed, moved, renamed): the backend reads them from the control
  // again, with their selection and check marks.
  virtual void ItemsChanged(TWinControl&) {}
  // The current item of a list box or combo box (ItemIndex), -1 for none.
  virtual void SetItemIndex(TWinControl&, int /*index*/) {}
  virtual bool GetItemIndex(TWinControl&, int& /*index*/) { return false; }
  // Whether an item is selected (list boxes with MultiSelect, list views).
  virtual void SetSelected(TWinControl&, int /*index*/, bool /*selected*/) {}
  virtual bool GetSelected(TWinControl&, int /*index*/, bool& /*selected*/) { return false; }
  // The check mark of an item (list views with Checkboxes).
  virtual void SetChecked(TWinControl&, int /*index*/, bool /*checked*/) {}
  virtual bool GetChecked(TWinControl&, int /*index*/, bool& /*checked*/) { return false; }
  // The scroll position: the first item shown (TopIndex of a list box).
  virtual void SetTopIndex(TWinControl&, int /*index*/) {}
  virtual bool GetTopIndex(TWinControl&, int& /*index*/) { return false; }
};
