#pragma once
// A bar of tool buttons, laid out from the left in the order they were added: buttons ButtonWidth
// wide (wider to fit the caption when ShowCaptions), separators their own width; all
// ButtonHeight high.

#include <vector>

#include "TWinControl.h"

class TImageList;
class TToolButton;

class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int ButtonCount() const;
  TToolButton* Buttons(int index) const;
  // The buttons in order.
  std::vector<TToolButton*> ButtonList() const;
  int GetButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int width);
  int GetButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int height);
  bool GetShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool show);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool flat) { FFlat = flat; }
  bool GetList() const { return FList; }
  void SetList(bool list);
  bool GetWrapable() const { return FWrapable; }
  void SetWrapable(bool wrapable) { FWrapable = wrapable; }
  TImageList* GetImages() const { return FImages; }
  void SetImages(TImageList* images);

  // Places the buttons (also after a button was added, removed or changed).
  void ArrangeButtons();
  void Loaded() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  int FButtonWidth = 23;
  int FButtonHeight = 22;
  bool FShowCaptions = false;
  bool FFlat = false;
  bool FList = false;
  bool FWrapable = true;
  TImageList* FImages = nullptr;
};
