/*
 * Parses a mask into one MaskPosition per position of the edit text and works on edit texts
 * through a normalised form: one code point per position, literals in place and 0 in empty input
 * positions. Each operation first normalises its input, so an edit text out of the mask's shape is
 * repaired, then works position by position and renders back with the blank character. FormatText
 * tries splitting a value at the mask's literals before filling position by position; Reformat
 * moves the input positions' contents between two masks in order.
 */
#include "EditMask.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "Utf8Text.h"

namespace {

// Accept answers this for rejected characters too, so a rejected character just leaves its
// position empty.
constexpr char32_t Empty = 0;

// A space or the blank character is no input, so a rendered empty position reads back as empty:
// with blank "_", "1_" normalises to '1' and an empty position.
bool IsBlankInput(char32_t ch, char32_t blank) { return ch == U' ' || ch == blank; }

// Any character not in the table becomes a literal, as Kind defaults to Literal.
MaskPosition InputPosition(char32_t code, MaskCase caseMode) {
  MaskPosition pos;
  pos.Case = caseMode;
  switch (code) {
    case U'L': pos.Kind = MaskCharKind::Letter; pos.Required = true; break;
    case U'l': pos.Kind = MaskCharKind::Letter; break;
    case U'A': pos.Kind = MaskCharKind::AlphaNumeric; pos.Required = true; break;
    case U'a': pos.Kind = MaskCharKind::AlphaNumeric; break;
    case U'C': pos.Kind = MaskCharKind::AnyChar; pos.Required = true; break;
    case U'c': pos.Kind = MaskCharKind::AnyChar; break;
    case U'0': pos.Kind = MaskCharKind::Digit; pos.Required = true; break;
    case U'9': pos.Kind = MaskCharKind::Digit; break;
    case U'#': pos.Kind = MaskCharKind::DigitOrSign; break;
    default: pos.Literal = code; break;
  }
  return pos;
}

MaskPosition LiteralPosition(char32_t ch) {
  MaskPosition pos;
  pos.Literal = ch;
  return pos;
}

}  // namespace

// "!", ">", "<" and "<>" set modes and take no position; a case mode holds until the next one.
EditMask::EditMask(std::string_view mask) {
  const std::u32string text = ToCodePoints(mask);
  MaskCase caseMode = MaskCase::None;
  size_t i = 0;
  for (; i < text.size() && text[i] != U';'; ++i) {
    const char32_t ch = text[i];
    // A final backslash has no successor, falls through to InputPosition and becomes a literal
    // backslash.
    if (ch == U'\\' && i + 1 < text.size()) {
      FPositions.push_back(LiteralPosition(text[++i]));
    } else if (ch == U'!') {
      FAlignRight = true;
    } else if (ch == U'>') {
      caseMode = MaskCase::Upper;
    } else if (ch == U'<') {
      const bool cancel = i + 1 < text.size() && text[i + 1] == U'>';
      caseMode = cancel ? MaskCase::None : MaskCase::Lower;
      i += cancel ? 1 : 0;
    } else if (ch == U'_') {
      FPositions.push_back(LiteralPosition(U' '));
    } else {
      FPositions.push_back(InputPosition(ch, caseMode));
    }
  }
  if (i >= text.size()) return;
  const size_t saveEnd = text.find(U';', i + 1);
  const std::u32string save = text.substr(i + 1, saveEnd == std::u32string::npos ? std::u32string::npos : saveEnd - i - 1);
  // Only a leading "0" drops literals, and only the third field's first character is used.
  // "00-00;0;*" gives five positions, literals dropped, blank "*".
  FSaveLiterals = save.empty() || save[0] != U'0';
  if (saveEnd != std::u32string::npos && saveEnd + 1 < text.size()) FBlank = text[saveEnd + 1];
}

