#pragma once
// Putting a range in order: whether the begin and end texts of a selection panel are to be
// exchanged, by the panel's value type, and how the texts are read for that test. Pure routines.

#include <cstdint>
#include <string>
#include <string_view>

#include "SelectPanelTypes.h"

// What the panel's properties say about comparing its two sides.
struct TRangeRule {
  TValueType ValueType = vt_String;
  TDateType DateType = dt_NoneCare;
  std::string DateSign = "/";
  bool AutoChangeDateSite = true;
  bool UseDiscard = false;
  std::string Discard;
  // The text an empty edit shows under the current mask; a side showing it is not given.
  std::string BlankText;
};

// Whether two non-empty sides are to be exchanged:
//  - vt_String, vt_Time: by bytes, unless a side is BlankText or (with UseDiscard) Discard;
//  - vt_Number: by integer value, a text that is no integer counting 0;
//  - vt_Date: only with AutoChangeDateSite, with the same guards; by bytes under dt_NoneCare,
//    else by the dates ReadOrderDate reads (an unreadable date counting 0, the earliest);
//  - vt_Float: by the values ReadOrderFloat reads;
//  - vt_OtherMask: never.
bool RangeNeedsExchange(const TRangeRule& rule, std::string_view begin, std::string_view end);

// The date of a text in the order of `type`, its parts separated by `sign`, as days since
// 30 December 1899; 0 for an empty text, the blank text, a text that is no date, or an impossible
// date. A text of year and month only ("2005/12") means the first day of that month. Years of
// dt_YYMMDD and dt_YYYMMDD count from 1911.
double ReadOrderDate(std::string_view text, TDateType type, std::string_view sign, std::string_view blankText);

// The integer a text holds; 0 when it holds none.
int64_t ReadOrderInteger(std::string_view text);

// The number a text holds as integer part "." fractional digits, each part read on its own: a
// part that is not a whole number (or, after the point, not all digits) counts 0, a text without a
// point has no fractional part, and the digits after the point keep their leading zeros.
double ReadOrderFloat(std::string_view text);
