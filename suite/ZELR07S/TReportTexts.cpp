/*
 * Chooses the report's fixed texts by code page and fills in the page-number format. For returns a
 * complete set for 936, for 950, and for any other code page. Page substitutes the page and the
 * page count into that set's PageFormat.
 */
#include "TReportTexts.h"

namespace {

// Only the first occurrence of the mark is replaced. The text comes back unchanged when the mark
// is absent.
std::string Replace(std::string text, const std::string& mark, const std::string& value) {
  size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), value);
  return text;
}

}  // namespace

TReportTexts TReportTexts::For(int codePage) {
  if (codePage == 936)
    return {"组合单列表", "制表日期", "打印时间", "没有符合条件的组合单", "笔数", "第 %1 页 / 共 %2 页", "是", "否",
            {"组合单号", "组合日期", "单据日期", "品号", "品名", "数量", "仓库", "审核", "单位成本", "成本金额"},
            "已审核", "未审核", "作废"};
  if (codePage == 950)
    return {"組合單列表", "製表日期", "列印時間", "沒有符合條件的組合單", "筆數", "第 %1 頁 / 共 %2 頁", "是", "否",
            {"組合單號", "組合日期", "單據日期", "品號", "品名", "數量", "倉庫", "審核", "單位成本", "成本金額"},
            "已審核", "未審核", "作廢"};
  return {"Assembly orders", "Print date", "Printed", "No assembly order meets the conditions", "Orders",
          "Page %1 of %2", "Yes", "No",
          {"Order", "Assembly date", "Document date", "Item", "Description", "Quantity", "Warehouse", "Status",
           "Unit cost", "Total cost"},
          "Approved", "Not approved", "Void"};
}

// For example, "Page %1 of %2" with 3 and 10 gives "Page 3 of 10".
std::string TReportTexts::Page(int page, int pages) const {
  return Replace(Replace(PageFormat, "%1", std::to_string(page)), "%2", std::to_string(pages));
}
