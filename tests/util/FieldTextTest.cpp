/*
 * Tests splitting and editing of delimited text. GetFieldStr picks the Nth field counting from 1,
 * FieldCount counts fields, and CutFieldStr removes the first field from a string in place.
 * JoinCountedArray turns a Variant array headed by its own count into a text joined with the \x03
 * byte. ReplaceAllStr covers case-exact replacement, and PadRightStr covers padding measured in
 * characters.
 */
#include "FieldText.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldTextTest, GetFieldStrAndFieldCount) {
  struct Case {
    const char* Text;
    const char* Separator;
    int N;
    const char* Field;
  };
  // A field number below 1 or past the last field gives an empty text. An empty separator makes
  // the whole text one field, and two separators in a row hold an empty field.
  const Case cases[] = {
      {"a;b;c", ";", 1, "a"},  {"a;b;c", ";", 2, "b"},   {"a;b;c", ";", 3, "c"}, {"a;b;c", ";", 4, ""},
      {"a;b;", ";", 3, ""},    {"a;b;c", ";", 0, ""},    {"a;b;c", ";", -1, ""}, {"", ";", 1, ""},
      {"x<>y<>z", "<>", 2, "y"}, {"abc", ";", 1, "abc"}, {"abc", "", 1, "abc"},  {"a\x03\x03" "c", "\x03", 2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFieldStr(c.Text, c.Separator, c.N), c.Field) << c.Text << " #" << c.N;

  // An empty text has 0 fields, while a trailing separator adds an empty last field, so ";" counts
  // as 2.
  const std::tuple<const char*, const char*, int> counts[] = {
      {"", ";", 0}, {"a;b", ";", 2}, {"abc", ";", 1}, {"a;b;", ";", 3}, {";", ";", 2}, {"x<>y", "<>", 2}, {"a;b", "", 1}};
  for (const auto& [text, separator, count] : counts) EXPECT_EQ(FieldCount(text, separator), count) << text;
}

TEST(FieldTextTest, CutFieldStrConsumesTheText) {
  // Each call returns the text before the first separator and keeps what follows it. The last
  // field comes back with the string emptied, and later calls give an empty text.
  std::string text = "one;two;three";
  EXPECT_EQ(CutFieldStr(text, ";"), "one");
  EXPECT_EQ(text, "two;three");
  EXPECT_EQ(CutFieldStr(text, ";"), "two");
  EXPECT_EQ(CutFieldStr(text, ";"), "three");
  EXPECT_EQ(text, "");
  EXPECT_EQ(CutFieldStr(text, ";"), "");
}

TEST(FieldTextTest, JoinCountedArray) {
  const std::string s = "\x03";
  // The output is the name, the count, and then that many elements after the count, each followed
  // by the separator. Elements past the count are dropped.
  EXPECT_EQ(JoinCountedArray("Ids", Variant::ArrayOf({2, "a", "b", "unused"})), "Ids" + s + "2" + s + "a" + s + "b" + s);
  EXPECT_EQ(JoinCountedArray("Ids", Variant::ArrayOf({0, "a"})), "Ids" + s + "0" + s);
  // A count larger than the array joins what is there.
  EXPECT_EQ(JoinCountedArray("Ids", Variant::ArrayOf({"5", "a"})), "Ids" + s + "5" + s + "a" + s);
  // A value that is not an array gives an empty text.
  EXPECT_EQ(JoinCountedArray("Ids", Variant("not an array")), "");
}

TEST(FieldTextTest, ReplaceAllStr) {
  struct Case {
    const char* Text;
    const char* Old;
    const char* New;
    bool Trim;
    const char* Result;
  };
  // Matching is exact in letter case for every script. In "aab", replacing ab with b gives "ab",
  // which forms a new match and ends as "b". Replacing "." with ".." still finishes, with each
  // original dot doubled. An empty old text changes nothing, and Trim removes the outer spaces.
  const Case cases[] = {
      {"2005-12-31", "-", "", false, "20051231"},
      {" a-b ", "-", "+", true, "a+b"},
      {" a-b ", "-", "+", false, " a+b "},
      {"abcABC", "abc", "ABC", false, "abcABC"},  // equal apart from letter case
      {"Éé", "É", "é", false, "Éé"},              // ... in any script
      {"Σσ", "σ", "Σ", false, "Σσ"},
      {"Éé", "É", "e", false, "eé"},
      {"aab", "ab", "b", false, "b"},             // searched again from the start
      {"a.b.c", ".", "..", false, "a..b..c"},     // the new text holds the old one
      {"xyz", "", "q", false, "xyz"},
      {"xyz", "k", "q", false, "xyz"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAllStr(c.Text, c.Old, c.New, c.Trim), c.Result) << c.Text;
}

TEST(FieldTextTest, PadRightStr) {
  // The text is padded with the fill's first character up to the width, counted in characters, and
  // text already longer than the width is not cut.
  EXPECT_EQ(PadRightStr("AB", 4), "AB  ");
  EXPECT_EQ(PadRightStr("ABCDE", 4), "ABCDE");
  EXPECT_EQ(PadRightStr("AB", 4, "*#"), "AB**");
  EXPECT_EQ(PadRightStr("组合", 4, "・"), "组合・・");  // characters, not bytes
}

}  // namespace
