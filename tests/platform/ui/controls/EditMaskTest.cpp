#include "EditMask.h"

#include <gtest/gtest.h>

namespace {

const char* const OrderMask = "!aaaa\\-aaaaaaaaaaa;0; ";

struct FormatCase {
  const char* Mask;
  const char* Text;
  const char* EditText;  // what the edit shows after the text is assigned
  const char* Value;     // the edit's text read back
};

class EditMaskFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(EditMaskFormat, AssignsTextAndReadsItBack) {
  const FormatCase& c = GetParam();
  const EditMask mask(c.Mask);
  const std::string editText = mask.FormatText(c.Text);
  EXPECT_EQ(editText, c.EditText);
  EXPECT_EQ(mask.TextOf(editText), c.Value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditMaskFormat,
    testing::Values(
        // Order numbers: literal dropped from the value, blanks for empty positions.
        FormatCase{OrderMask, "ZZ0120050001   ", "ZZ01-20050001   ", "ZZ0120050001   "},
        // "!" aligns a short text to the right; the value drops the leading blanks.
        FormatCase{OrderMask, "AB12", "    -       AB12", "AB12"},
        FormatCase{OrderMask, "", "    -           ", ""},
        // Without kept literals the value drops the blanks of empty positions on the unaligned side.
        FormatCase{"9999;0;_", "12", "12__", "12"},
        FormatCase{"!9999;0;_", "12", "__12", "12"},
        FormatCase{"cccc;0;_", "a b", "a_b_", "a b"},  // a blank inside stays
        // A text holding the literals is split at them, each piece aligned within its positions.
        FormatCase{"!aaaa\\-aaaaaaaaaaa;1; ", "ZZ01-20050001", "ZZ01-   20050001", "ZZ01-   20050001"},
        FormatCase{"9999/99/99;1;_", "2005/1/2", "2005/1_/2_", "2005/1 /2 "},
        // A piece longer than its positions is cut to them on the side away from the alignment.
        FormatCase{"!99/99/00;1;_", "23/1/2009", "23/_1/09", "23/ 1/09"},
        FormatCase{"cc-cc@cc;1;_", "123-456@789", "12-45@78", "12-45@78"},
        // The date masks of the five display types keep their literals.
        FormatCase{"9999/99/99;1; ", "2005/12/31", "2005/12/31", "2005/12/31"},
        FormatCase{"99-99-9999;1; ", "12-31-2005", "12-31-2005", "12-31-2005"},
        FormatCase{"99.99.9999;1; ", "31.12.2005", "31.12.2005", "31.12.2005"},
        FormatCase{"99/99/99;1; ", "94/12/31", "94/12/31", "94/12/31"},
        FormatCase{"999/99/99;1; ", "094/12/31", "094/12/31", "094/12/31"},
        FormatCase{"9999/99/99;1; ", "", "    /  /  ", "    /  /  "},
        FormatCase{"9999/99/99;1; ", "2005", "2005/  /  ", "2005/  /  "},
        // Without kept literals a text may carry them or not.
        FormatCase{"9999/99/99;0;_", "20051231", "2005/12/31", "20051231"},
        FormatCase{"9999/99/99;0;_", "2005/12/31", "2005/12/31", "20051231"},
        // The blank character shows in the edit only; the value has blanks.
        FormatCase{"99/99/99;1;_", "", "__/__/__", "  /  /  "},
        FormatCase{"999", "1", "1__", "1  "},
        FormatCase{"999;0", "12", "12_", "12"},
        // Characters a position does not take leave it empty.
        FormatCase{"000;1;_", "1a3", "1_3", "1 3"},
        FormatCase{"LLL;1;_", "a1b", "a_b", "a b"},
        FormatCase{"###;1;_", "+5x", "+5_", "+5 "},
        // Case conversion, and "<>" ending it.
        FormatCase{">LL<ll<>ll", "abCDeF", "ABcdeF", "ABcdeF"},
        // Escaped and blank literals.
        FormatCase{"\\L00;1;_", "L12", "L12", "L12"},
        FormatCase{"\\L00;0;_", "12", "L12", "12"},
        FormatCase{"99_99;1;*", "12 34", "12 34", "12 34"},
        FormatCase{"a\\;a;1;_", "x;y", "x;y", "x;y"},
        // Positions count characters, not bytes.
        FormatCase{"ccc-c;1;_", "组合单-号", "组合单-号", "组合单-号"},
        FormatCase{"!cccc;1; ", "单号", "  单号", "  单号"}));

TEST(EditMask, ReadsTheThreeFields) {
  struct Case {
    const char* Mask;
    bool Save;
    char32_t Blank;
    bool Right;
    size_t Length;
  };
  const Case cases[] = {
      {"9999/99/99;1; ", true, U' ', false, 10},
      {OrderMask, false, U' ', true, 16},
      {"000", true, U'_', false, 3},
      {"000;0;", false, U'_', false, 3},
      {"000;x;#", true, U'#', false, 3},
      {"", true, U'_', false, 0},
  };
  for (const Case& c : cases) {
    const EditMask mask(c.Mask);
    EXPECT_EQ(mask.SaveLiterals(), c.Save) << c.Mask;
    EXPECT_EQ(mask.BlankChar(), c.Blank) << c.Mask;
    EXPECT_EQ(mask.AlignRight(), c.Right) << c.Mask;
    EXPECT_EQ(mask.Positions().size(), c.Length) << c.Mask;
  }
  EXPECT_TRUE(EditMask("").IsEmpty());
}

TEST(EditMask, ReformatsUnderAnotherMask) {
  struct Case {
    const char* From;
    const char* EditText;
    const char* To;
    const char* Result;
  };
  const Case cases[] = {
      // Under no mask: the entered characters, without literals and empty positions.
      {OrderMask, "ZZ01-20050001   ", "", "ZZ0120050001"},
      {OrderMask, "    -       AB12", "", "AB12"},
      {"9999/99/99;1; ", "2005/12/31", "", "20051231"},
      {"9999/99/99;1; ", "    /  /  ", "", ""},
      // Kept and dropped literals of one mask share their input positions.
      {"9999/99/99;0; ", "2005/12/31", "9999/99/99;1; ", "2005/12/31"},
      {"9999/99/99;1; ", "2005/  /31", "9999-99-99;1;_", "2005-__-31"},
      // Right-aligned masks move the entered positions over from the right.
      {"!999;1; ", " 12", "!99999;1; ", "   12"},
      // From no mask the text is assigned to the new mask.
      {"", "2005/12/31", "9999/99/99;1; ", "2005/12/31"},
      {"", "abc", "", "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditMask(c.From).Reformat(c.EditText, EditMask(c.To)), c.Result) << c.From << " -> " << c.To;
  }
}

TEST(EditMask, BlankAndRequiredPositions) {
  const EditMask mask("000-LL;1;_");
  EXPECT_EQ(mask.BlankEditText(), "___-__");
  EXPECT_TRUE(mask.IsBlank("___-__"));
  EXPECT_TRUE(mask.IsBlank(""));
  EXPECT_FALSE(mask.IsBlank("1__-__"));
  EXPECT_EQ(mask.FirstMissing("12_-A_"), 2);
  EXPECT_EQ(mask.FirstMissing("123-A_"), 5);
  EXPECT_EQ(mask.FirstMissing("123-AB"), -1);
  // Optional positions never count as missing.
  EXPECT_EQ(EditMask("9999/99/99;1; ").FirstMissing("    /  /  "), -1);
}

TEST(EditMask, TypingFillsInputPositionsAndSkipsLiterals) {
  const EditMask mask("9999/99/99;1; ");
  std::string editText = mask.BlankEditText();
  int caret = 0;
  for (char ch : std::string("20051231")) ASSERT_TRUE(mask.TypeChar(editText, caret, static_cast<char32_t>(ch)));
  EXPECT_EQ(editText, "2005/12/31");
  EXPECT_EQ(caret, 10);
  EXPECT_FALSE(mask.TypeChar(editText, caret, U'1')) << "no input position left";

  // Typing the literal at the caret moves over it; a letter in a digit position is refused.
  editText = mask.BlankEditText();
  caret = 0;
  for (char ch : std::string("2005/")) ASSERT_TRUE(mask.TypeChar(editText, caret, static_cast<char32_t>(ch)));
  EXPECT_EQ(caret, 5);
  EXPECT_FALSE(mask.TypeChar(editText, caret, U'x'));
  EXPECT_EQ(editText, "2005/  /  ");

  // Backspace steps back over literals.
  mask.DeleteBack(editText, caret);
  EXPECT_EQ(editText, "200 /  /  ");
  EXPECT_EQ(caret, 3);
}

TEST(EditMask, TypingAppliesCase) {
  const EditMask mask(">LL");
  std::string editText = mask.BlankEditText();
  int caret = 0;
  ASSERT_TRUE(mask.TypeChar(editText, caret, U'a'));
  ASSERT_TRUE(mask.TypeChar(editText, caret, U'b'));
  EXPECT_EQ(editText, "AB");
}

}  // namespace
