#pragma once
// The fixed texts of the assembly-order report in the reader's language: code page 936
// simplified Chinese, 950 traditional Chinese, anything else English.

#include <string>
#include <vector>

struct TReportTexts {
  std::string Title;
  std::string PrintDate, Printed, NoRows, RowCount;
  std::string PageFormat;  // "%1" the page, "%2" the pages
  std::string Yes, No;
  // Column titles: order, assembly date, document date, product code, product name, quantity,
  // warehouse, status, then unit cost and total cost.
  std::vector<std::string> Columns;
  std::string Approved, NotApproved, Void;

  static TReportTexts For(int codePage);
  std::string Page(int page, int pages) const;
};
