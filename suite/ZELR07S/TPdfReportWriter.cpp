/*
 * Draws the report on A4 PDF pages with Cairo, setting text through one reused Pango layout. Begin
 * fixes the column positions, the height of the header, the rows that fit on an ordinary page and
 * on the last page, and the page count from the row count, then starts page 1. Row moves to a
 * fresh page when the current one is full. FinishPage draws the page number, the footer and the
 * sign-off, then emits the page. End adds any pages still owed, finishes the last one and closes
 * the surface, raising on a write error. Knowing the page count ahead lets every page show its
 * number out of the total.
 */
#include "TPdfReportWriter.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <stdexcept>

namespace {

constexpr double PageWidth = 595.276, PageHeight = 841.89;  // A4 in points
constexpr double Margin = 36;
constexpr double TitleHeight = 24, InfoHeight = 14, ConditionHeight = 12, HeadHeight = 16, RowHeight = 13;
constexpr double PageNumberHeight = 14, LineHeight = 12, SignOffHeight = 18;
constexpr double BodySize = 8, SmallSize = 7.5, TitleSize = 14;
const char* const FontFamily = "Noto Sans CJK SC";

}  // namespace

// Only the surface status is checked; on failure the surface is destroyed and nulled so the
// destructor does not free it again.
TPdfReportWriter::TPdfReportWriter(const std::string& path) : FPath(path) {
  FSurface = cairo_pdf_surface_create(path.c_str(), PageWidth, PageHeight);
  if (cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(FSurface);
    FSurface = nullptr;
    throw std::runtime_error("Cannot write " + path);
  }
  FCairo = cairo_create(FSurface);
  FLayout = pango_cairo_create_layout(FCairo);
  // One point of the font sizes is one unit of the PDF page (72 per inch), not a screen pixel.
  pango_cairo_context_set_resolution(pango_layout_get_context(FLayout), 72);
  pango_layout_context_changed(FLayout);
}

TPdfReportWriter::~TPdfReportWriter() {
  if (FLayout) g_object_unref(FLayout);
  if (FCairo) cairo_destroy(FCairo);
  if (FSurface) cairo_surface_destroy(FSurface);
}

