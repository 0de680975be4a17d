// The report streams its rows and writes each page when it is full: its peak memory should not
// grow with the number of orders. Seeds a company of each size, runs the report over every order
// and prints what it took.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "DateTime.h"
#include "FontCacheLeaks.h"
#include "TAssemblyReport.h"
#include "TCompanyStore.h"
#include "TDemoCompany.h"
#include "TempFolder.h"

namespace {

// ru_maxrss is the process's highest resident set size so far, in kilobytes on Linux; it never
// falls, so a later reading shows new memory only when the report pushes past every earlier peak,
// seeding included.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Ten condition values indexed from 1: three range entries, two choices given as an index and a
// text, a flag, two line settings sharing one array, a date format and a date in that format
// matching demo.Today below.
Variant OpenValues() {
  const std::string range(1, '\x04');
  Variant lines = Variant::ArrayOf({"", true, "", "footer", "", ""});
  Variant values = Variant::Array(1, 10);
  values.Put(1, Variant::ArrayOf({range, "", ""}));
  values.Put(2, Variant::ArrayOf({range, "", ""}));
  values.Put(3, Variant::ArrayOf({range, "", ""}));
  values.Put(4, Variant::ArrayOf({int32_t{1}, "assembly date"}));
  values.Put(5, Variant::ArrayOf({int32_t{4}, "all"}));
  values.Put(6, "Y");
  values.Put(7, lines);
  values.Put(8, lines);
  values.Put(9, Variant::ArrayOf({int32_t{1}, "YYYYMMDD"}));
  values.Put(10, "20261211");
  return values;
}

void Measure(int orders) {
  TempFolder folder;
  {
    TCompanyStore store(folder / "company.db", true);
    TDemoCompany::Options demo;
    demo.Orders = orders;
    demo.Today = EncodeDate(2026, 12, 11);
    TDemoCompany(demo).Fill(store);
  }
  TCompanyStore store(folder / "company.db", false);
  TReportRequest request;
  request.Values = OpenValues();
  request.Captions = Variant::Array(1, 10);
  for (int i = 1; i <= 10; ++i) request.Captions.Put(i, Variant::ArrayOf({"condition", "x"}));
  request.CompanyId = "KWT01";
  request.Html = true;
  request.Folder = folder / "";
  request.BaseName = "report";
  // Taken after seeding, so this reading already holds the seeding's peak, and the after figure
  // differs only if the report needs more.
  long before = PeakKilobytes();
  auto start = std::chrono::steady_clock::now();
  TReportResult result = TAssemblyReport::Run(store, request);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("orders %7d: rows %7lld, pages %5d, %.1f s, peak memory %ld kB before, %ld kB after\n", orders,
              static_cast<long long>(result.Rows), result.Pages, seconds, before, PeakKilobytes());
}

}  // namespace

int main(int argc, char** argv) {
  int largest = argc > 1 ? std::atoi(argv[1]) : 100000;
  // Runs a tenth of the size first, then the full size: the default gives 10,000 then 100,000
  // orders; a text that is not a number gives 0 twice.
  for (int orders : {largest / 10, largest}) Measure(orders);
  return 0;
}
