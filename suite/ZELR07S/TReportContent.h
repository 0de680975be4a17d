#pragma once
// What a report shows, ready for a writer: the header (title, company, print date, the
// conditions), the column titles, the footer and sign-off lines with their placement and the
// number of rows that will follow. Rows are handed to the writer one by one.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TReportConditions.h"
#include "TReportTexts.h"

struct TReportColumn {
  std::string Title;
  double Width = 1;  // relative to the other columns
  bool Right = false;
};

struct TReportContent {
  TReportTexts Texts;
  std::string Title, Company, PrintDate;
  std::string DateSeparator = "/";
  std::vector<std::pair<std::string, std::string>> Conditions;  // caption, value as shown
  std::vector<TReportColumn> Columns;
  TReportLines Footer, SignOff;
  int64_t RowCount = 0;
};

// Receives one report: Begin, every row, End. A writer raises on a failed write.
class TReportWriter {
 public:
  virtual ~TReportWriter() = default;
  virtual void Begin(const TReportContent& content) = 0;
  virtual void Row(const std::vector<std::string>& cells) = 0;
  virtual void End() = 0;
};