// The font, width and alignment are set on the shared layout on every call. Text wider than the
// width ends in an ellipsis, and y is the top of the text.
void TPdfReportWriter::Text(const std::string& text, double x, double y, double width, double size, bool right,
                            bool bold) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, FontFamily);
  // Pango sizes are in PANGO_SCALE units per point.
  pango_font_description_set_size(font, static_cast<int>(size * PANGO_SCALE));
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(FLayout, font);
  pango_font_description_free(font);
  pango_layout_set_width(FLayout, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_ellipsize(FLayout, PANGO_ELLIPSIZE_END);
  pango_layout_set_alignment(FLayout, right ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
  pango_layout_set_text(FLayout, text.c_str(), static_cast<int>(text.size()));
  cairo_move_to(FCairo, x, y);
  pango_cairo_show_layout(FCairo, FLayout);
}

// A sign-off is one row of 18 points however many entries it has; a footer takes 12 per line plus
// 4, so 3 lines give 40.
double TPdfReportWriter::LinesHeight(const TReportLines& lines, bool signOff) const {
  if (lines.Lines.empty()) return 0;
  return signOff ? SignOffHeight : LineHeight * static_cast<double>(lines.Lines.size()) + 4;
}

void TPdfReportWriter::Begin(const TReportContent& content) {
  FContent = &content;
  double total = 0;
  for (const TReportColumn& column : content.Columns) total += column.Width;
  // With all ten columns, usable is 523.276 and the widths total 520, so the 80-wide first column
  // becomes 523.276 * 80 / 520 ≈ 80.5 points.
  double x = Margin, usable = PageWidth - 2 * Margin;
  for (const TReportColumn& column : content.Columns) {
    FColumnX.push_back(x);
    FColumnWidth.push_back(usable * column.Width / total);
    x += FColumnWidth.back();
  }
  // With 3 conditions: 36 + 24 + 14 + 3 * 12 + 16 = 126.
  FBodyTop = Margin + TitleHeight + InfoHeight + ConditionHeight * static_cast<double>(content.Conditions.size()) +
             HeadHeight;
  double everyPage = PageNumberHeight + (content.Footer.EveryPage ? LinesHeight(content.Footer, false) : 0) +
                     (content.SignOff.EveryPage ? LinesHeight(content.SignOff, true) : 0);
  double lastOnly = (content.Footer.EveryPage ? 0 : LinesHeight(content.Footer, false)) +
                    (content.SignOff.EveryPage ? 0 : LinesHeight(content.SignOff, true));
  // With no footer or sign-off and a body top of 126: body = 841.89 − 36 − 14 − 126 = 665.89, and
  // 665.89 / 13 gives 51 rows on every page, including the last.
  double body = PageHeight - Margin - everyPage - FBodyTop;
  FRowsPerPage = static_cast<int>(std::floor(body / RowHeight));
  FLastPageRows = static_cast<int>(std::floor((body - lastOnly) / RowHeight));
  // Raised when the header and footers leave no room for a row on an ordinary page.
  if (FRowsPerPage < 1 || FLastPageRows < 0) throw std::runtime_error("The report's header leaves no room for rows");
  int64_t rows = content.RowCount;
  // Every page before the last is full. With 51 rows per page, 48 on the last page and 60 rows: 2
  // + (60 − 48 − 1) / 51 = 2 pages, holding 51 and 9 rows.
  FPages = rows <= FLastPageRows ? 1 : static_cast<int>(2 + (rows - FLastPageRows - 1) / FRowsPerPage);
  StartPage();
}

// Each page repeats the title, the company, the right-aligned print date, the conditions and the
// column headings between two rules.
void TPdfReportWriter::StartPage() {
  ++FPage;
  FRowOnPage = 0;
  const TReportContent& c = *FContent;
  double usable = PageWidth - 2 * Margin;
  cairo_set_source_rgb(FCairo, 0, 0, 0);
  Text(c.Title, Margin, Margin, usable, TitleSize, false, true);
  double y = Margin + TitleHeight;
  Text(c.Company, Margin, y, usable / 2, SmallSize);
  Text(c.Texts.PrintDate + ": " + c.PrintDate, Margin + usable / 2, y, usable / 2, SmallSize, true);
  y += InfoHeight;
  for (const auto& [caption, value] : c.Conditions) {
    Text(caption, Margin, y, 110, SmallSize);
    Text(value, Margin + 115, y, usable - 115, SmallSize);
    y += ConditionHeight;
  }
  cairo_set_line_width(FCairo, 0.6);
  cairo_move_to(FCairo, Margin, y);
  cairo_line_to(FCairo, PageWidth - Margin, y);
  for (size_t i = 0; i < c.Columns.size(); ++i)
    Text(c.Columns[i].Title, FColumnX[i] + 2, y + 3, FColumnWidth[i] - 4, BodySize, c.Columns[i].Right, true);
  cairo_move_to(FCairo, Margin, FBodyTop - 1);
  cairo_line_to(FCairo, PageWidth - Margin, FBodyTop - 1);
  // One stroke draws both rules, because both are in the current path.
  cairo_stroke(FCairo);
}

void TPdfReportWriter::Row(const std::vector<std::string>& cells) {
  bool lastPage = FPage == FPages;
  // The last page holds fewer rows because it keeps room for the once-only lines. A row beyond
  // that means more rows arrived than were counted.
  if (FRowOnPage >= (lastPage ? FLastPageRows : FRowsPerPage)) {
    if (lastPage) throw std::runtime_error("More rows than the report was told of");
    FinishPage(false);
    StartPage();
  }
  // 1.5 points of padding place the text inside its 13-point row.
  double y = FBodyTop + RowHeight * FRowOnPage + 1.5;
  for (size_t i = 0; i < cells.size() && i < FColumnX.size(); ++i)
    Text(cells[i], FColumnX[i] + 2, y, FColumnWidth[i] - 4, BodySize, FContent->Columns[i].Right);
  ++FRowOnPage;
  ++FRowsWritten;
}

// Draws upward from bottom and returns the new bottom. Sign-off entries share the width in equal
// columns; footer lines are stacked.
double TPdfReportWriter::DrawLines(const TReportLines& lines, double bottom, bool signOff) {
  double height = LinesHeight(lines, signOff);
  if (height == 0) return bottom;
  double top = bottom - height, usable = PageWidth - 2 * Margin;
  if (signOff) {
    double width = usable / static_cast<double>(lines.Lines.size());
    for (size_t i = 0; i < lines.Lines.size(); ++i)
      Text(lines.Lines[i], Margin + width * static_cast<double>(i), top + 3, width - 4, BodySize);
  } else {
    for (size_t i = 0; i < lines.Lines.size(); ++i)
      Text(lines.Lines[i], Margin, top + 2 + LineHeight * static_cast<double>(i), usable, SmallSize);
  }
  return top;
}

void TPdfReportWriter::FinishPage(bool last) {
  const TReportContent& c = *FContent;
  double bottom = PageHeight - Margin;
  Text(c.Texts.Page(FPage, FPages), Margin, bottom - PageNumberHeight + 3, PageWidth - 2 * Margin, SmallSize, true);
  bottom -= PageNumberHeight;
  // The footer goes just above the page number and the sign-off above the footer; lines that are
  // not on every page are drawn only on the last page.
  if (c.Footer.EveryPage || last) bottom = DrawLines(c.Footer, bottom, false);
  if (c.SignOff.EveryPage || last) bottom = DrawLines(c.SignOff, bottom, true);
  cairo_show_page(FCairo);
}

void TPdfReportWriter::End() {
  // Written into the first page's body when no row came.
  if (FRowsWritten == 0) Text(FContent->Texts.NoRows, Margin, FBodyTop + 4, PageWidth - 2 * Margin, BodySize);
  while (FPage < FPages) {  // fewer rows came than counted: the pages promised still end the report
    FinishPage(false);
    StartPage();
  }
  FinishPage(true);
  // The layout and context are released before the surface is finished. Finishing writes the file,
  // so the status read afterwards catches write errors. Nulling the pointers keeps the destructor
  // from freeing them again.
  g_object_unref(FLayout);
  FLayout = nullptr;
  cairo_destroy(FCairo);
  FCairo = nullptr;
  cairo_surface_finish(FSurface);
  cairo_status_t status = cairo_surface_status(FSurface);
  cairo_surface_destroy(FSurface);
  FSurface = nullptr;
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("Cannot write " + FPath + ": " + cairo_status_to_string(status));
}
