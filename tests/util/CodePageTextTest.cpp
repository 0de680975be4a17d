/*
 * Tests conversion between UTF-8 text and 8-bit code-page bytes, and the Variant helpers that walk
 * strings and arrays to convert them. Expected bytes come from EncodeCodePage, so the tests
 * compare against one encoder and not against literal byte strings. The fixture's argument sets
 * the system code page, which is used when a requested page has no conversion. Failed Variant
 * conversions are checked through the libstrs alert log. The last test covers small helpers from
 * ValueText.
 */
#include "CodePageText.h"

#include <gtest/gtest.h>

#include "AlertFiles.h"
#include "AlertLog.h"
#include "CodePage.h"
#include "DateTime.h"
#include "SettingsFixture.h"
#include "ValueText.h"

namespace {

// The sample text in code page 936, shared by several tests.
const std::string GB = EncodeCodePage("组合单", 936);

TEST(CodePageTextTest, TextConversions) {
  SettingsFixture fixture("936");
  EXPECT_EQ(WideToCodePage("组合单", 936), GB);
  EXPECT_EQ(CodePageToWide(GB, 936), "组合单");
  // No conversion for the code page: the system's is used.
  EXPECT_EQ(WideToCodePage("组合单", 99999), GB);
  EXPECT_EQ(CodePageToWide(GB, 99999), "组合单");
  // Empty input gives empty output, whatever the page.
  EXPECT_EQ(WideToCodePage("", 950), "");
  // Input that is not valid UTF-8 gives an empty result, not partial bytes.
  EXPECT_EQ(WideToCodePage("bad \xff utf-8", 936), "");
}

TEST(CodePageTextTest, FallbackOfAnEnglishSystemIsItsAnsiCodePage) {
  // With system page 437 the fallback is the ANSI page, where é is the single byte 0xE9 in both
  // directions.
  SettingsFixture fixture("437");
  EXPECT_EQ(WideToCodePage("é", 99999), "\xE9");
  EXPECT_EQ(CodePageToWide("\xE9", 99999), "é");
}

TEST(CodePageTextTest, VarToCodePageReachesStringsByShape) {
  SettingsFixture fixture;
  Variant nested = Variant::ArrayOf({"组合单", 5, Variant::ArrayOf({"单"})});
  // A two-dimensional array with rows 0..1 and one column: one cell holds a string and the other
  // holds an array.
  Variant grid = Variant::Array2(0, 1, 0, 0);
  grid.Put(0, 0, "组合单");
  grid.Put(1, 0, Variant::ArrayOf({"单"}));

  // A plain string becomes an 8-bit Variant tagged with the target page.
  Variant single = VarToCodePage("组合单", 936);
  EXPECT_EQ(single, Variant::Ansi(GB, 936));

  // One-dimensional arrays are converted recursively into a new array, and values that are not
  // strings pass through.
  Variant list = VarToCodePage(nested, 936);
  EXPECT_EQ(list.At(0), Variant::Ansi(GB, 936));
  EXPECT_EQ(list.At(1), Variant(5));
  EXPECT_EQ(list.At(2).At(0), Variant::Ansi(EncodeCodePage("单", 936), 936));
  EXPECT_EQ(nested.At(0), Variant("组合单"));  // the argument is not touched

  // In a two-dimensional array only string cells are converted, and an array held in a cell is not
  // entered.
  Variant cells = VarToCodePage(grid, 936);
  EXPECT_EQ(cells.At(0, 0), Variant::Ansi(GB, 936));
  EXPECT_EQ(cells.At(1, 0).At(0), Variant("单"));  // arrays in cells stay as they are

  // A single 8-bit string in another code page is re-encoded.
  EXPECT_EQ(VarToCodePage(Variant::Ansi(EncodeCodePage("中文", 950), 950), 936),
            Variant::Ansi(EncodeCodePage("中文", 936), 936));
  // Empty and Null keep their kind.
  EXPECT_TRUE(VarToCodePage(Variant(), 936).IsEmpty());
  EXPECT_TRUE(VarToCodePage(Variant::Null(), 936).IsNull());
}

TEST(CodePageTextTest, VarFromCodePageDecodesBytesAndKeepsUnicode) {
  SettingsFixture fixture;
  // A mix of 8-bit, already-decoded and nested entries, each of which must come out as Unicode
  // text.
  Variant list = Variant::ArrayOf({Variant::Ansi(GB, 936), "已解码", Variant::ArrayOf({Variant::Ansi(GB, 936)})});
  Variant decoded = VarFromCodePage(list, 936);
  EXPECT_EQ(decoded.At(0), Variant("组合单"));
  EXPECT_EQ(decoded.At(1), Variant("已解码"));
  EXPECT_EQ(decoded.At(2).At(0), Variant("组合单"));
  EXPECT_EQ(VarFromCodePage(Variant::Ansi(GB, 936), 936), Variant("组合单"));
  EXPECT_EQ(VarFromCodePage("already text", 936), Variant("already text"));

  // A round trip through the data side's code page gives the text back.
  Variant request = Variant::ArrayOf({"繁體", Variant::ArrayOf({"中文", 1})});
  // Encoding and then decoding through page 950 must give back a value equal to the request,
  // nested array and number included.
  EXPECT_EQ(VarFromCodePage(VarToCodePage(request, 950), 950), request);
}

TEST(CodePageTextTest, FailedConversionIsLoggedAndGivesTheCopy) {
  SettingsFixture fixture;
  // Failed conversions are logged to the daily libstrs file in the install folder's Log.
  std::string log = fixture.InstallFolder() + "Log/" + AlertFileName("libstrs", "D", Now());

  Variant list = Variant::ArrayOf({"组合单", "x"});
  // With the default fixture, page 99999 fails here; each helper then returns a value equal to its
  // argument and writes one alert line.
  EXPECT_EQ(VarToCodePage(list, 99999), list);
  Variant bytes = Variant::Ansi(GB, 936);
  EXPECT_EQ(VarFromCodePage(bytes, 99999), bytes);

  std::vector<std::string> lines = AlertLines(log);
  // Exactly one line for each failed call, each starting with its LINE[...] tag as checked; the
  // first line also contains the page number.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("LINE[2735] ")) << lines[0];
  EXPECT_NE(lines[0].find("99999"), std::string::npos);
  EXPECT_TRUE(lines[1].starts_with("LINE[115] ")) << lines[1];
}

TEST(ValueTextTest, SmallRoutines) {
  EXPECT_EQ(IfThenVar(true, 1, "b"), Variant(1));
  EXPECT_EQ(IfThenVar(false, 1, "b"), Variant("b"));
  EXPECT_TRUE(VarIsBlank(Variant()));
  EXPECT_TRUE(VarIsBlank(Variant::Null()));
  EXPECT_FALSE(VarIsBlank(Variant("")));
  EXPECT_EQ(StrToFloatDefault("12.5", 1), 12.5);
  EXPECT_EQ(StrToFloatDefault("12,5x", -1), -1);
  EXPECT_TRUE(IsLocalHostAddr("127.0.0.1"));
  for (const char* other : {"localhost", " 127.0.0.1", "127.0.0.2", ""}) EXPECT_FALSE(IsLocalHostAddr(other));
  EXPECT_TRUE(GetTempDirectory().ends_with("/"));
  EXPECT_EQ(LocalButtonCaption("Yes"), "是(&Y)");
  EXPECT_EQ(LocalButtonCaption("NoToAll"), "全否(&o)");
  EXPECT_EQ(LocalButtonCaption("Close"), "Close");
}

}  // namespace