char32_t EditMask::Accept(const MaskPosition& pos, char32_t ch) const {
  // Case is applied before the test, so under ">" an "a" typed into an "L" position is stored as
  // "A". Digits are ASCII only; letters follow ICU's Unicode properties.
  if (pos.Case == MaskCase::Upper) ch = static_cast<char32_t>(u_toupper(static_cast<UChar32>(ch)));
  if (pos.Case == MaskCase::Lower) ch = static_cast<char32_t>(u_tolower(static_cast<UChar32>(ch)));
  const auto code = static_cast<UChar32>(ch);
  const bool digit = ch >= U'0' && ch <= U'9';
  switch (pos.Kind) {
    case MaskCharKind::Letter: return u_isalpha(code) ? ch : Empty;
    case MaskCharKind::AlphaNumeric: return digit || u_isalpha(code) ? ch : Empty;
    case MaskCharKind::AnyChar: return u_iscntrl(code) ? Empty : ch;
    case MaskCharKind::Digit: return digit ? ch : Empty;
    case MaskCharKind::DigitOrSign: return digit || ch == U'+' || ch == U'-' ? ch : Empty;
    case MaskCharKind::Literal: return Empty;
  }
  return Empty;
}

// Extra characters are ignored, a short text leaves the rest empty, and a literal position takes
// the mask's literal whatever the text holds: under "00/00", "1a/3" renders "1_/3_".
std::u32string EditMask::Normalised(std::string_view editText) const {
  const std::u32string text = ToCodePoints(editText);
  std::u32string result(FPositions.size(), Empty);
  for (size_t i = 0; i < FPositions.size(); ++i) {
    const MaskPosition& pos = FPositions[i];
    if (pos.Kind == MaskCharKind::Literal) {
      result[i] = pos.Literal;
    } else if (i < text.size() && !IsBlankInput(text[i], FBlank)) {
      result[i] = Accept(pos, text[i]);
    }
  }
  return result;
}

std::string EditMask::Render(const std::u32string& normalised) const {
  std::u32string shown = normalised;
  for (char32_t& ch : shown) {
    if (ch == Empty) ch = FBlank;
  }
  return FromCodePoints(shown);
}

std::string EditMask::BlankEditText() const { return Render(Normalised({})); }

std::string EditMask::FormatText(std::string_view text) const {
  const std::u32string value = ToCodePoints(text);
  std::u32string result;
  if (!FormatByPieces(value, result)) result = FormatByPosition(value);
  return Render(result);
}

bool EditMask::FormatByPieces(const std::u32string& value, std::u32string& result) const {
  const size_t count = FPositions.size();
  result.assign(count, Empty);
  size_t taken = 0;
  size_t i = 0;
  // Under "00/00", "1/23" splits at "/": "1" fills position 0 (position 1 with "!") and "23"
  // positions 3 and 4, giving "1_/23" or "_1/23". A literal run not found from `taken` on makes
  // the split fail.
  while (i < count) {
    // A run of input positions [i, runEnd), then a run of literals [runEnd, literalEnd).
    size_t runEnd = i;
    while (runEnd < count && FPositions[runEnd].Kind != MaskCharKind::Literal) ++runEnd;
    size_t literalEnd = runEnd;
    std::u32string literals;
    while (literalEnd < count && FPositions[literalEnd].Kind == MaskCharKind::Literal) {
      literals.push_back(FPositions[literalEnd].Literal);
      result[literalEnd] = FPositions[literalEnd].Literal;
      ++literalEnd;
    }
    size_t pieceEnd = value.size();
    if (!literals.empty()) {
      pieceEnd = value.find(literals, taken);
      if (pieceEnd == std::u32string::npos) return false;
    }
    // A piece longer than its run keeps the characters on its aligned side.
    const size_t runLength = runEnd - i;
    size_t pieceStart = taken;
    size_t pieceLength = pieceEnd - taken;
    if (pieceLength > runLength) {
      // With "!" the piece's last characters stay: "12345" in a run of three gives "345",
      // otherwise "123".
      if (!FSaveLiterals) return false;
      if (FAlignRight) pieceStart += pieceLength - runLength;
      pieceLength = runLength;
    }
    const size_t start = FAlignRight ? i + runLength - pieceLength : i;
    for (size_t k = 0; k < pieceLength; ++k) {
      const char32_t ch = value[pieceStart + k];
      if (!IsBlankInput(ch, FBlank)) result[start + k] = Accept(FPositions[start + k], ch);
    }
    taken = pieceEnd + literals.size();
    i = literalEnd;
  }
  // Text after the last literal run, as "12%x" under "00%", fails the split.
  return taken >= value.size();
}

