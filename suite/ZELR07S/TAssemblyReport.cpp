/*
 * Run builds a TReportContent from the store and the job's conditions: texts, company, formatted
 * conditions, columns and the row count. It creates a PDF writer and/or an HTML writer, each
 * writing to a ".part" file that TPendingFiles tracks, and calls Begin on each. It then streams
 * the matching orders through ForEachAssemblyOrder, handing each row to every writer, and calls
 * End. Only after End do the temporary files get renamed to their final names. Any exception
 * before that leaves TPendingFiles' destructor to delete the temporaries. The row count is fixed
 * before streaming because the PDF writer lays out its pages from it.
 */
#include "TAssemblyReport.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "DateText.h"
#include "THtmlReportWriter.h"
#include "TPdfReportWriter.h"
#include "Text.h"

namespace {

// Progress is reported after rows 500, 1000, ... and once more when the report completes.
constexpr int64_t ProgressEvery = 500;

// Fixed decimals: 3.14159 with 2 gives "3.14".
std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Only "Y", "N" and "V" are translated; any other status is shown as stored.
std::string StatusText(const std::string& status, const TReportTexts& texts) {
  if (status == "Y") return texts.Approved;
  if (status == "N") return texts.NotApproved;
  if (status == "V") return texts.Void;
  return status;
}

// Lists are joined with ", ". A range becomes "from ~ to", with dates formatted, or empty when
// both ends are empty. Any other value shows From as stored, without date formatting.
std::string ShownValue(const TReportConditions::Shown& shown, int dateType, const std::string& separator) {
  auto show = [&](const std::string& text) {
    return shown.IsDate ? TAssemblyReport::ShowDate(text, dateType, separator) : text;
  };
  if (shown.IsList) {
    std::string joined;
    for (const std::string& item : shown.List) joined += (joined.empty() ? "" : ", ") + item;
    return joined;
  }
  if (shown.IsRange) return shown.From.empty() && shown.To.empty() ? std::string() : show(shown.From) + " ~ " + show(shown.To);
  return shown.From;
}

TReportContent Content(TCompanyStorage& store, const TReportConditions& conditions, const TReportRequest& request) {
  TReportContent content;
  content.Texts = TReportTexts::For(request.CodePage);
  content.Title = content.Texts.Title;
  std::string& separator = content.DateSeparator;
  // For each name the last matching entry wins; an empty Sys002 keeps the separator already set.
  for (const auto& [name, value] : store.SysInfo(request.CompanyId)) {
    if (SameText(name, "KWT002")) content.Company = value;
    if (SameText(name, "Sys002") && !value.empty()) separator = value;
  }
  content.PrintDate = TAssemblyReport::ShowDate(conditions.PrintDate, conditions.DateType, separator);
  for (const TReportConditions::Shown& shown : conditions.Conditions) {
    // A single value of "Y" or "N" is shown as the localized yes or no; ranges are never
    // translated this way.
    std::string value = shown.From == "Y" && !shown.IsRange ? content.Texts.Yes
                        : shown.From == "N" && !shown.IsRange ? content.Texts.No
                                                              : ShownValue(shown, conditions.DateType, separator);
    content.Conditions.emplace_back(shown.Caption, value);
  }
  const std::vector<std::string>& titles = content.Texts.Columns;
  // The widths are relative (the PDF writer scales them to the page). Indices 5, 8 and 9
  // (quantity, unit cost and total cost) are right-aligned, matching the cell order Run builds.
  const double widths[] = {80, 50, 50, 42, 86, 42, 30, 36, 46, 58};
  const bool right[] = {false, false, false, false, false, true, false, false, true, true};
  // Without ShowCost the last two titles, the cost columns, are dropped. The titles must not
  // exceed the ten entries of widths and right.
  size_t columns = conditions.ShowCost ? titles.size() : titles.size() - 2;
  for (size_t i = 0; i < columns; ++i) content.Columns.push_back({titles[i], widths[i], right[i]});
  content.Footer = conditions.Footer;
  content.SignOff = conditions.SignOff;
  // Counted before any row is written, because the PDF writer computes its page count from it in
  // Begin.
  content.RowCount = store.CountAssemblyOrders(conditions.Filter);
  return content;
}

// The output files of one report, removed unless the report completes.
class TPendingFiles {
 public:
  // After Complete the list is empty, so nothing is removed; otherwise every temporary is removed
  // and errors are ignored.
  ~TPendingFiles() {
    std::error_code ignored;
    for (const auto& [temporary, final] : FFiles) std::filesystem::remove(temporary, ignored);
  }
  // Returns the temporary path, the final name plus ".part", for the writer to open.
  std::string Add(const std::string& final) {
    FFiles.emplace_back(final + ".part", final);
    return FFiles.back().first;
  }
  std::vector<std::string> Complete() {
    std::vector<std::string> done;
    for (const auto& [temporary, final] : FFiles) {
      std::filesystem::rename(temporary, final);
      done.push_back(final);
    }
    FFiles.clear();
    return done;
  }

