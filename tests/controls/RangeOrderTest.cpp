// Whether a range is put in order, by value type, and how its texts are read for that.

#include <gtest/gtest.h>

#include "DateTime.h"
#include "RangeOrder.h"

namespace {

// Name becomes the test name suffix through the lambda at the end of the instantiation, so each
// name must be unique and valid in a test name.
struct ExchangeCase {
  const char* Name;
  TRangeRule Rule;
  const char* Begin;
  const char* End;
  bool Exchanged;
};

// The other fields keep TRangeRule's defaults. The date type defaults to dt_NoneCare, and the date
// reading test below shows that type reading every text as 0.
TRangeRule RuleOf(TValueType type, TDateType dateType = dt_NoneCare) {
  TRangeRule rule;
  rule.ValueType = type;
  rule.DateType = dateType;
  return rule;
}

// These helpers take the rule by value and return the changed copy, so a case can be built inline
// in the Values list.
TRangeRule WithBlank(TRangeRule rule, const char* blank) {
  rule.BlankText = blank;
  return rule;
}

TRangeRule WithDiscard(TRangeRule rule, bool use, const char* discard) {
  rule.UseDiscard = use;
  rule.Discard = discard;
  return rule;
}

// With AutoChangeDateSite off, a date range is not exchanged; compare date_not_ordered with
// date_as_text.
TRangeRule WithoutDateOrder(TRangeRule rule) {
  rule.AutoChangeDateSite = false;
  return rule;
}

class ExchangeTest : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeTest, SidesAreComparedByTheValueType) {
  const ExchangeCase& c = GetParam();
  // True means the begin and end texts should be swapped.
  EXPECT_EQ(RangeNeedsExchange(c.Rule, c.Begin, c.End), c.Exchanged);
}