std::u32string EditMask::FormatByPosition(const std::u32string& value) const {
  const size_t count = FPositions.size();
  std::u32string result(count, Empty);
  // Walking backwards over both the positions and the text aligns the text to the right.
  size_t taken = 0;
  auto nextChar = [&]() -> char32_t {
    return FAlignRight ? value[value.size() - 1 - taken] : value[taken];
  };
  // Under "00-00;0", "1234" holds no "-", so the split fails and this walk gives "12-34": the
  // literal consumes only a character equal to it. With literals kept it consumes "3", giving
  // "12-4_".
  for (size_t step = 0; step < count; ++step) {
    const size_t i = FAlignRight ? count - 1 - step : step;
    const MaskPosition& pos = FPositions[i];
    const bool more = taken < value.size();
    if (pos.Kind == MaskCharKind::Literal) {
      result[i] = pos.Literal;
      if (more && (FSaveLiterals || nextChar() == pos.Literal)) ++taken;
      continue;
    }
    if (!more) continue;
    const char32_t ch = nextChar();
    ++taken;
    if (!IsBlankInput(ch, FBlank)) result[i] = Accept(pos, ch);
  }
  return result;
}

// Under "00-00;0", "1_-3_" gives "1 3 ", trimmed to "1 3"; with literals kept it gives "1 -3 ".
std::string EditMask::TextOf(std::string_view editText) const {
  const std::u32string normalised = Normalised(editText);
  std::u32string result;
  for (size_t i = 0; i < FPositions.size(); ++i) {
    const bool literal = FPositions[i].Kind == MaskCharKind::Literal;
    if (literal && !FSaveLiterals) continue;
    result.push_back(normalised[i] == Empty ? U' ' : normalised[i]);
  }
  // On an all-blank value both branches erase everything: std::min clips npos, and npos + 1 wraps
  // to 0.
  if (!FSaveLiterals) {
    // Without literals the value loses the blanks on the side the text is not aligned to.
    if (FAlignRight)
      result.erase(0, std::min(result.find_first_not_of(U' '), result.size()));
    else
      result.erase(result.find_last_not_of(U' ') + 1);
  }
  return FromCodePoints(result);
}

// Empty positions stay 0, so gaps survive a move to another mask.
std::u32string EditMask::SlotsOf(std::string_view editText) const {
  const std::u32string normalised = Normalised(editText);
  std::u32string slots;
  for (size_t i = 0; i < FPositions.size(); ++i) {
    if (FPositions[i].Kind != MaskCharKind::Literal) slots.push_back(normalised[i]);
  }
  return slots;
}

std::string EditMask::EnteredText(std::string_view editText) const {
  std::u32string entered;
  for (char32_t ch : SlotsOf(editText)) {
    if (ch != Empty) entered.push_back(ch);
  }
  return FromCodePoints(entered);
}

// With "!" slots are taken from the end onto positions from the end, so surplus slots drop off the
// start, otherwise off the end. Accept re-checks each slot against its new position.
std::u32string EditMask::FillSlots(const std::u32string& slots) const {
  const size_t count = FPositions.size();
  std::u32string result(count, Empty);
  size_t taken = 0;
  for (size_t step = 0; step < count; ++step) {
    const size_t i = FAlignRight ? count - 1 - step : step;
    const MaskPosition& pos = FPositions[i];
    if (pos.Kind == MaskCharKind::Literal) {
      result[i] = pos.Literal;
      continue;
    }
    if (taken >= slots.size()) continue;
    const char32_t ch = FAlignRight ? slots[slots.size() - 1 - taken] : slots[taken];
    ++taken;
    if (ch != Empty) result[i] = Accept(pos, ch);
  }
  return result;
}

