#pragma once
// A multi-line edit: its text is its lines joined by line breaks; Enter types a line break when
// WantReturns is set. CaretPos gives the caret's line and column.

#include "ControlTypes.h"
#include "TCustomEdit.h"
#include "TStringList.h"

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomEdit {
 public:
  explicit TMemo(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TStrings* GetLines() const { return FLines.get(); }
  void SetLines(TStrings* lines);
  bool GetWantReturns() const { return FWantReturns; }
  void SetWantReturns(bool value) { FWantReturns = value; }
  bool GetWantTabs() const { return FWantTabs; }
  void SetWantTabs(bool value) { FWantTabs = value; }
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value) { FWordWrap = value; }
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value) { FScrollBars = value; }
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment value) { FAlignment = value; }

  // X: the caret's column in its line, Y: its line, both from 0.
  TPoint GetCaretPos() const;
  void SetCaretPos(TPoint pos);

 protected:
  void TextChanged() override;
  void TakeNativeText(std::string text) override;
  void KeyPress(char32_t& key) override;
  uint32_t DialogCode() const override;

 private:
  void LinesChanged(TObject* sender);

  TObjectPtr<TStringList> FLines;
  bool FSyncing = false;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
  TAlignment FAlignment = taLeftJustify;
};

const EnumInfo& ScrollStyleEnum();
