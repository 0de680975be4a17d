#pragma once
// A caption on the form. With AutoSize it takes the size of its text (the backend measures it,
// "&" markers left out when ShowAccelChar is set). Its accelerator focuses FocusControl.

#include "ControlTypes.h"
#include "TGraphicControl.h"

class TWinControl;

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  TWinControl* GetFocusControl() const { return FFocusControl; }
  virtual void SetFocusControl(TWinControl* control);
  bool GetShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool show);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment) { FAlignment = alignment; }
  TTextLayout GetLayout() const { return FLayout; }
  void SetLayout(TTextLayout layout) { FLayout = layout; }
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool wordWrap);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool transparent) { FTransparent = transparent; }

  // The caption as displayed.
  std::string DisplayText() const;
  // Sizes the label to its text when AutoSize is on (not while loading).
  void AdjustBounds();
  void Loaded() override;

 protected:
  void TextChanged() override;
  void FontChanged() override;
  void Notification(TComponent* component, TOperation operation) override;
  void DefaultHandler(TMessage& message) override;

 private:
  bool FAutoSize = true;
  TWinControl* FFocusControl = nullptr;
  bool FShowAccelChar = true;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FTransparent = false;
};

const EnumInfo& TextLayoutEnum();
