#pragma once
// An edit whose text follows an edit mask (see EditMask.h). The control's own text (what
// TControl::GetText answers, and what is shown) is the edit text: every mask position, literals
// and blanks included. GetText/SetText of this class are the value: the text without the blank
// character and, when the mask says so, without literals. Whatever is stored as the control's
// text is brought into the mask's shape; typing fills input positions and skips literals.

#include <stdexcept>
#include <string>

#include "EditMask.h"
#include "TCustomEdit.h"

// A masked edit whose required positions are not all filled.
class EMaskEditError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCustomMaskEdit : public TCustomEdit {
 public:
  explicit TCustomMaskEdit(TComponent* owner) : TCustomEdit(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  const std::string& GetEditMask() const { return FEditMask; }
  // Re-renders the current edit text under the new mask (see EditMask::Reformat).
  void SetEditMask(const std::string& mask);
  bool IsMasked() const { return !FMask.IsEmpty(); }
  const EditMask& Mask() const { return FMask; }

  // The value (see above); without a mask the plain text.
  std::string GetText() const;
  void SetText(const std::string& text);
  const std::string& GetEditText() const { return TControl::GetText(); }
  // Pasting types the text into the mask character by character from the selection on; characters
  // the mask does not take where they arrive are dropped.
  void SetSelText(const std::string& text) override;
  void SetEditText(const std::string& editText) { TControl::SetText(editText); }

  // Raises EMaskEditError, with the caret on the first empty required position, when some but
  // not all positions are filled and a required one is empty. An untouched edit passes.
  void ValidateEdit();

 protected:
  void TextChanged() override;
  // A text read back from the native window is put in the mask's shape.
  void TakeNativeText(std::string text) override;
  bool TypeChar(char32_t key) override;
  bool DeleteChars(bool forward) override;

 private:
  std::string FEditMask;
  EditMask FMask;
};
