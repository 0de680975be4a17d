#pragma once
// The assembly-order report: selects the orders a job's conditions ask for from the company
// database (streamed in report order) and writes them as PDF and/or HTML. The same module
// serves the application server's job runner and the program's server library.
//
// Files are written under a temporary name and renamed when complete, so a report file that
// exists is always whole; a failed or stopped report leaves no file behind.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TCompanyStorage.h"
#include "TReportConditions.h"
#include "Variant.h"

struct TReportRequest {
  Variant Captions, Values;  // elements [1] and [2] of the job array
  std::string CompanyId;
  int CodePage = 936;  // language of the fixed texts and column titles
  bool Pdf = true, Html = false;
  std::string Folder;    // ends in "/"
  std::string BaseName;  // file name without extension
  // Called every few hundred rows with the rows written and the rows selected; answering false
  // stops the report (EReportStopped).
  std::function<bool(int64_t done, int64_t total)> Progress;
};

struct TReportResult {
  std::vector<std::string> Files;
  int64_t Rows = 0;
  int Pages = 0;
};

class EReportStopped : public EReportError {
 public:
  using EReportError::EReportError;
};

class TAssemblyReport {
 public:
  static constexpr const char* ProgramId = "ZELR07";

  // Raises EReportError for conditions it cannot read, and for a failed write.
  static TReportResult Run(TCompanyStorage& store, const TReportRequest& request);

  // The output flags of a job's environment (bit 1 report file, bit 2 HTML) as the formats
  // written: a job asking for neither (direct print only) gets the report file.
  static void ApplyOutputFlags(int flags, TReportRequest& request);

  // A date as the report shows it in display type 1..5 with the separator; 0 and unreadable
  // dates show as stored.
  static std::string ShowDate(const std::string& ymd, int dateType, const std::string& separator);
};