// Strings and times compare byte by byte, so "10" sorts before "9", while numbers and floats
// compare by value. A side that is empty, equals BlankText, or (with UseDiscard on) equals the
// trimmed Discard text is never moved. An unreadable number or date reads as 0, so it stays put as
// the begin and moves as the end. "094/12" reads as 1 December 2005, which is later than 15
// January.
INSTANTIATE_TEST_SUITE_P(
    ValueTypes, ExchangeTest,
    ::testing::Values(
        ExchangeCase{"string_by_bytes", RuleOf(vt_String), "B002", "A001", true},
        ExchangeCase{"string_in_order", RuleOf(vt_String), "A001", "B002", false},
        ExchangeCase{"string_digits_by_bytes", RuleOf(vt_String), "10", "9", false},
        ExchangeCase{"string_empty_side", RuleOf(vt_String), "", "A001", false},
        ExchangeCase{"string_blank_side", WithBlank(RuleOf(vt_String), "    -  "), "    -  ", "A", false},
        ExchangeCase{"string_discarded_side", WithDiscard(RuleOf(vt_String), true, "*"), "Z", "*", false},
        ExchangeCase{"string_discard_unused", WithDiscard(RuleOf(vt_String), false, "*"), "Z", "*", true},
        ExchangeCase{"string_discard_trimmed", WithDiscard(RuleOf(vt_String), true, "*"), "Z", " * ", false},
        ExchangeCase{"time_by_bytes", RuleOf(vt_Time), "23:00", "08:00", true},
        ExchangeCase{"number_by_value", RuleOf(vt_Number), "10", "9", true},
        ExchangeCase{"number_in_order", RuleOf(vt_Number), "9", "10", false},
        ExchangeCase{"number_unreadable_begin", RuleOf(vt_Number), "abc", "5", false},
        ExchangeCase{"number_unreadable_end", RuleOf(vt_Number), "5", "abc", true},
        ExchangeCase{"number_beyond_32_bits", RuleOf(vt_Number), "9999999999", "10", true},
        ExchangeCase{"number_negative", RuleOf(vt_Number), "-3", "-10", true},
        ExchangeCase{"date_as_text", RuleOf(vt_Date), "2005/12/31", "2005/01/01", true},
        ExchangeCase{"date_not_ordered", WithoutDateOrder(RuleOf(vt_Date)), "2005/12/31", "2005/01/01", false},
        ExchangeCase{"date_blank_side", WithBlank(RuleOf(vt_Date, dt_YYYYMMDD), "    /  /  "), "2005/12/31",
                     "    /  /  ", false},
        ExchangeCase{"date_minguo_month", RuleOf(vt_Date, dt_YYYMMDD), "094/12", "094/01/15", true},
        ExchangeCase{"date_minguo_in_order", RuleOf(vt_Date, dt_YYYMMDD), "094/01/15", "094/12", false},
        ExchangeCase{"date_unreadable_begin_stays", RuleOf(vt_Date, dt_YYYYMMDD), "2005/13/45", "2005/01/01", false},
        ExchangeCase{"date_unreadable_end_moves", RuleOf(vt_Date, dt_YYYYMMDD), "2005/01/01", "2005/13/45", true},
        ExchangeCase{"date_day_first", RuleOf(vt_Date, dt_DDMMYYYY), "01/02/2006", "31/12/2005", true},
        ExchangeCase{"date_day_first_in_order", RuleOf(vt_Date, dt_DDMMYYYY), "31/12/2005", "01/02/2006", false},
        ExchangeCase{"date_month_first_month_only", RuleOf(vt_Date, dt_MMDDYYYY), "12/2005", "11/15/2005", true},
        ExchangeCase{"float_by_value", RuleOf(vt_Float), "1.5", "1.05", true},
        ExchangeCase{"float_leading_zero_kept", RuleOf(vt_Float), "1.05", "1.5", false},
        ExchangeCase{"float_whole_number", RuleOf(vt_Float), "2", "1.9", true},
        ExchangeCase{"float_negative_fraction", RuleOf(vt_Float), "-0.5", "0.25", false},
        ExchangeCase{"float_unreadable_fraction", RuleOf(vt_Float), "1.x", "0.5", true},
        ExchangeCase{"other_mask_never", RuleOf(vt_OtherMask), "B", "A", false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct DateCase {
  const char* Text;
  TDateType Type;
  const char* Sign;
  int Year, Month, Day;  // 0: reads as 0
};

class OrderDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(OrderDateTest, ADateTextReadsInTheOrderOfItsType) {
  const DateCase& c = GetParam();
  // All rows share the blank text "    /  /  ", and a Year of 0 marks a text that must read as 0.
  const double expected = c.Year == 0 ? 0 : EncodeDate(c.Year, c.Month, c.Day);
  EXPECT_EQ(ReadOrderDate(c.Text, c.Type, c.Sign, "    /  /  "), expected) << c.Text;
}

// Month-only texts take day 1, spaces around the parts are allowed, and a year of 94 in either the
// two- or three-digit form reads as 2005. A wrong separator, an impossible day, a non-digit, an
// extra part, an empty text or sign, and dt_NoneCare all read 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, OrderDateTest,
    ::testing::Values(DateCase{"2005/12/31", dt_YYYYMMDD, "/", 2005, 12, 31},
                      DateCase{" 2005 / 12 / 31 ", dt_YYYYMMDD, "/", 2005, 12, 31},
                      DateCase{"2005/12", dt_YYYYMMDD, "/", 2005, 12, 1},
                      DateCase{"12/31/2005", dt_MMDDYYYY, "/", 2005, 12, 31},
                      DateCase{"12/2005", dt_MMDDYYYY, "/", 2005, 12, 1},
                      DateCase{"31/12/2005", dt_DDMMYYYY, "/", 2005, 12, 31},
                      DateCase{"12/2005", dt_DDMMYYYY, "/", 2005, 12, 1},
                      DateCase{"94/12/31", dt_YYMMDD, "/", 2005, 12, 31},
                      DateCase{"094/12", dt_YYYMMDD, "/", 2005, 12, 1},
                      DateCase{"2005-12-31", dt_YYYYMMDD, "-", 2005, 12, 31},
                      DateCase{"2005-12-31", dt_YYYYMMDD, "/", 0, 0, 0},
                      DateCase{"2005/02/30", dt_YYYYMMDD, "/", 0, 0, 0},
                      DateCase{"2005/1x/31", dt_YYYYMMDD, "/", 0, 0, 0},
                      DateCase{"2005/12/31/1", dt_YYYYMMDD, "/", 0, 0, 0},
                      DateCase{"", dt_YYYYMMDD, "/", 0, 0, 0},
                      DateCase{"/  /", dt_YYYYMMDD, "/", 0, 0, 0},
                      DateCase{"2005/12/31", dt_YYYYMMDD, "", 0, 0, 0},
                      DateCase{"2005/12/31", dt_NoneCare, "/", 0, 0, 0}));

// Integers are trimmed at the ends, but a text with an inner space reads 0, and so does one that
// overflows.
TEST(OrderNumbers, IntegerAndFloatReading) {
  EXPECT_EQ(ReadOrderInteger(" 42 "), 42);
  EXPECT_EQ(ReadOrderInteger("4 2"), 0);
  EXPECT_EQ(ReadOrderInteger("99999999999999999999"), 0);
  // Floats allow spaces around the point, read an unreadable whole part as 0 ("abc.5" gives 0.5),
  // and accept a missing fraction. A 401-digit fraction still reads as 1 under the double
  // comparison.
  EXPECT_DOUBLE_EQ(ReadOrderFloat("1.05"), 1.05);
  EXPECT_DOUBLE_EQ(ReadOrderFloat(" 3 . 25 "), 3.25);
  EXPECT_DOUBLE_EQ(ReadOrderFloat("-2.5"), -2.5);
  EXPECT_DOUBLE_EQ(ReadOrderFloat("abc.5"), 0.5);
  EXPECT_DOUBLE_EQ(ReadOrderFloat("7."), 7);
  EXPECT_DOUBLE_EQ(ReadOrderFloat("1." + std::string(400, '0') + "1"), 1);
}

}  // namespace
