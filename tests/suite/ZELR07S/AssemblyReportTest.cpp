/*
 * Runs the assembly order report against a demo company database of 600 orders and checks its
 * selection, sorting, date format, page layout, empty case, HTML escaping and refusal of bad
 * conditions. The suite builds the database once in SetUpTestSuite, and each test opens it again
 * through its Store member. Values holds the ten option values of a request, and Build packs them
 * into a one-based array that lines up with the captions from Captions. Report fills a
 * TReportRequest and calls TAssemblyReport::Run, whose TReportResult gives the row count, the page
 * count and the written files, with the PDF first when both outputs are asked for. PDF output is
 * inspected by running external PDF tools through Shell.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "DateTime.h"
#include "TAssemblyReport.h"
#include "FontCacheLeaks.h"
#include "TCompanyStore.h"
#include "TDemoCompany.h"
#include "TempFolder.h"

namespace {

// Marker put first in a condition: \x04 makes the next two values a from/to range, and \x05 makes
// them a list of entries.
const std::string Range(1, '\x04');
const std::string List(1, '\x05');

// Builds a one-based array, so items[0] goes to index 1 and a ten-item list spans 1..10.
Variant Array1(std::vector<Variant> items) {
  Variant array = Variant::Array(1, static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) array.Put(static_cast<int>(i + 1), items[i]);
  return array;
}

// Packs one block of text lines in the form the report reads; lines must hold at least three
// strings.
Variant Lines(bool everyPage, std::vector<std::string> lines) {
  return Variant::ArrayOf({"caption", Variant(everyPage), "ID", Variant(lines[0]), Variant(lines[1]), Variant(lines[2])});
}

// The option values of a report: orders, assembly dates, document dates, sort, status, cost,
// sign-off, footer, date type, print date.
struct Values {
  // Both ends of every range start empty, which selects every order, as the "everything" case
  // relies on.
  Variant Orders = Variant::ArrayOf({Range, "", ""});
  Variant Assembly = Variant::ArrayOf({Range, "", ""});
  Variant Document = Variant::ArrayOf({Range, "", ""});
  // Status 4 admits every status, while 1 selects approved orders and 3 void ones; the cases
  // change these fields through their Set callbacks.
  int Sort = 1, Status = 4, DateType = 1;
  std::string Cost = "Y";
  Variant SignOff = Lines(false, {"制表：甲", "审核：乙", "核准：丙"});
  Variant Footer = Lines(true, {"本报表仅供内部使用", "", ""});

  Variant Build() const {
    // The positions must match Captions one for one; the tenth value is the print date.
    return Array1({Orders, Assembly, Document, Variant::ArrayOf({Variant(int32_t{Sort}), "sort"}),
                   Variant::ArrayOf({Variant(int32_t{Status}), "status"}), Variant(Cost), SignOff, Footer,
                   Variant::ArrayOf({Variant(int32_t{DateType}), "type"}), "20261211"});
  }
};

Variant Captions() {
  std::vector<Variant> items;
  // Ten captions, one for each value in Build's order.
  for (const char* name : {"组合单号", "组合日期", "单据日期", "排序", "审核状态", "成本", "签核", "页脚", "日期类型", "制表日期"})
    items.push_back(Variant::ArrayOf({Variant(name), "x"}));
  return Array1(items);
}

// Reads the command's whole standard output in 4 KB pieces; a command that cannot be started gives
// an empty string.
std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

std::string PageText(const std::string& pdf, int page) {
  // Setting -f and -l to the same page extracts that single page, -layout keeps the columns, and
  // "-" sends the text to standard output.
  return Shell("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
}

// A file that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AssemblyReport : public ::testing::Test {
 protected:
  // Built once for the whole suite, so every test reads the same 600 orders generated with the
  // given day as the demo's today.
  static void SetUpTestSuite() {
    Folder = new TempFolder;
    TCompanyStore store(*Folder / "demo.db", true);
    TDemoCompany::Options options;
    options.Orders = 600;
    options.Today = EncodeDate(2026, 12, 11);
    TDemoCompany(options).Fill(store);
  }
  static void TearDownTestSuite() {
    delete Folder;
    Folder = nullptr;
  }

  TReportResult Report(const Values& values, const std::string& name, bool pdf = true, bool html = true) {
    TReportRequest request;
    request.Captions = Captions();
    request.Values = values.Build();
    request.CompanyId = "KWT01";
    request.Pdf = pdf;
    request.Html = html;
    // All reports go into one reports/ subfolder, and BaseName names the files, which is how the
    // failure test looks for broken.pdf.
    request.Folder = *Folder / "reports/";
    request.BaseName = name;
    return TAssemblyReport::Run(Store, request);
  }

  std::vector<TCompanyStore::AssemblyOrder> AllOrders() {
    std::vector<TCompanyStore::AssemblyOrder> all;
    Store.ForEachAssemblyOrder({}, [&](const TCompanyStore::AssemblyOrder& o) {
      all.push_back(o);
      return true;
    });
    return all;
  }

  // gtest runs SetUpTestSuite before it builds the fixture, so Folder is already set when each
  // test opens the database here.
  TCompanyStore Store{*Folder / "demo.db", false};
  static TempFolder* Folder;
};

TempFolder* AssemblyReport::Folder = nullptr;

}  // namespace

// Each condition set selects exactly the orders a plain reading of the conditions admits.
TEST_F(AssemblyReport, TheConditionsSelectTheirOrders) {
  // The expected counts come from the store itself, so the cases stay right whatever orders the
  // demo generates.
  std::vector<TCompanyStore::AssemblyOrder> all = AllOrders();
  ASSERT_EQ(all.size(), 600u);
  // Two orders far apart in the list supply the numbers used by the list case.
  const TCompanyStore::AssemblyOrder& some = all[17];
  const TCompanyStore::AssemblyOrder& other = all[301];
  using Order = TCompanyStore::AssemblyOrder;
  struct Case {
    const char* Name;
    std::function<void(Values&)> Set;
    std::function<bool(const Order&)> Admits;
  };
  // Each case pairs a change to the values with the plain rule an order must meet: reversed dates
  // are swapped, an empty end leaves that side open, a range end of "5102-" selects only that
  // order type, and list entries match with or without the dash and trailing blanks.
  const Case cases[] = {
      {"everything", [](Values&) {}, [](const Order&) { return true; }},
      {"assembly dates of one month",
       [](Values& v) { v.Assembly = Variant::ArrayOf({Range, "20261101", "20261130"}); },
       [](const Order& o) { return o.AssemblyDate >= "20261101" && o.AssemblyDate <= "20261130"; }},
      {"document dates given the wrong way round",
       [](Values& v) { v.Document = Variant::ArrayOf({Range, "20260630", "20260101"}); },
       [](const Order& o) { return o.DocumentDate >= "20260101" && o.DocumentDate <= "20260630"; }},
      {"only the from date", [](Values& v) { v.Assembly = Variant::ArrayOf({Range, "20261201", ""}); },
       [](const Order& o) { return o.AssemblyDate >= "20261201"; }},
      {"approved", [](Values& v) { v.Status = 1; }, [](const Order& o) { return o.Status == "Y"; }},
      {"void", [](Values& v) { v.Status = 3; }, [](const Order& o) { return o.Status == "V"; }},
      {"one order type as a range, the end a prefix",
       [](Values& v) { v.Orders = Variant::ArrayOf({Range, "5102-", "5102-"}); },
       [](const Order& o) { return o.OrderType == "5102"; }},
      {"a list of two orders in the entry mask's form",
       [&](Values& v) {
         // The first entry is written as type-dash-number and the second without a dash and with a
         // trailing space, and both must match.
         v.Orders = Variant::ArrayOf({List, Variant::ArrayOf({Variant(some.OrderType + "-" + some.OrderNo)}),
                                      Variant::ArrayOf({Variant(other.OrderType + other.OrderNo + " ")})});
       },
       [&](const Order& o) { return o.OrderNo == some.OrderNo || o.OrderNo == other.OrderNo; }},
      {"nothing", [](Values& v) { v.Assembly = Variant::ArrayOf({Range, "19990101", "19991231"}); },
       [](const Order&) { return false; }},
  };
  for (const Case& c : cases) {
    Values values;
    c.Set(values);
    TReportResult result = Report(values, "select", false, true);
    // The report's row count must equal the number of orders that the case's rule admits.
    int64_t expected = std::count_if(all.begin(), all.end(), c.Admits);
    EXPECT_EQ(result.Rows, expected) << c.Name;
  }
}

TEST_F(AssemblyReport, RowsFollowTheSortOrderAndTheDateType) {
  Values values;
  values.Assembly = Variant::ArrayOf({Range, "20261201", "20261211"});
  // Sort 2 together with date type 3 is expected to order the rows by document date and to print
  // dates as DD/MM/YYYY.
  values.Sort = 2;
  values.DateType = 3;
  TReportResult result = Report(values, "sorted", false, true);
  std::string html = FileText(result.Files.at(0));
  std::vector<std::string> documentDates;
  // The store's own document-date order over the same assembly range gives the expected sequence;
  // only its last date is looked for in the HTML.
  TCompanyStore::AssemblyOrderFilter filter;
  filter.AssemblyFrom = "20261201";
  filter.AssemblyTo = "20261211";
  filter.ByDocumentDate = true;
  Store.ForEachAssemblyOrder(filter, [&](const TCompanyStore::AssemblyOrder& o) {
    documentDates.push_back(o.DocumentDate);
    return true;
  });
  ASSERT_FALSE(documentDates.empty());
  EXPECT_TRUE(std::is_sorted(documentDates.begin(), documentDates.end()));
  // DD/MM/YYYY in the rows and in the conditions.
  std::string last = documentDates.back();
  // Rebuilds a YYYYMMDD date as DD/MM/YYYY from characters 6-7, then 4-5, then 0-3.
  EXPECT_NE(html.find(last.substr(6, 2) + "/" + last.substr(4, 2) + "/" + last.substr(0, 4)), std::string::npos);
  EXPECT_NE(html.find("01/12/2026 ~ 11/12/2026"), std::string::npos);
  // The raw YYYYMMDD form must not appear as a cell's whole text.
  EXPECT_EQ(html.find(">" + last + "<"), std::string::npos);
}

// Footer on every page, sign-off on the last page only, and the reverse; the page count follows
// from the rows, and every page carries the conditions and its number.
TEST_F(AssemblyReport, FooterAndSignOffGoWhereTheReportAsks) {
  struct Case {
    bool FooterEveryPage, SignOffEveryPage;
  };
  // In each case one block goes on every page and the other on the last page only.
  for (Case c : {Case{true, false}, Case{false, true}}) {
    Values values;
    values.Footer = Lines(c.FooterEveryPage, {"FOOTER-LINE-ONE", "FOOTER-LINE-TWO", ""});
    values.SignOff = Lines(c.SignOffEveryPage, {"SIGN-A", "SIGN-B", "SIGN-C"});
    TReportResult result = Report(values, "placement", true, false);
    ASSERT_EQ(result.Rows, 600);
    // With at least three pages there is a middle page, where the two placements differ.
    ASSERT_GE(result.Pages, 3);
    std::string pdf = result.Files.at(0);
    std::string info = Shell("pdfinfo '" + pdf + "'");
    // The page count in the PDF itself must equal result.Pages.
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +" + std::to_string(result.Pages) + "\n"))) << info;
    // 595.276 x 841.89 points is an A4 page in portrait.
    EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << "A4";
    for (int page = 1; page <= result.Pages; ++page) {
      std::string text = PageText(pdf, page);
      bool last = page == result.Pages;
      // Each marker line must be present exactly when its block goes on every page or this page is
      // the last one.
      EXPECT_EQ(text.find("FOOTER-LINE-TWO") != std::string::npos, c.FooterEveryPage || last) << "page " << page;
      EXPECT_EQ(text.find("SIGN-B") != std::string::npos, c.SignOffEveryPage || last) << "page " << page;
      EXPECT_NE(text.find("组合日期"), std::string::npos) << "page " << page;
      EXPECT_NE(text.find("第 " + std::to_string(page) + " 页 / 共 " + std::to_string(result.Pages) + " 页"),
                std::string::npos)
          << "page " << page;
    }
  }
}

TEST_F(AssemblyReport, PagesRenderAsPictures) {
  Values values;
  values.Assembly = Variant::ArrayOf({Range, "20261001", "20261211"});
  TReportResult result = Report(values, "pictures", true, false);
  std::string prefix = *Folder / "page";
  // Renders each page at 60 dpi to page-N.png in the suite folder, and a picture over 5000 bytes
  // is taken to have content.
  ASSERT_EQ(std::system(("pdftoppm -r 60 -png '" + result.Files.at(0) + "' '" + prefix + "'").c_str()), 0);
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder->Path()))
    if (entry.path().filename().string().rfind("page", 0) == 0) {
      ++pictures;
      EXPECT_GT(std::filesystem::file_size(entry.path()), 5000u) << entry.path();
    }
  // There must be one picture per page.
  EXPECT_EQ(pictures, result.Pages);
  // Setting KW_KEEP_REPORT copies the PDF to that path so it can be looked at.
  if (const char* keep = std::getenv("KW_KEEP_REPORT"))
    std::filesystem::copy_file(result.Files.at(0), keep, std::filesystem::copy_options::overwrite_existing);
}

// No order meets the conditions: one page with the header, the conditions, a notice and the
// sign-off; the HTML says the same.
TEST_F(AssemblyReport, AnEmptySelectionGivesAnEmptyReportWithItsConditions) {
  Values values;
  // A range in which no demo order falls, so the selection is empty.
  values.Assembly = Variant::ArrayOf({Range, "19990101", "19991231"});
  TReportResult result = Report(values, "empty");
  EXPECT_EQ(result.Rows, 0);
  EXPECT_EQ(result.Pages, 1);
  std::string text = PageText(result.Files.at(0), 1);
  // The notice, the condition range in YYYY/MM/DD form, the last sign-off line and the footer must
  // all be on the single page.
  for (const char* expected : {"没有符合条件的组合单", "1999/01/01 ~ 1999/12/31", "核准：丙", "本报表仅供内部使用"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // With both outputs asked for, Files[1] is the HTML.
  std::string html = FileText(result.Files.at(1));
  EXPECT_NE(html.find("没有符合条件的组合单"), std::string::npos);
}

TEST_F(AssemblyReport, TextsAreEscapedInTheHtml) {
  Values values;
  values.Footer = Lines(false, {"<script>alert('x')</script>", "", ""});
  std::string html = FileText(Report(values, "escaped", false, true).Files.at(0));
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  // Angle brackets and the single quote must be written as entities.
  EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos);
}

// Values of the wrong kind fail the report and leave no file behind.
TEST_F(AssemblyReport, UnreadableConditionsFailWithoutAFile) {
  struct Case {
    const char* Name;
    std::function<void(Values&)> Set;
  };
  // Each case breaks one value: a date with dashes, a bare string where a range or list is needed,
  // status 9, a cost flag other than Y or N, and a footer with too few entries.
  const Case cases[] = {
      {"a date that is no date", [](Values& v) { v.Assembly = Variant::ArrayOf({Range, "2026-12-01", ""}); }},
      {"orders neither range nor list", [](Values& v) { v.Orders = Variant("5101"); }},
      {"a status out of range", [](Values& v) { v.Status = 9; }},
      {"a cost flag other than Y or N", [](Values& v) { v.Cost = "maybe"; }},
      {"a footer without its lines", [](Values& v) { v.Footer = Variant::ArrayOf({"x", true}); }},
  };
  for (const Case& c : cases) {
    Values values;
    c.Set(values);
    EXPECT_THROW(Report(values, "broken"), EReportError) << c.Name;
    // Neither the finished PDF nor its .part working file may remain after a failure.
    EXPECT_FALSE(std::filesystem::exists(*Folder / "reports/broken.pdf")) << c.Name;
    EXPECT_FALSE(std::filesystem::exists(*Folder / "reports/broken.pdf.part")) << c.Name;
  }
}
