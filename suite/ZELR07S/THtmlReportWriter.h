#pragma once
// Writes a report as one HTML page: the header and conditions, a table of the rows, the footer
// and sign-off lines. Lines printed on every page go into the table's foot, which browsers
// repeat on every printed page; the others follow the table once. Every text is escaped.

#include <fstream>
#include <string>

#include "TReportContent.h"

class THtmlReportWriter : public TReportWriter {
 public:
  explicit THtmlReportWriter(const std::string& path);
  void Begin(const TReportContent& content) override;
  void Row(const std::vector<std::string>& cells) override;
  void End() override;

  static std::string Escape(const std::string& text);

 private:
  void Lines(const TReportLines& lines, const char* kind);
  std::ofstream FOut;
  std::string FPath;
  const TReportContent* FContent = nullptr;
  int64_t FRows = 0;
};
