// libFuzzer entry for reading date texts. The first byte picks the display type, the second the
// separator, the next two a count of units; the rest is the text. A display text read as a date
// shows again as a text that reads back the same date; a valid "YYYYMMDD" text has a date; a date
// moved by units is empty or a real date; an hourly interval read is above 0 and at most 999999.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "DateText.h"
#include "EDateRuleError.h"
#include "PeriodFieldCheck.h"

namespace {

constexpr std::string_view Separators[] = {"/", "-", ".", "", "//", " "};

bool IsRealDateText(const std::string& text) {
  return text.empty() || text == "18991230" || (text.size() == 8 && YMDStrToDate(text) != 0);
}

void CheckDisplayText(std::string_view text, int type, std::string_view separator) {
  double date = DisplayStrToDate(text, type, separator);
  if (date == 0) return;
  std::string shown = DateToDisplayStr(type, separator, date);
  if (shown.empty()) std::abort();
  bool readable = type >= 1 && type <= 3 && !separator.empty() && separator.size() == 1;
  if (readable && DisplayStrToDate(shown, type, separator) != date) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int type = data[0] % 7;
  std::string_view separator = Separators[data[1] % std::size(Separators)];
  int count = static_cast<int16_t>(data[2] | (data[3] << 8));
  std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

  CheckDisplayText(text, type, separator);
  try {
    double hours = HourIntervalFromText(text);
    if (!(hours > 0 && hours <= 999999)) std::abort();
  } catch (const EDateRuleError&) {
  }
  if (IsValidYMDStr(text) && !text.empty() && YMDStrToDate(text) == 0 && text != "18991230") std::abort();
  for (std::string_view unit : {"D", "m", "Y", "W"}) {
    if (!IsRealDateText(IncYMDStr(Variant(text), unit, count))) std::abort();
    if (double date = YMDStrToDate(text); date != 0 && !IsRealDateText(IncYMDStr(Variant(date), unit, count)))
      std::abort();
  }
  return 0;
}
