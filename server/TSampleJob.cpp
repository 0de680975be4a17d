/*
 * Builds one sample job as nested variant arrays. The environment, captions and values are
 * one-based lists, and the outer list is zero-based. The text lambda gives each Chinese caption or
 * value either as code-page-936 bytes or as a Unicode string, as the options choose. A periodic
 * job adds its schedule and dynamic-date lists to the first three parts.
 */
#include "TSampleJob.h"

#include "CodePage.h"
#include "DateTime.h"

namespace {

const std::string RangeMark(1, '\x04');

Variant List(std::initializer_list<Variant> items, int low = 0) {
  // The bounds run from low for as many items as given; for example, 14 items with low 1 give
  // bounds 1..14.
  Variant array = Variant::Array(low, low + static_cast<int>(items.size()) - 1);
  int index = low;
  for (const Variant& item : items) array.Put(index++, item);
  return array;
}

}  // namespace

Variant TSampleJob::Build(const Options& options) {
  auto text = [&](const std::string& utf8) {
    return options.AnsiTexts ? Variant::Ansi(EncodeCodePage(utf8, 936), 936) : Variant(utf8);
  };
  double now = Now();
  // The recipient list names only the job's own user.
  std::string recipients = "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"" + options.UserId +
                           "\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>";
  Variant env = List({"ZELR07", int32_t{14}, int32_t{10}, Variant(options.CompanyId), Variant(options.UserId), "KWTDEMO",
                      Variant::Date(now), "ZELR07S.Class1", options.Periodic ? "r" : "R", int32_t{options.Periodic ? 2 : 0},
                      Variant::Date(now), Variant(recipients), int32_t{1}, ""},
                     1);
  Variant captions = List({List({text("组合单号"), "sp01"}), List({text("组合日期"), "sp02"}),
                           List({text("单据日期"), "sp05"}), List({text("日期依据"), "rg06"}),
                           List({text("审核码"), "cbo03"}), List({text("显示成本金额"), "chk04"}),
                           List({text("签核"), "grpSignIn"}), List({text("页脚"), "grpNote"}),
                           List({text("日期类型"), "cboDateType"}), List({text("制表日期"), "edPrintDate"})},
                          1);
  Variant values = List({List({RangeMark, "5101-20250101001", "5103-20251231999"}),
                         List({RangeMark, "20250101", "20251231"}), List({RangeMark, "", ""}),
                         List({int32_t{1}, text("组合日期")}), List({int32_t{2}, text("已审核")}), "Y",
                         List({text("每页打印签核"), false, "S001", text("制表："), text("审核："), text("核准：")}),
                         List({text("每页打印页脚"), true, "F001", text("本报表仅供内部使用"), "", ""}),
                         List({int32_t{1}, text("公历 YYYYMMDD")}), "20261211"},
                        1);
  // A one-off job answers three parts at indexes 0..2, and a periodic job answers five.
  if (!options.Periodic) return List({env, captions, values});
  Variant schedule = List({"Y", "07:05", List({int32_t{2}, List({int32_t{0}, "1", "15"})}), List({"20261211", int32_t{0}})});
  // The literal is split after a \x03 that is followed by a hex digit, because a hex escape takes
  // every hex digit after it ("\x031" would be a single escape).
  std::string entry = "0\x03sp02\x03Y\x03-1\x03" "1\x03" "1\x03" "0\x03Y\x03-1\x03" "1\x03" "2\x03" "0\x03" "D\x03" "2";
  Variant dynamicDates = List({int32_t{1}, Variant(entry)});
  return List({env, captions, values, schedule, dynamicDates});
}
