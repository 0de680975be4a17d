#include <gtest/gtest.h>

#include "CodePage.h"
#include "DateTime.h"
#include "Variant.h"

TEST(Variant, ConversionsFollowTheClassicRules) {
  struct Case {
    Variant value;
    std::string text;
    int64_t integer;
  } cases[] = {
      {Variant(), "", 0},
      {Variant(int16_t(-7)), "-7", -7},
      {Variant(42), "42", 42},
      {Variant(int64_t(1) << 40), "1099511627776", int64_t(1) << 40},
      {Variant(2.5), "2.5", 2},  // banker's rounding
      {Variant(3.5), "3.5", 4},
      {Variant(true), "True", -1},
      {Variant(" 17 "), " 17 ", 17},
      {Variant("$1F"), "$1F", 31},
      {Variant("12.5"), "12.5", 12},
      {Variant("true"), "true", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.ToString(), c.text);
    EXPECT_EQ(c.value.ToInt64(), c.integer);
  }
}

TEST(Variant, UnconvertibleValuesRaise) {
  EXPECT_THROW(Variant("abc").ToInt(), EVariantError);
  EXPECT_THROW(Variant::Null().ToString(), EVariantError);
  EXPECT_THROW(Variant::Array(0, 1).ToInt(), EVariantError);
  EXPECT_THROW(Variant(int64_t(1) << 40).ToInt(), EVariantError);
  EXPECT_THROW(Variant("x").ToBool(), EVariantError);
  EXPECT_EQ(VarToStr(Variant::Null()), "");
}

TEST(Variant, StringKindsStayApart) {
  Variant ansi = Variant::Ansi(EncodeCodePage("组合单", 936), 936);
  Variant wide("组合单");
  EXPECT_TRUE(ansi.IsAnsiString());
  EXPECT_TRUE(wide.IsUnicodeString());
  EXPECT_EQ(ansi.ToString(), "组合单");
  EXPECT_FALSE(ansi == wide);
  EXPECT_EQ(ansi.AsAnsi().Bytes, "\xD7\xE9\xBA\xCF\xB5\xA5");
}

TEST(Variant, ArraysHaveBoundsAndAreCopiedDeeply) {
  Variant a = Variant::Array(1, 3);
  a.Put(1, "x");
  a.Put(3, Variant::ArrayOf({1, 2}));
  Variant copy = a;
  copy[3][0] = 9;
  EXPECT_EQ(a[3][0].ToInt(), 1);
  EXPECT_EQ(a.LowBound(), 1);
  EXPECT_EQ(a.HighBound(), 3);
  EXPECT_THROW(a.At(0), EVariantError);
  EXPECT_THROW(a.At(4), EVariantError);
  a.Redim(5);
  EXPECT_EQ(a.HighBound(), 5);
  EXPECT_EQ(a[1].ToString(), "x");
  EXPECT_TRUE(a[5].IsEmpty());
}

TEST(Variant, TwoDimensionalArraysKeepCellsWhenTheLastDimensionGrows) {
  Variant grid = Variant::Array2(0, 1, 0, 2);
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 2; ++j) grid.Put(i, j, i * 10 + j);
  grid.Redim(4);
  EXPECT_EQ(grid.DimCount(), 2);
  EXPECT_EQ(grid.HighBound(2), 4);
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 2; ++j) EXPECT_EQ(grid.At(i, j).ToInt(), i * 10 + j);
  EXPECT_TRUE(grid.At(1, 4).IsEmpty());
  EXPECT_THROW(grid.At(1), EVariantError);
}

TEST(Variant, ByReferenceArgumentsWriteThrough) {
  Variant target = 1;
  Variant ref = Variant::ByRef(target);
  EXPECT_TRUE(ref.IsByRef());
  ref.Deref() = "changed";
  EXPECT_EQ(target.ToString(), "changed");
  EXPECT_EQ(ref.ToString(), "changed");
}

TEST(DateTime, EncodesDaysSince30December1899) {
  struct Case {
    DateTimeParts parts;
    double value;
  } cases[] = {
      {{1899, 12, 30}, 0},
      {{1900, 1, 1}, 2},
      {{2005, 12, 31}, 38717},
      {{1899, 12, 29, 6}, -1.25},
      {{2000, 2, 29, 12}, 36585.5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.parts), c.value);
    DateTimeParts back = DecodeDateTime(c.value);
    EXPECT_EQ(back.Year, c.parts.Year);
    EXPECT_EQ(back.Month, c.parts.Month);
    EXPECT_EQ(back.Day, c.parts.Day);
    EXPECT_EQ(back.Hour, c.parts.Hour);
  }
  double unused = 0;
  EXPECT_FALSE(TryEncodeDate(2005, 2, 29, unused));
  EXPECT_EQ(Variant::Date(38717.75).ToString(), "2005-12-31 18:00:00");
  EXPECT_DOUBLE_EQ(Variant("2005-12-31").ToDate(), 38717);
}
