#pragma once
// An entry of a menu, holding its own sub-entries. Click() fires OnClick of an enabled entry.
// Checking a radio item unchecks the other radio items of its group (same parent entry, same
// GroupIndex). Entries nested in a menu's description become sub-entries of the enclosing entry.

#include <string>
#include <vector>

#include "ControlTypes.h"
#include "TComponent.h"

class TMenu;

using TShortCut = uint16_t;  // key code with modifier bits 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& caption) { FCaption = caption; }
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool checked);
  bool GetRadioItem() const { return FRadioItem; }
  void SetRadioItem(bool radio);
  int GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int index) { FGroupIndex = index; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool enabled) { FEnabled = enabled; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool visible) { FVisible = visible; }
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool value) { FDefault = value; }
  bool GetAutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value) { FAutoCheck = value; }
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index) { FImageIndex = index; }
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& hint) { FHint = hint; }
  int GetShortCut() const { return FShortCut; }
  void SetShortCut(int shortCut) { FShortCut = static_cast<TShortCut>(shortCut); }

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const;
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  void Delete(int index);
  void Clear();
  int IndexOf(const TMenuItem* item) const;
  TMenuItem* Find(std::string_view caption) const;
  TMenuItem* GetParent() const { return FParent; }
  int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
  // The menu the entry belongs to, through its parents; nullptr when none.
  TMenu* GetMenu() const;

  // The user chooses the entry: with AutoCheck the check mark flips (a radio item is checked);
  // then OnClick, when the entry is enabled.
  virtual void Click();

  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  TNotifyEvent OnClick;
  // Owner drawing (the menu's OwnerDraw): the entry in `rect`, selected or not.
  TEvent<TObject*, const TRect&, bool> OnDrawItem;
  TEvent<TObject*, int&, int&> OnMeasureItem;

 private:
  friend class TMenu;
  void TurnSiblingsOff();

  std::string FCaption;
  bool FChecked = false;
  bool FRadioItem = false;
  int FGroupIndex = 0;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  bool FAutoCheck = false;
  int FImageIndex = -1;
  std::string FHint;
  TShortCut FShortCut = 0;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on a menu's root entry
};
