/*
 * Reads the ten option values of a job into the report's selection filter, the conditions its
 * header shows and its layout choices. The constructor first checks that both the caption and the
 * value arrays run from 1 to 10. It then reads options 1 to 3 through ReadOrders and ReadDates,
 * options 4 to 6 as choices or a flag, options 7 and 8 through ReadLines, and options 9 and 10 as
 * the date type and print date. Each of the first six options appends one entry to Conditions, so
 * the entries follow the option order. Any value not of its kind raises EReportError.
 */
#include "TReportConditions.h"

#include "Text.h"

namespace {

// Both arrays must hold exactly this many elements, from index 1.
constexpr int ReportOptions = 10;
// The first element of an option array, as a one-character string, tells a range from a list.
const char RangeMark = '\x04';
const char ListMark = '\x05';

// Every value is dereferenced before it is inspected, so a by-reference variant reads like its
// target.
const Variant& Plain(const Variant& v) { return v.Deref(); }

// A blank value gives empty text, and an array raises.
std::string TextOf(const Variant& v) {
  const Variant& value = Plain(v);
  if (value.IsBlank()) return {};
  if (value.IsArray()) throw EReportError("a text was expected, an array was found");
  return value.ToString();
}

// An order number as the selection compares it: order type and number without the separator
// and the blanks of the entry mask.
std::string OrderKey(const std::string& text) {
  std::string key;
  for (char c : text)
    if (c != '-' && c != ' ') key += c;
  return key;
}

// Only a one-dimensional array from index 0 with at least one element can be marked. A blank value
// or a plain string gives false.
bool IsMarked(const Variant& value, char mark) {
  if (!value.IsArray() || value.DimCount() != 1 || value.LowBound(1) != 0 || value.HighBound(1) < 0) return false;
  const Variant& first = Plain(value.At(0));
  return first.IsString() && first.ToString() == std::string(1, mark);
}

// The 1-based index of a choice [index, text].
int ChoiceOf(const Variant& v, const char* what) {
  // The number is read at the array's own low bound, so choices from 0 and from 1 both work. A
  // failed conversion is turned into EReportError.
  const Variant& value = Plain(v);
  if (!value.IsArray() || value.HighBound(1) < value.LowBound(1))
    throw EReportError(std::string("The ") + what + " is not a choice [index, text]");
  try {
    return Plain(value.At(value.LowBound(1))).ToInt();
  } catch (const EVariantError&) {
    throw EReportError(std::string("The ") + what + " has no number");
  }
}

std::string ChoiceText(const Variant& v) {
  const Variant& value = Plain(v);
  // The text is the element after the index when there is one, else empty. For example, [2,
  // "Document date"] gives "Document date".
  return value.HighBound(1) > value.LowBound(1) ? TextOf(value.At(value.LowBound(1) + 1)) : std::string();
}

}  // namespace

TReportConditions::TReportConditions(const Variant& captionArray, const Variant& valueArray) {
  const Variant& captions = Plain(captionArray);
  const Variant& values = Plain(valueArray);
  // Both arrays pass the same shape check before any element is read.
  for (const Variant* array : {&captions, &values})
    if (!array->IsArray() || array->DimCount() != 1 || array->LowBound(1) != 1 || array->HighBound(1) != ReportOptions)
      throw EReportError("The report expects 10 options, numbered from 1");
  // A caption may itself be an array, of which only the first element is used.
  auto caption = [&](int i) {
    const Variant& c = Plain(captions.At(i));
    return c.IsArray() && c.HighBound(1) >= c.LowBound(1) ? TextOf(c.At(c.LowBound(1))) : TextOf(c);
  };
  // ReadOrders and ReadDates push their own entries into Conditions, so these calls must stay in
  // option order.
  ReadOrders(Plain(values.At(1)), caption(1));
  ReadDates(Plain(values.At(2)), caption(2), Filter.AssemblyFrom, Filter.AssemblyTo);
  ReadDates(Plain(values.At(3)), caption(3), Filter.DocumentFrom, Filter.DocumentTo);

  int sort = ChoiceOf(values.At(4), "sort order");
  if (sort < 1 || sort > 2) throw EReportError("The sort order " + std::to_string(sort) + " is not 1 or 2");
  // Choice 1 sorts by assembly date and choice 2 by document date.
  Filter.ByDocumentDate = sort == 2;
  Conditions.push_back({caption(4), ChoiceText(values.At(4)), {}, {}, false, false, false});

  // The status choice indexes this table minus one, so choice 4 selects its last, empty, entry.
  static const char* const Statuses[] = {"Y", "N", "V", ""};
  int status = ChoiceOf(values.At(5), "approval status");
  if (status < 1 || status > 4) throw EReportError("The approval status " + std::to_string(status) + " is not 1 to 4");
  Filter.Status = Statuses[status - 1];
  Conditions.push_back({caption(5), ChoiceText(values.At(5)), {}, {}, false, false, false});

  // The flag is trimmed and upper-cased, so " y " passes as "Y".
  std::string cost = UpperCase(Trim(TextOf(values.At(6))));
  if (cost != "Y" && cost != "N") throw EReportError("The cost flag is not Y or N");
  ShowCost = cost == "Y";
  Conditions.push_back({caption(6), cost, {}, {}, false, false, false});

  SignOff = ReadLines(values.At(7), "sign-off");
  Footer = ReadLines(values.At(8), "page footer");
  // Unlike the other choices, the date type accepts 0.
  DateType = ChoiceOf(values.At(9), "date type");
  if (DateType < 0 || DateType > 5) throw EReportError("The date type " + std::to_string(DateType) + " is not 0 to 5");
  PrintDate = Trim(TextOf(values.At(10)));
}

