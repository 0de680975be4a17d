/*
 * Describes the check-state and alignment enumerations by name and reads "&" accelerator markers
 * out of captions, working on code points so that a multi-byte character after "&" counts as one
 * character.
 */
#include "ControlTypes.h"

#include <unicode/uchar.h>

#include "EnumInfo.h"
#include "Utf8Text.h"

const EnumInfo& CheckBoxStateEnum() {
  static const EnumInfo info("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
  return info;
}

const EnumInfo& TextAlignmentEnum() {
  static const EnumInfo info("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  return info;
}

const EnumInfo& LeftRightEnum() {
  static const EnumInfo info("TLeftRight", {"taLeftJustify", "taRightJustify"});
  return info;
}

// Only the first single "&" decides, and one in last place never marks a key: "Save && &Quit"
// matches 'q' or 'Q', while "Quit&" matches nothing.
bool IsAccel(char32_t key, std::string_view caption) {
  const std::u32string chars = ToCodePoints(caption);
  for (size_t i = 0; i + 1 < chars.size(); ++i) {
    if (chars[i] != U'&') continue;
    if (chars[i + 1] == U'&') {
      ++i;
      continue;
    }
    return u_toupper(static_cast<UChar32>(chars[i + 1])) == u_toupper(static_cast<UChar32>(key));
  }
  return false;
}

// An "&" drops itself and keeps whatever follows it; a final "&" has nothing after it and stays.
std::string StripAccel(std::string_view caption) {
  const std::u32string chars = ToCodePoints(caption);
  std::u32string shown;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == U'&' && i + 1 < chars.size()) ++i;
    shown.push_back(chars[i]);
  }
  return FromCodePoints(shown);
}
