#pragma once
// The base of text edits: a text with a caret and a selection, typed keys (characters, Backspace,
// Delete, caret keys), read-only and maximum-length rules, letter case, and OnChange after every
// change of the text. Positions count characters, not bytes.

#include <string>
#include <string_view>

#include "TWinControl.h"

enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
// Border of edits and similar controls: none or a single line.
enum TEditBorderStyle : uint8_t { ebsNone, ebsSingle };

class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(int maxLength) { FMaxLength = maxLength < 0 ? 0 : maxLength; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
  TEditCharCase GetCharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase charCase);
  char32_t GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char32_t passwordChar) { FPasswordChar = passwordChar; }
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool autoSelect) { FAutoSelect = autoSelect; }
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize) { FAutoSize = autoSize; }
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool hideSelection) { FHideSelection = hideSelection; }
  TEditBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TEditBorderStyle style) { FBorderStyle = style; }
  // The input method forced on the edit; empty = none.
  const std::string& GetImeName() const { return FImeName; }
  void SetImeName(const std::string& imeName) { FImeName = imeName; }
  bool GetModified() const { return FModified; }
  void SetModified(bool modified) { FModified = modified; }

  int GetSelStart() const { return FSelStart; }
  void SetSelStart(int selStart);
  int GetSelLength() const { return FSelLength; }
  void SetSelLength(int selLength);
  std::string GetSelText() const;
  // Replaces the selection by `text`, as if pasted (no read-only or length check).
  virtual void SetSelText(const std::string& text);
  void SelectAll();
  void Clear() { SetText(""); }
  // The number of characters of the control's text.
  int TextLength() const;

  TNotifyEvent OnChange;

 protected:
  // The text changed (by code or by typing): fires OnChange.
  virtual void Change();
  void TextChanged() override;
  void InitializeHandle() override;
  void FinalizeHandle() override;
  void KeyPress(char32_t& key) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DoEnter() override;
  // Arrows move the caret; characters are typed.
  uint32_t DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  // Typing: a character replaces the selection, Backspace and Delete remove characters. Answers
  // whether the key was taken. Masked edits type through their mask instead.
  virtual bool TypeChar(char32_t key);
  virtual bool DeleteChars(bool forward);
  // Applies the letter case rule to typed or assigned text.
  std::string ApplyCharCase(std::string_view text) const;

 private:
  // Sets the selection (already within the text) and passes it on to the native window.
  void Select(int start, int length);

  int FMaxLength = 0;
  bool FReadOnly = false;
  TEditCharCase FCharCase = ecNormal;
  char32_t FPasswordChar = 0;
  bool FAutoSelect = true;
  bool FAutoSize = true;
  bool FHideSelection = true;
  TEditBorderStyle FBorderStyle = ebsSingle;
  std::string FImeName;
  bool FModified = false;
  int FSelStart = 0;
  int FSelLength = 0;
};

const EnumInfo& EditCharCaseEnum();
const EnumInfo& EditBorderStyleEnum();