// "12/3_" under "00/00" has slots 1, 2, 3, empty, which under "000-0" render "123-_".
std::string EditMask::Reformat(std::string_view editText, const EditMask& target) const {
  if (target.IsEmpty()) return IsEmpty() ? std::string(editText) : EnteredText(editText);
  if (IsEmpty()) return target.FormatText(editText);
  return target.Render(target.FillSlots(SlotsOf(editText)));
}

bool EditMask::IsBlank(std::string_view editText) const {
  for (char32_t ch : SlotsOf(editText)) {
    if (ch != Empty) return false;
  }
  return true;
}

// The index counts literal positions too, so it is a caret position in the edit text.
int EditMask::FirstMissing(std::string_view editText) const {
  const std::u32string normalised = Normalised(editText);
  for (size_t i = 0; i < FPositions.size(); ++i) {
    if (FPositions[i].Required && normalised[i] == Empty) return static_cast<int>(i);
  }
  return -1;
}

bool EditMask::TypeChar(std::string& editText, int& caret, char32_t ch) const {
  std::u32string normalised = Normalised(editText);
  const int count = static_cast<int>(FPositions.size());
  int i = std::clamp(caret, 0, count);
  // Under "00/00" with the caret at 2, typing "/" moves it to 3, while "5" fills position 3 and
  // moves it to 4.
  if (i < count && FPositions[i].Kind == MaskCharKind::Literal && FPositions[i].Literal == ch) {
    caret = i + 1;
    return true;
  }
  while (i < count && FPositions[i].Kind == MaskCharKind::Literal) ++i;
  if (i >= count) return false;
  // A space or the blank character empties the position and still moves the caret on.
  const char32_t stored = IsBlankInput(ch, FBlank) ? Empty : Accept(FPositions[i], ch);
  if (stored == Empty && !IsBlankInput(ch, FBlank)) return false;
  normalised[i] = stored;
  editText = Render(normalised);
  caret = i + 1;
  return true;
}

void EditMask::DeleteBack(std::string& editText, int& caret) const {
  std::u32string normalised = Normalised(editText);
  // Under "00/00", "12/34" with the caret at 3 skips "/" and empties position 1, giving "1_/34"
  // and caret 1. With no input position before the caret, the text stays and the caret goes to 0.
  int i = std::min(caret, static_cast<int>(FPositions.size())) - 1;
  while (i >= 0 && FPositions[i].Kind == MaskCharKind::Literal) --i;
  if (i < 0) {
    caret = 0;
    return;
  }
  normalised[i] = Empty;
  editText = Render(normalised);
  caret = i;
}

void EditMask::ClearRange(std::string& editText, int from, int count) const {
  std::u32string normalised = Normalised(editText);
  // The range is clipped to the positions at both ends; literals keep their characters.
  const int end = std::min(from + count, static_cast<int>(FPositions.size()));
  for (int i = std::max(from, 0); i < end; ++i) {
    if (FPositions[i].Kind != MaskCharKind::Literal) normalised[i] = Empty;
  }
  editText = Render(normalised);
}

// The text becomes an edit text under the old mask (taken as it is without one), is moved over,
// and is read back as the new mask's text.
std::string ReformatMaskText(std::string_view text, std::string_view mask, std::string_view newMask) {
  const EditMask from(mask);
  const EditMask to(newMask);
  const std::string editText = from.IsEmpty() ? std::string(text) : from.FormatText(text);
  const std::string reformatted = from.Reformat(editText, to);
  return to.IsEmpty() ? reformatted : to.TextOf(reformatted);
}
