/*
 * Tests Variant conversions among empty, integer, floating, boolean, date and string values, the
 * separation of ANSI and Unicode strings, bounded arrays that copy deeply and can be resized, and
 * by-reference values. Also tests the DateTime helpers, which count days from 1899-12-30 and hold
 * the time as a fraction of a day. Most tests are tables run in one loop, with SCOPED_TRACE naming
 * the failing case.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "CodePage.h"
#include "DateTime.h"
#include "Variant.h"

// true converts to -1. Strings are trimmed and may be "$" hex, so "$1F" gives 31. Decimal text
// rounds half to even like a double, so "12.5" gives 12.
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

// Empty reads as "" and 0, but Null raises, and VarToStr is the way to read Null as "". ToInt
// raises for 2^40, which ToInt64 accepts.
TEST(Variant, UnconvertibleValuesRaise) {
  EXPECT_THROW(Variant("abc").ToInt(), EVariantError);
  EXPECT_THROW(Variant::Null().ToString(), EVariantError);
  EXPECT_THROW(Variant::Array(0, 1).ToInt(), EVariantError);
  EXPECT_THROW(Variant(int64_t(1) << 40).ToInt(), EVariantError);
  EXPECT_THROW(Variant("x").ToBool(), EVariantError);
  EXPECT_EQ(VarToStr(Variant::Null()), "");
  EXPECT_EQ(Variant(static_cast<const char*>(nullptr)), Variant(""));
}

// A date converts to its day number, and true converts to -1.0. Text is parsed for both number and
// flag, so " 2.5 " is 2.5 and true, while "False" is 0 and false.
TEST(Variant, ConversionsToDoubleBooleanAndDate) {
  struct NumberCase {
    const char* name;
    Variant value;
    double number;
    bool flag;
  } numbers[] = {
      {"empty", Variant(), 0, false},
      {"integer", Variant(-3), -3, true},
      {"boolean", Variant(true), -1, true},
      {"date", Variant::Date(38717.75), 38717.75, true},
      {"text number", Variant(" 2.5 "), 2.5, true},
      {"text false", Variant("False"), 0, false},
      {"gb digits", Variant::Ansi("12", 936), 12, true},
  };
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.number);
    EXPECT_EQ(c.value.ToBool(), c.flag);
  }
  // Text dates accept "/" or "-", with "T" or a space before the time. A time alone gives only the
  // fraction ("06:00" is 0.25), and a plain number is taken as a day count.
  struct DateCase {
    const char* text;
    double date;
  } dates[] = {
      {"2005/12/31 18:00", 38717.75}, {"2005-12-31T06:00:00", 38717.25}, {"06:00", 0.25}, {"38717.5", 38717.5},
      {"1899-12-29 06:00", -1.25},
  };
  for (const auto& c : dates) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(Variant(c.text).ToDate(), c.date);
  }
  EXPECT_THROW(Variant::Null().ToDouble(), EVariantError);
  EXPECT_THROW(Variant::Null().ToBool(), EVariantError);
  // Impossible calendar values raise rather than rolling over into the next month or day.
  EXPECT_THROW(Variant("2005-02-30").ToDate(), EVariantError);
  EXPECT_THROW(Variant("25:00").ToDate(), EVariantError);
  EXPECT_THROW(Variant::ArrayOf({1}).ToDouble(), EVariantError);
  // Doubles write the shortest exponent, without a plus sign or leading zeros.
  EXPECT_EQ(Variant(1e20).ToString(), "1E20");
  EXPECT_EQ(Variant(-1.5e-7).ToString(), "-1.5E-7");
  EXPECT_EQ(Variant(12345678901234.25).ToString(), "12345678901234.3");  // exactly halfway at 15 digits
  // A date whose day part is 0 shows only its time.
  EXPECT_EQ(Variant::Date(0.25).ToString(), "06:00:00");
}

// The ANSI Variant keeps its bytes and code page. ToString decodes it to the same text as the
// Unicode Variant, yet == still tells the two kinds apart, and AsAnsi returns the stored bytes
// unchanged.
TEST(Variant, StringKindsStayApart) {
  Variant ansi = Variant::Ansi(EncodeCodePage("组合单", 936), 936);
  Variant wide("组合单");
  EXPECT_TRUE(ansi.IsAnsiString());
  EXPECT_TRUE(wide.IsUnicodeString());
  EXPECT_EQ(ansi.ToString(), "组合单");
  EXPECT_FALSE(ansi == wide);
  EXPECT_EQ(ansi.AsAnsi().Bytes, "\xD7\xE9\xBA\xCF\xB5\xA5");
}

// Copying duplicates nested arrays, so writing through copy[3][0] leaves a unchanged. Redim moves
// only the high bound, keeping elements and leaving new slots empty.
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

TEST(Variant, NestedArraysAreCopiedAtEveryLevel) {
  Variant inner = Variant::ArrayOf({"深"});
  Variant outer = Variant::ArrayOf({Variant::ArrayOf({inner}), 1});
  Variant copy = outer;
  copy[0][0][0] = "changed";
  EXPECT_EQ(outer[0][0][0].ToString(), "深");
  // Equality compares elements at every level, so a copy differs after one nested change and is
  // equal again after reassignment.
  EXPECT_TRUE(copy == copy);
  EXPECT_FALSE(copy == outer);
  copy = outer;
  EXPECT_TRUE(copy == outer);
}

// A moved-from Variant is Empty with no dimensions, and moving a Variant into itself keeps its
// value.
TEST(Variant, MovedFromVariantsAreEmpty) {
  Variant array = Variant::ArrayOf({1, 2});
  Variant taken = std::move(array);
  EXPECT_TRUE(array.IsEmpty());  // NOLINT(bugprone-use-after-move): the moved-from state is what is tested
  Variant copy = array;
  EXPECT_TRUE(copy.IsEmpty());
  Variant grid = Variant::Array2(0, 1, 0, 1);
  taken = std::move(grid);
  EXPECT_EQ(taken.DimCount(), 2);
  EXPECT_EQ(grid.DimCount(), 0);  // NOLINT(bugprone-use-after-move)
  taken = std::move(taken);
  EXPECT_EQ(taken.DimCount(), 2);
}

// The right side lives inside the left side's array, so assignment must take the value before the
// old array goes; both the copy and the move forms are checked.
TEST(Variant, AVariantTakesAnElementOfItsOwnArray) {
  Variant params = Variant::ArrayOf({7, "x"});
  params = params[0];
  EXPECT_EQ(params.ToInt(), 7);
  Variant nested = Variant::ArrayOf({Variant::ArrayOf({"inner"}), 1});
  nested = std::move(nested[0]);
  EXPECT_EQ(nested[0].ToString(), "inner");
}

// The element count is high - low + 1. INT32_MIN..INT32_MAX is 2^32 elements and 0 - INT32_MIN + 1
// is 2^31 + 1, both beyond a 32-bit count, so both raise.
TEST(Variant, ArrayBoundsAtTheEdgesOfTheIndexRange) {
  EXPECT_EQ(Variant::Array(INT32_MIN, INT32_MIN).HighBound(), INT32_MIN);
  EXPECT_EQ(Variant::Array(INT32_MAX, INT32_MAX).LowBound(), INT32_MAX);
  EXPECT_THROW(Variant::Array(INT32_MIN, INT32_MAX), EVariantError);  // more elements than an index counts
  EXPECT_THROW(Variant::Array2(0, 0, INT32_MIN, 0), EVariantError);
  Variant list = Variant::Array(INT32_MIN, INT32_MIN);
  list.Redim(INT32_MIN + 1);
  EXPECT_EQ(list.HighBound(), INT32_MIN + 1);
}

// ArrayOf starts at 0. Redim(0) keeps one element, Redim(-1) leaves none, and a high bound two
// below the low bound raises, as Array(2, 0) does.
TEST(Variant, RedimShrinksAndGrowsFromNothing) {
  Variant list = Variant::ArrayOf({"a", "b", "c"});
  list.Redim(0);
  EXPECT_EQ(list.HighBound(), 0);
  EXPECT_EQ(list[0].ToString(), "a");
  EXPECT_THROW(list.At(1), EVariantError);
  list.Redim(-1);
  EXPECT_EQ(list.HighBound(), -1);
  EXPECT_THROW(list.Redim(-2), EVariantError);

  Variant grid = Variant::Array2(1, 2, 0, -1);  // two rows, no columns yet
  // On a two-dimensional array Redim moves the last dimension's high bound, so the columns become
  // 0..1.
  grid.Redim(1);
  grid.Put(2, 1, "x");
  EXPECT_EQ(grid.At(2, 1).ToString(), "x");
  EXPECT_TRUE(grid.At(1, 0).IsEmpty());
  EXPECT_THROW(grid.At(3, 0), EVariantError);
  EXPECT_THROW(Variant::Array(2, 0), EVariantError);
}

// Cells keep their indices when columns are added, and a single index on a two-dimensional array
// raises.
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

// The reference reads and writes target itself, so a write through Deref shows in both.
TEST(Variant, ByReferenceArgumentsWriteThrough) {
  Variant target = 1;
  Variant ref = Variant::ByRef(target);
  EXPECT_TRUE(ref.IsByRef());
  ref.Deref() = "changed";
  EXPECT_EQ(target.ToString(), "changed");
  EXPECT_EQ(ref.ToString(), "changed");
}

// Days before 1899-12-30 are negative, and the time fraction takes the same sign. 1899-12-29 06:00
// is day -1 plus 0.25, written -1.25. 1899-12-28 18:00 is -2.75.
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
      {{1899, 12, 28, 18}, -2.75},
      {{1800, 1, 1}, -36522},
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
  // 2005 is not a leap year, so February 29 fails, while 2000-02-29 encodes above.
  EXPECT_FALSE(TryEncodeDate(2005, 2, 29, unused));
  EXPECT_EQ(Variant::Date(38717.75).ToString(), "2005-12-31 18:00:00");
  // A time that rounds up to midnight belongs to the next day, before 1899-12-30 as after it.
  struct Midnight {
    double value;
    int day;
  } midnights[] = {{1.99999999999, 1}, {-0.99999999999, 31}, {-1.99999999999, 30}, {-2.99999999999, 29}};
  // Example: -0.99999999999 is 1899-12-30 at a time just short of midnight, which rounds to 00:00
  // on 12-31.
  for (const auto& m : midnights) {
    SCOPED_TRACE(m.value);
    DateTimeParts p = DecodeDateTime(m.value);
    EXPECT_EQ(p.Day, m.day);
    EXPECT_EQ(p.Hour, 0);
  }
  EXPECT_DOUBLE_EQ(Variant("2005-12-31").ToDate(), 38717);
}

// The year is padded to four digits, so year 1 gives "00010101".
TEST(DateTime, DayAsEightDigits) {
  const std::pair<double, const char*> cases[] = {
      {0, "18991230"},        {38717.75, "20051231"},          {-1.25, "18991229"},
      {-36522, "18000101"},   {EncodeDate(1, 1, 1), "00010101"}, {EncodeDate(9999, 12, 31), "99991231"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(DateToYMDStr(value), text) << value;
}