void TReportConditions::ReadOrders(const Variant& value, const std::string& caption) {
  Shown shown{caption, {}, {}, {}, false, false, false};
  // A range keeps order keys for the filter and the trimmed entered text for display.
  if (IsMarked(value, RangeMark)) {
    if (value.HighBound(1) != 2) throw EReportError("The order-number range is not [#4, begin, end]");
    Filter.OrderFrom = OrderKey(TextOf(value.At(1)));
    Filter.OrderTo = OrderKey(TextOf(value.At(2)));
    shown.IsRange = true;
    shown.From = Trim(TextOf(value.At(1)));
    shown.To = Trim(TextOf(value.At(2)));
  } else if (IsMarked(value, ListMark)) {
    // The loop starts at 1 to skip the mark at index 0. Rows whose key is empty are dropped from
    // both the filter and the display.
    for (int i = 1; i <= value.HighBound(1); ++i) {
      const Variant& row = Plain(value.At(i));
      std::string text = row.IsArray() ? TextOf(row.At(row.LowBound(1))) : TextOf(row);
      if (OrderKey(text).empty()) continue;
      Filter.Orders.push_back(OrderKey(text));
      shown.List.push_back(Trim(text));
    }
    shown.IsList = true;
  } else if (!value.IsBlank()) {
    throw EReportError("The order numbers are neither a range nor a list");
  }
  Conditions.push_back(shown);
}

void TReportConditions::ReadDates(const Variant& value, const std::string& caption, std::string& from,
                                  std::string& to) {
  // Unlike the order numbers, a date option must always be a range.
  if (!IsMarked(value, RangeMark) || value.HighBound(1) != 2)
    throw EReportError("The condition " + caption + " is not a date range [#4, from, to]");
  from = Trim(TextOf(value.At(1)));
  to = Trim(TextOf(value.At(2)));
  // Each date must be empty or exactly eight digits, so seven digits or a slash raise.
  for (const std::string& date : {from, to}) {
    bool digits = date.size() == 8;
    for (char c : date) digits = digits && c >= '0' && c <= '9';
    if (!date.empty() && !digits) throw EReportError("The date " + date + " of " + caption + " is not YYYYMMDD");
  }
  // Eight-digit texts compare in date order, so a reversed range is put right. This happens only
  // when both ends are given.
  if (!from.empty() && !to.empty() && from > to) std::swap(from, to);
  Conditions.push_back({caption, from, to, {}, true, false, true});
}

TReportLines TReportConditions::ReadLines(const Variant& v, const char* what) {
  const Variant& value = Plain(v);
  // The option must have six elements. Only the every-page flag at low + 1 and the lines at low +
  // 3 to low + 5 are read.
  if (!value.IsArray() || value.HighBound(1) - value.LowBound(1) != 5)
    throw EReportError(std::string("The ") + what + " is not [caption, every page, ID, line 1, line 2, line 3]");
  int low = value.LowBound(1);
  TReportLines lines;
  try {
    lines.EveryPage = Plain(value.At(low + 1)).ToBool();
  } catch (const EVariantError&) {
    throw EReportError(std::string("The every-page flag of the ") + what + " is not a Boolean");
  }
  // Empty lines are dropped, so Lines holds only the non-empty ones, in order.
  for (int i = 3; i <= 5; ++i) {
    std::string line = Trim(TextOf(value.At(low + i)));
    if (!line.empty()) lines.Lines.push_back(line);
  }
  return lines;
}
