#pragma once
// Writes a report as a paged A4 PDF with Cairo and Pango (font "Noto Sans CJK SC"): every page
// carries the title, the conditions, the column titles and its page number; the footer and the
// sign-off lines go to the foot of every page or only of the last page, as the report asks.
// The number of pages is known from the row count before the first row, and each page is
// written out when it is full, so memory does not grow with the rows.

#include <memory>
#include <string>

#include "TReportContent.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

class TPdfReportWriter : public TReportWriter {
 public:
  explicit TPdfReportWriter(const std::string& path);
  ~TPdfReportWriter() override;
  void Begin(const TReportContent& content) override;
  void Row(const std::vector<std::string>& cells) override;
  void End() override;

  int Pages() const { return FPages; }
  // Rows that fit on a page: the pages before the last, and the last one (which may also carry
  // the lines printed on the last page only).
  int RowsPerPage() const { return FRowsPerPage; }
  int RowsOnLastPage() const { return FLastPageRows; }

 private:
  void StartPage();
  void FinishPage(bool last);
  void Text(const std::string& text, double x, double y, double width, double size, bool right = false,
            bool bold = false);
  double DrawLines(const TReportLines& lines, double bottom, bool signOff);
  double LinesHeight(const TReportLines& lines, bool signOff) const;

  std::string FPath;
  cairo_surface_t* FSurface = nullptr;
  cairo_t* FCairo = nullptr;
  PangoLayout* FLayout = nullptr;
  const TReportContent* FContent = nullptr;
  std::vector<double> FColumnX, FColumnWidth;
  double FBodyTop = 0;
  int FRowsPerPage = 0, FLastPageRows = 0;
  int FPages = 0, FPage = 0, FRowOnPage = 0;
  int64_t FRowsWritten = 0;
};
