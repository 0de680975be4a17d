#include "TSvrController.h"

#include <optional>
#include <string>

#include "DateTime.h"
#include "TAssemblyReport.h"
#include "TCompanyStorageOpener.h"
#include "TDesktopOpener.h"
#include "TServerPaths.h"
#include "Text.h"
#include "WireCodec.h"

namespace {

std::string TextAt(const Variant& args, int index) { return Trim(VarToStr(args.At(index).Deref())); }

// A name for the files of a query that has no job identifier.
std::string QueryName() {
  DateTimeParts p = DecodeDateTime(Now());
  char name[40];
  std::snprintf(name, sizeof name, "query-%04d%02d%02d%02d%02d%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second);
  return name;
}

// The option values carry no captions; the report shows the form's own.
Variant DefaultCaptions(int codePage) {
  static const char* const Simplified[] = {"选择组合单号", "选择组合日期", "选择单据日期", "选择排序", "选择审核状态",
                                           "打印成本金额", "签核", "页脚", "日期类型", "制表日期"};
  static const char* const English[] = {"Order numbers", "Assembly dates", "Document dates", "Sort order",
                                        "Approval status", "Print cost amounts", "Sign-off", "Footer", "Date type",
                                        "Print date"};
  Variant captions = Variant::Array(1, 10);
  for (int i = 0; i < 10; ++i) {
    const char* caption = codePage == 437 ? English[i] : Simplified[i];
    captions.Put(i + 1, Variant::ArrayOf({Variant(caption), Variant("")}));
  }
  return captions;
}

// The output flags (1 report file, 2 HTML) of the logged job, or 1 when there is no readable one
// (no log, a refused log entry or an unreadable array): the report file, as at set-up.
int LoggedOutputFlags(TCompanyStorage& store, const std::string& jobId) {
  try {
    std::optional<TCompanyStorage::JobRecord> job = store.ReadJob(jobId);
    if (!job) return 1;
    const Variant array = WireCodec().DecodeValue(job->JobData);
    const Variant& env = array.At(0).Deref();
    if (env.HighBound(1) < 13) return 1;
    return env.At(13).Deref().ToInt() & 7;
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace

bool TSvrController::Execute(const Variant& args) {
  FMessage.clear();
  FFiles.clear();
  try {
    Run(args.Deref());
    return true;
  } catch (const std::exception& e) {
    FMessage = e.what();
    return false;
  }
}

void TSvrController::Run(const Variant& args) {
  if (!args.IsArray() || args.DimCount() != 1 || args.LowBound(1) != 0)
    throw std::runtime_error("The arguments are not an array from index 0");
  int count = args.HighBound(1) + 1;
  if (count != 12 && count != 7) throw std::runtime_error("Expected 12 or 7 arguments, got " + std::to_string(count));
  bool full = count == 12;
  std::string jobId = TextAt(args, 0);
  std::string company = TextAt(args, full ? 2 : 1);
  Variant values = args.At(full ? 5 : 3).Deref();
  std::string kind = full ? UpperCase(TextAt(args, 7)) : "B";
  bool packed = full && StrToIntDef(TextAt(args, 10), 0) != 0;
  int codePage = full ? StrToIntDef(TextAt(args, 11), 936) : 936;

  std::string database = FPaths.Database.empty() ? TServerPaths::CompanyDatabase() : FPaths.Database;
  TReportRequest request;
  request.Captions = DefaultCaptions(codePage);
  request.Values = values;
  request.CompanyId = company;
  request.CodePage = codePage;
  request.Pdf = true;
  request.Html = kind == "CR";
  request.Folder = FPaths.ReportFolder.empty() ? TServerPaths::ReportFolderFor(database) : FPaths.ReportFolder;
  bool named = !jobId.empty() && !SameText(jobId, "ERROR") && jobId.find_first_of("/\\.") == std::string::npos;
  request.BaseName = named ? jobId : QueryName();
  std::unique_ptr<TCompanyStorage> store = TCompanyStorageOpener::Open(database, false);
  // A direct query (the call that shows its report at once) writes the HTML page the user opens,
  // and the report file too when the logged job's output flags ask for it.
  const bool direct = packed && kind != "CR";
  if (direct) {
    request.Pdf = (LoggedOutputFlags(*store, named ? jobId : std::string()) & 1) != 0;
    request.Html = true;
  }
  FFiles = TAssemblyReport::Run(*store, request).Files;
  if (!direct) return;
  const std::string page = request.Folder + request.BaseName + ".html";
  if (!TDesktopOpener::Open(page)) throw std::runtime_error("The report " + page + " was made but cannot be shown");
}
