/*
 * Writes the report to one HTML file, truncated on open. Begin writes the head, the title, the
 * company, the conditions table and the column headings, adds a table foot when some lines repeat
 * on every page, and opens the body. Row appends one table row. End adds a no-rows line if needed,
 * closes the table, writes the once-only sign-off and footer, and checks the stream. FContent
 * points at the caller's content, which must outlive End.
 */
#include "THtmlReportWriter.h"

#include <stdexcept>

THtmlReportWriter::THtmlReportWriter(const std::string& path) : FOut(path, std::ios::binary | std::ios::trunc), FPath(path) {
  if (!FOut) throw std::runtime_error("Cannot write " + path);
}

// Only the five characters HTML gives meaning to are replaced; all other bytes, including
// multi-byte UTF-8, pass through unchanged.
std::string THtmlReportWriter::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

void THtmlReportWriter::Begin(const TReportContent& content) {
  FContent = &content;
  FOut << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << Escape(content.Title) << "</title>\n"
       << "<style>body{font-family:\"Noto Sans CJK SC\",sans-serif;font-size:10pt}"
          "table.rows{border-collapse:collapse;width:100%}table.rows th,table.rows td{border:1px solid #999;"
          "padding:1px 4px}td.r{text-align:right}.cond td{padding:0 8px 0 0}.signoff span{display:inline-block;"
          "width:30%}</style></head><body>\n";
  FOut << "<h1>" << Escape(content.Title) << "</h1>\n<p class=\"company\">" << Escape(content.Company) << "</p>\n";
  FOut << "<table class=\"cond\">\n";
  for (const auto& [caption, value] : content.Conditions)
    FOut << "<tr><td>" << Escape(caption) << "</td><td>" << Escape(value) << "</td></tr>\n";
  FOut << "</table>\n<table class=\"rows\"><thead><tr>";
  for (const TReportColumn& column : content.Columns) FOut << "<th>" << Escape(column.Title) << "</th>";
  FOut << "</tr></thead>\n";
  // The foot is written before the body, inside the rows table, and only when sign-off or footer
  // lines repeat on every page.
  if (content.Footer.EveryPage || content.SignOff.EveryPage) {
    // One cell spans every column.
    FOut << "<tfoot><tr><td colspan=\"" << content.Columns.size() << "\">";
    if (content.SignOff.EveryPage) Lines(content.SignOff, "signoff");
    if (content.Footer.EveryPage) Lines(content.Footer, "footer");
    FOut << "</td></tr></tfoot>\n";
  }
  FOut << "<tbody>\n";
}

void THtmlReportWriter::Row(const std::vector<std::string>& cells) {
  FOut << "<tr>";
  // Alignment is looked up by column index; cells beyond the known columns get a plain cell.
  for (size_t i = 0; i < cells.size(); ++i)
    FOut << (i < FContent->Columns.size() && FContent->Columns[i].Right ? "<td class=\"r\">" : "<td>") << Escape(cells[i])
         << "</td>";
  FOut << "</tr>\n";
  ++FRows;
}

void THtmlReportWriter::Lines(const TReportLines& lines, const char* kind) {
  if (lines.Lines.empty()) return;
  FOut << "<div class=\"" << kind << "\">";
  for (const std::string& line : lines.Lines)
    FOut << (std::string(kind) == "signoff" ? "<span>" : "<div>") << Escape(line)
         << (std::string(kind) == "signoff" ? "</span>" : "</div>");
  FOut << "</div>\n";
}

void THtmlReportWriter::End() {
  // With no rows, the body gets one spanning cell holding the no-rows text.
  if (FRows == 0) FOut << "<tr><td colspan=\"" << FContent->Columns.size() << "\">" << Escape(FContent->Texts.NoRows)
                       << "</td></tr>\n";
  FOut << "</tbody></table>\n";
  // Lines not printed on every page appear once, after the table.
  if (!FContent->SignOff.EveryPage) Lines(FContent->SignOff, "signoff");
  if (!FContent->Footer.EveryPage) Lines(FContent->Footer, "footer");
  FOut << "</body></html>\n";
  FOut.flush();
  // Flushing first makes a failed write show in the stream state; the throw stops Run before the
  // temporary file is renamed.
  if (!FOut) throw std::runtime_error("Cannot write " + FPath);
  FOut.close();
}
