/*
 * Tests the text form of date rule entries, and how entries are placed against option captions and
 * applied to option values. An entry names a component, says whether it is a range or a single
 * date, and holds Begin and End rules. EncodeDateRuleEntry joins its fields with the \x03 byte,
 * and DecodeDateRuleEntry checks every field and raises EDateRuleError on anything out of range.
 * WithOptionPositions sets each entry's Position to the index of its component among the captions.
 * ApplyDynamicDates then uses that Position to rewrite the matching value from a run day, and the
 * Scheme helpers give the same dates as plain texts.
 */
#include "DateRuleEntry.h"

#include <gtest/gtest.h>

namespace {

// The field separator, both in entry texts and in scheme range values.
const std::string S = "\x03";

// The arguments follow TDateRule's field order: Follows, Count, Unit, Mode, Days.
TDateRule Rule(bool follows, int count, TDateRuleUnit unit, TDateRuleMode mode, int days) {
  return TDateRule{follows, count, unit, mode, days};
}

// A range value [#4, begin, end] as the option values carry it.
Variant Range(const char* begin, const char* end) {
  return Variant::ArrayOf({Variant("\x04"), Variant(begin), Variant(end)});
}

TEST(DateRuleEntryTest, FreshEntriesAsTheEditorsWriteThem) {
  // A new range entry encodes as kind 0, the name, Begin's five fields (flag N, count, unit, mode,
  // days), End's five fields and a final D, which makes 13 fields.
  EXPECT_EQ(EncodeDateRuleEntry(NewDateRuleEntry("sp02", true, false)),
            "0" + S + "sp02" + S + "N" + S + "0" + S + "0" + S + "0" + S + "0" + S + "N" + S + "0" + S + "0" + S + "0" +
                S + "0" + S + "D");
  // A single-date entry has kind 1 and only Begin's five fields. A true third argument turns the
  // final marker into M, which is used for the year-month entry in FirstRunValues.
  EXPECT_EQ(EncodeDateRuleEntry(NewDateRuleEntry("ed05", false, true)),
            "1" + S + "ed05" + S + "N" + S + "0" + S + "0" + S + "0" + S + "0" + S + "M");
}

TEST(DateRuleEntryTest, RoundTrips) {
  TDateRuleEntry range = NewDateRuleEntry("sp02", true, false);
  // Counts of ±99 and days of ±999 are accepted, while 100 and 1000 are refused in
  // MalformedEntriesRaise.
  range.Begin = Rule(true, -1, TDateRuleUnit::Month, TDateRuleMode::FirstDay, 0);
  range.End = Rule(true, -99, TDateRuleUnit::Week, TDateRuleMode::PlusMinus, -999);
  // A set Position is written as an extra field after the marker, so it must survive the round
  // trip as well.
  range.Position = 14;
  TDateRuleEntry single = NewDateRuleEntry("edDay", false, true);
  single.Begin = Rule(true, 99, TDateRuleUnit::Month, TDateRuleMode::LastDay, 999);
  for (const TDateRuleEntry& entry : {range, single, NewDateRuleEntry("x", false, false)})
    EXPECT_EQ(DecodeDateRuleEntry(EncodeDateRuleEntry(entry)), entry) << EncodeDateRuleEntry(entry);

  const std::vector<TDateRuleEntry> entries{range, single};
  // The Variant array has bounds 0..2: element 0 holds the count 2, followed by one entry text for
  // each entry.
  Variant dates = EncodeDynamicDates(entries);
  EXPECT_EQ(dates.LowBound(), 0);
  EXPECT_EQ(dates.HighBound(), 2);
  EXPECT_EQ(dates[0], Variant(2));
  EXPECT_EQ(dates[1].ToString(), EncodeDateRuleEntry(range));
  EXPECT_EQ(DecodeDynamicDates(dates), entries);
  // An empty list still carries its count of 0.
  EXPECT_EQ(EncodeDynamicDates({}), Variant::ArrayOf({Variant(0)}));
  EXPECT_TRUE(DecodeDynamicDates(EncodeDynamicDates({})).empty());
  // Travelling in the database's code page changes nothing.
  Variant ansi = dates;
  ansi[1] = Variant::Ansi(dates[1].ToString(), 936);
  EXPECT_EQ(DecodeDynamicDates(ansi), entries);
}

TEST(DateRuleEntryTest, AnEntrySubmittedTwiceReadsItsFirstPosition) {
  // A second position field after the first is accepted, and Position reads as 3.
  TDateRuleEntry entry = DecodeDateRuleEntry("1" + S + "ed" + S + "Y" + S + "1" + S + "0" + S + "0" + S + "2" + S + "D" +
                                             S + "3" + S + "3");
  EXPECT_EQ(entry.Position, 3);
}

TEST(DateRuleEntryTest, MalformedEntriesRaise) {
  // A valid single entry: kind 1, name ed, Begin fields Y/1/0/0/2 and marker D. Each bad text
  // below changes one thing in it.
  const std::string good = "1" + S + "ed" + S + "Y" + S + "1" + S + "0" + S + "0" + S + "2" + S + "D";
  // Refused cases: kind 2; too few fields; a range with only single-entry fields; an empty name; a
  // lower-case flag; a count of 100 or -100; unit 2; mode 3; days of 1000; a count that is not a
  // number; a marker other than D or M; and a Position of 0 or one that is not a number.
  const std::string bad[] = {
      "",
      "2" + S + "ed" + S + "Y" + S + "1" + S + "0" + S + "0" + S + "2" + S + "D",   // kind
      "1" + S + "ed" + S + "Y" + S + "1" + S + "0" + S + "0" + S + "2",             // too short
      "0" + S + "sp" + S + "Y" + S + "1" + S + "0" + S + "0" + S + "2" + S + "D",   // a range needs 13
      "1" + S + "" + S + "Y" + S + "1" + S + "0" + S + "0" + S + "2" + S + "D",     // name
      "1" + S + "ed" + S + "y" + S + "1" + S + "0" + S + "0" + S + "2" + S + "D",   // flag
      "1" + S + "ed" + S + "Y" + S + "100" + S + "0" + S + "0" + S + "2" + S + "D", // count
      "1" + S + "ed" + S + "Y" + S + "-100" + S + "0" + S + "0" + S + "2" + S + "D",
      "1" + S + "ed" + S + "Y" + S + "1" + S + "2" + S + "0" + S + "2" + S + "D",   // unit
      "1" + S + "ed" + S + "Y" + S + "1" + S + "0" + S + "3" + S + "2" + S + "D",   // mode
      "1" + S + "ed" + S + "Y" + S + "1" + S + "0" + S + "0" + S + "1000" + S + "D",  // days
      "1" + S + "ed" + S + "Y" + S + "x" + S + "0" + S + "0" + S + "2" + S + "D",
      "1" + S + "ed" + S + "Y" + S + "1" + S + "0" + S + "0" + S + "2" + S + "X",   // marker
      good + S + "0",                                                             // position
      good + S + "p",
  };
  EXPECT_NO_THROW(DecodeDateRuleEntry(good));
  for (const std::string& text : bad) EXPECT_THROW(DecodeDateRuleEntry(text), EDateRuleError) << text;
  // Encoding refuses a name that contains the separator, since the text could not be split back
  // correctly.
  EXPECT_THROW(EncodeDateRuleEntry(NewDateRuleEntry("sp" + S + "02", true, false)), EDateRuleError);
  EXPECT_THROW(DecodeDynamicDates(Variant("x")), EDateRuleError);
  // The count in element 0 must match the number of entry texts that follow it.
  EXPECT_THROW(DecodeDynamicDates(Variant::ArrayOf({Variant(2), Variant(good)})), EDateRuleError);  // count
  // An entry element that is not text is refused.
  EXPECT_THROW(DecodeDynamicDates(Variant::ArrayOf({Variant(1), Variant(3)})), EDateRuleError);
}

TEST(DateRuleEntryTest, OptionPositions) {
  // Option captions: [1..3] of [caption, component name].
  Variant captions = Variant::Array(0, 3);
  captions[1] = Variant::ArrayOf({Variant("单号"), Variant("sp01")});
  // The component name may be an 8-bit string and still matches.
  captions[2] = Variant::ArrayOf({Variant("组合日期"), Variant::Ansi("sp02", 936)});
  captions[3] = Variant::ArrayOf({Variant("打印日期"), Variant("edPrintDate")});
  std::vector<TDateRuleEntry> entries{NewDateRuleEntry("sp02", true, false),
                                      NewDateRuleEntry("edPrintDate", false, false)};
  entries[1].Position = 9;  // left by an earlier submission: replaced, not kept
  // Position becomes the index of the caption whose component name equals the entry's name: sp02
  // is at 2 and edPrintDate at 3, which replaces the old 9.
  std::vector<TDateRuleEntry> placed = WithOptionPositions(entries, captions);
  EXPECT_EQ(placed[0].Position, 2);
  EXPECT_EQ(placed[1].Position, 3);
  EXPECT_EQ(WithOptionPositions(placed, captions), placed);  // a second submission sends the same
  // A name with no matching caption raises instead of leaving Position unset.
  EXPECT_THROW(WithOptionPositions({NewDateRuleEntry("sp09", true, false)}, captions), EDateRuleError);
}

TEST(DateRuleEntryTest, FirstRunValues) {
  // Five entries placed at positions 1..5, one for each case: both ends follow, only End follows,
  // a single date, a year-month, and nothing follows.
  TDateRuleEntry range = NewDateRuleEntry("sp02", true, false);
  range.Begin = Rule(true, -1, TDateRuleUnit::Month, TDateRuleMode::FirstDay, 0);
  range.End = Rule(true, -1, TDateRuleUnit::Month, TDateRuleMode::LastDay, 0);
  range.Position = 1;
  TDateRuleEntry endOnly = NewDateRuleEntry("sp03", true, false);
  endOnly.End = Rule(true, 0, TDateRuleUnit::Week, TDateRuleMode::PlusMinus, 0);
  endOnly.Position = 2;
  TDateRuleEntry single = NewDateRuleEntry("ed04", false, false);
  single.Begin = Rule(true, 1, TDateRuleUnit::Week, TDateRuleMode::PlusMinus, 2);
  single.Position = 3;
  TDateRuleEntry month = NewDateRuleEntry("ed05", false, true);
  month.Begin = Rule(true, -2, TDateRuleUnit::Week, TDateRuleMode::PlusMinus, 0);
  month.Position = 4;
  TDateRuleEntry unticked = NewDateRuleEntry("ed06", false, false);
  unticked.Position = 5;

  Variant values = Variant::Array(0, 5);
  values[1] = Range("20200101", "20200131");
  values[2] = Range("20200101", "20200131");
  values[3] = Variant::Ansi("20200101", 936);
  values[4] = Variant("202001");
  values[5] = Variant("20200101");
  // From the run day 20240115: the range goes one month back to its first and last days, giving
  // 20231201 to 20231231. endOnly's End, week 0 with 0 days, is the run day itself. single moves
  // one week on plus 2 days, giving 20240124. For the year-month value only the count applies, so
  // -2 takes 202401 to 202311. unticked is left as it was.
  Variant result = ApplyDynamicDates(values, {range, endOnly, single, month, unticked}, "20240115");
  EXPECT_EQ(result[1], Range("20231201", "20231231"));
  EXPECT_EQ(result[2], Range("20200101", "20240115"));  // the typed begin is kept
  EXPECT_EQ(result[3], Variant::Ansi("20240124", 936));  // in the value's own string kind
  EXPECT_EQ(result[4], Variant("202311"));
  EXPECT_EQ(result[5], Variant("20200101"));
  EXPECT_EQ(values[1], Range("20200101", "20200131"));  // the input is not touched

  // No run day (the hourly style's empty base) leaves nothing to follow.
  EXPECT_THROW(ApplyDynamicDates(values, {range}, ""), EDateRuleError);
  // An entry with nothing to follow needs no run day, and the result equals the input.
  EXPECT_EQ(ApplyDynamicDates(values, {unticked}, ""), values);
  // A seven-character base is neither a date nor a year-month.
  EXPECT_THROW(ApplyDynamicDates(values, {range}, "2024011"), EDateRuleError);
  // An entry without its place, or whose value is of another kind, refuses rather than sending nothing.
  TDateRuleEntry unplaced = range;
  unplaced.Position = 0;
  // Position 0 is below the values' first used index, and 6 is past their upper bound of 5; both
  // raise.
  EXPECT_THROW(ApplyDynamicDates(values, {unplaced}, "20240115"), EDateRuleError);
  unplaced.Position = 6;
  EXPECT_THROW(ApplyDynamicDates(values, {unplaced}, "20240115"), EDateRuleError);
  TDateRuleEntry wrongKind = range;
  wrongKind.Position = 3;
  // Position 3 holds a plain string, not a range array, so the range entry cannot apply there.
  EXPECT_THROW(ApplyDynamicDates(values, {wrongKind}, "20240115"), EDateRuleError);
  TDateRuleEntry tooFar = single;
  tooFar.Begin = Rule(true, 99, TDateRuleUnit::Month, TDateRuleMode::LastDay, 0);
  // 99 months after January 9999 is past year 9999, so there is no date to give.
  EXPECT_THROW(ApplyDynamicDates(values, {tooFar}, "99990115"), EDateRuleError);
}

TEST(DateRuleEntryTest, SchemeDateRules) {
  TDateRuleEntry single = NewDateRuleEntry("ed04", false, false);
  single.Begin = Rule(true, -1, TDateRuleUnit::Month, TDateRuleMode::FirstDay, 0);
  // SchemeDateValue applies Begin to the base, and an empty base gives an empty text.
  EXPECT_EQ(SchemeDateValue(single, "20240115"), "20231201");
  EXPECT_EQ(SchemeDateValue(single, ""), "");
  single.Begin.Follows = false;
  EXPECT_EQ(SchemeDateValue(single, "20240115"), "20240115");

  TDateRuleEntry range = NewDateRuleEntry("sp02", true, false);
  range.Begin = Rule(true, -1, TDateRuleUnit::Month, TDateRuleMode::FirstDay, 0);
  range.End = Rule(true, -1, TDateRuleUnit::Month, TDateRuleMode::LastDay, 0);
  // SchemeRangeValue applies Begin to the first base and End to the second, then joins the two
  // results with the separator.
  EXPECT_EQ(SchemeRangeValue(range, "20240115", "20240120"), "20231201" + S + "20231231");
  EXPECT_EQ(SchemeRangeValue(range, "", "20240120"), S + "20231231");  // an empty begin stays empty
  range.End.Follows = false;
  EXPECT_EQ(SchemeRangeValue(range, "20240115", "20240120"), "20231201" + S + "20240120");
  // Begin still follows, so its slashed base has to be read, and it raises.
  EXPECT_THROW(SchemeRangeValue(range, "2024/01/15", ""), EDateRuleError);
}

}  // namespace
