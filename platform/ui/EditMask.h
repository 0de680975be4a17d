#pragma once
// The edit-mask language of masked edits, as pure operations on texts.
//
// A mask has up to three fields separated by ";": the mask itself, whether literal characters are
// kept in the text ("0" drops them, anything else or nothing keeps them) and the character shown
// in empty positions (default "_"). In the mask itself:
//   L l  letter (required / optional)        A a  letter or digit (required / optional)
//   C c  any character (required / optional) 0 9  digit (required / optional)
//   #    digit, "+" or "-" (optional)        _    a literal blank
//   >    following characters upper case     <    following characters lower case
//   <>   no case conversion                  \    the next character is a literal
//   !    texts are aligned to the right: empty positions come first (leading blanks), not last
// Any other character is a literal; a backslash at the very end stands for itself.
//
// Two texts belong to a masked edit: the edit text (what the control shows: every position, with
// literals and the blank character in empty positions) and the text (the value: empty positions
// as blanks, literals only when the mask keeps them; without kept literals the blanks at the end,
// or at the start with "!", are dropped). Texts are UTF-8; positions count characters.

#include <string>
#include <string_view>
#include <vector>

enum class MaskCharKind { Literal, Letter, AlphaNumeric, AnyChar, Digit, DigitOrSign };
enum class MaskCase { None, Upper, Lower };

struct MaskPosition {
  MaskCharKind Kind = MaskCharKind::Literal;
  bool Required = false;
  MaskCase Case = MaskCase::None;
  char32_t Literal = 0;  // the literal character of a literal position
};

class EditMask {
 public:
  EditMask() = default;
  explicit EditMask(std::string_view mask);

  bool IsEmpty() const { return FPositions.empty(); }
  bool SaveLiterals() const { return FSaveLiterals; }
  char32_t BlankChar() const { return FBlank; }
  bool AlignRight() const { return FAlignRight; }
  const std::vector<MaskPosition>& Positions() const { return FPositions; }

  // The edit text of an empty edit: literals, and the blank character everywhere else.
  std::string BlankEditText() const;
  // The edit text for a text assigned to the edit. When the text holds the mask's literals in
  // order, each piece between them goes into its run of input positions (aligned left, or right
  // with "!"); with literals kept, a piece longer than its run gives it its first characters (its
  // last ones with "!"). Otherwise the text is read position by position: with literals kept, every
  // literal position takes a character of the text; without, only where the text holds that very
  // literal. Characters a position does not accept leave it empty.
  std::string FormatText(std::string_view text) const;
  // The text of an edit text: empty positions as blanks, literals only when kept; without kept
  // literals, trailing blanks (leading ones with "!") dropped.
  std::string TextOf(std::string_view editText) const;
  // The characters entered in an edit text, without literals and empty positions.
  std::string EnteredText(std::string_view editText) const;
  // The edit text re-rendered under another mask: the entered positions move over in order
  // (from the right when the target aligns right). Under no mask, the entered characters.
  std::string Reformat(std::string_view editText, const EditMask& target) const;

  // The edit text brought into the mask's shape, position by position: literals in place, characters
  // a position does not accept left empty, missing positions added.
  std::string Normalise(std::string_view editText) const { return Render(Normalised(editText)); }

  // No position of the edit text is filled.
  bool IsBlank(std::string_view editText) const;
  // The first required position left empty, or -1 when every required position is filled.
  int FirstMissing(std::string_view editText) const;

  // Typing: puts `ch` at the first input position at or after `caret`. Typing the literal that
  // stands at the caret moves over it. Answers false (edit text unchanged) when the character is
  // not accepted there; otherwise `caret` is moved past the position filled.
  bool TypeChar(std::string& editText, int& caret, char32_t ch) const;
  // Empties the input positions in [from, from + count).
  void ClearRange(std::string& editText, int from, int count) const;
  // Backspace: empties the input position before `caret` and moves the caret onto it.
  void DeleteBack(std::string& editText, int& caret) const;

 private:
  // The character `ch` as position `pos` stores it (case applied), or 0 when it is not accepted.
  char32_t Accept(const MaskPosition& pos, char32_t ch) const;
  // The edit text with one entry per position: literals in place, 0 in empty input positions.
  std::u32string Normalised(std::string_view editText) const;
  std::string Render(const std::u32string& normalised) const;
  // The input positions' contents in order (0 = empty), and the reverse: input positions filled
  // from such a sequence.
  std::u32string SlotsOf(std::string_view editText) const;
  std::u32string FillSlots(const std::u32string& slots) const;
  // The two ways of FormatText; the first answers false when the text does not split.
  bool FormatByPieces(const std::u32string& value, std::u32string& result) const;
  std::u32string FormatByPosition(const std::u32string& value) const;

  std::vector<MaskPosition> FPositions;
  bool FSaveLiterals = true;
  char32_t FBlank = U'_';
  bool FAlignRight = false;
};

// `text` as a masked edit with `mask` holds it, re-rendered under `newMask` and read back as
// that edit's text; with an empty new mask, the characters entered without the literals.
std::string ReformatMaskText(std::string_view text, std::string_view mask, std::string_view newMask);