 private:
  std::vector<std::pair<std::string, std::string>> FFiles;
};

}  // namespace

std::string TAssemblyReport::ShowDate(const std::string& ymd, int dateType, const std::string& separator) {
  double date = YMDStrToDate(ymd);
  // A date that reads as 0 (zero or unreadable) and a display type outside 1..5 both give the
  // stored text back.
  if (date == 0 || dateType < 1 || dateType > 5) return ymd;
  return DateToDisplayStr(dateType, separator, date);
}

// Flags 1 gives PDF, 2 gives HTML, 3 gives both, and 0 gives PDF.
void TAssemblyReport::ApplyOutputFlags(int flags, TReportRequest& request) {
  request.Pdf = (flags & 1) != 0;
  request.Html = (flags & 2) != 0;
  if (!request.Pdf && !request.Html) request.Pdf = true;
}

TReportResult TAssemblyReport::Run(TCompanyStorage& store, const TReportRequest& request) {
  TReportConditions conditions(request.Captions, request.Values);
  TReportContent content = Content(store, conditions, request);
  std::error_code ec;
  // Errors are ignored here; a folder that cannot be created shows up when a writer fails to open
  // its file.
  std::filesystem::create_directories(request.Folder, ec);
  TPendingFiles files;
  std::vector<std::unique_ptr<TReportWriter>> writers;
  // Kept so the page count can be read after End; the writers vector owns the object.
  TPdfReportWriter* pdf = nullptr;
  if (request.Pdf) {
    auto writer = std::make_unique<TPdfReportWriter>(files.Add(request.Folder + request.BaseName + ".pdf"));
    pdf = writer.get();
    writers.push_back(std::move(writer));
  }
  if (request.Html) writers.push_back(std::make_unique<THtmlReportWriter>(files.Add(request.Folder + request.BaseName + ".html")));
  for (auto& writer : writers) writer->Begin(content);

  TReportResult result;
  std::vector<std::string> cells;
  bool stopped = false;
  store.ForEachAssemblyOrder(conditions.Filter, [&](const TCompanyStorage::AssemblyOrder& o) {
    // Stopping at the counted rows keeps the PDF writer within the pages it laid out in Begin.
    if (result.Rows >= content.RowCount) return false;  // rows added meanwhile wait for the next report
    cells = {o.OrderType + "-" + o.OrderNo, ShowDate(o.AssemblyDate, conditions.DateType, content.DateSeparator),
             ShowDate(o.DocumentDate, conditions.DateType, content.DateSeparator), o.ProductCode, o.ProductName, Number(o.Quantity, 2),
             o.Warehouse, StatusText(o.Status, content.Texts)};
    if (conditions.ShowCost) {
      cells.push_back(Number(o.UnitCost, 2));
      cells.push_back(Number(o.TotalCost, 2));
    }
    for (auto& writer : writers) writer->Row(cells);
    ++result.Rows;
    // A false answer ends the stream; the throw below then lets TPendingFiles remove the partial
    // files.
    if (request.Progress && result.Rows % ProgressEvery == 0 && !request.Progress(result.Rows, content.RowCount)) {
      stopped = true;
      return false;
    }
    return true;
  });
  if (stopped) throw EReportStopped("The report was stopped");
  for (auto& writer : writers) writer->End();
  if (pdf) result.Pages = pdf->Pages();
  result.Files = files.Complete();
  if (request.Progress) request.Progress(result.Rows, content.RowCount);
  return result;
}
