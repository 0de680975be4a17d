// The report layer's immediate actions beside the background job: direct query (the program's
// server library runs the report here), design report (the queue manager opens the report in its
// designer) and web report (the report site's viewer page in a browser window), and when they are
// available.

#include <cstdio>

#include "ClassInfo.h"
#include "ClassRegistry.h"
#include "CodePageText.h"
#include "DateTime.h"
#include "Dispatch.h"
#include "ScopeEnd.h"
#include "Shell.h"
#include "SystemInfo.h"
#include "TAnimate.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TfrmBaseRpt.h"

#include <optional>
#include "Text.h"
#include "Utf8Text.h"

namespace {
constexpr int RequestCodePage = 936;
constexpr const char* QueueManager = "VizidEzudedaD.Class1";
constexpr const char* Browser = "InternetExplorer.Application";
constexpr const char* RunningWindowClass = "TfrmRunningWinC";
constexpr const char* NoSiteText = "WebReportSiteUrl not Exists, Please Check the table WebReportConfig";

// This computer's name as a buffer of 16 characters holds it, or "Unknown".
std::string ComputerNameText() {
  const std::string name = LocalComputerName();
  return name.empty() ? std::string("Unknown") : std::string(Utf8Prefix(name, 15));
}

// The first eight characters of a job identifier (its date), or all of a shorter one.
std::string JobDay(const std::string& jobId) { return jobId.substr(0, 8); }

std::string NowStamp() {
  const DateTimeParts now = DecodeDateTime(Now());
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.Year, now.Month, now.Day, now.Hour,
                now.Minute, now.Second);
  return stamp;
}
}  // namespace

// ---------------------------------------------------------------- availability

bool TfrmBaseRpt::QueryBarred() {
  Variant row;
  if (!CheckMasterValue("ADMMB", "11", false, row, Variant::ArrayOf({Variant(UpperCase(ProgramID))}))) return false;
  return row.IsArray() && row.LowBound() + 3 <= row.HighBound() && VarToStr(row[row.LowBound() + 3]) == "Y";
}

void TfrmBaseRpt::ApplyActionAvailability() {
  if (btnQuery) btnQuery->SetEnabled(LocalServer);
  if (btnDesign) btnDesign->SetEnabled(LocalServer);
  if (btnQuery && QueryBarred()) btnQuery->SetEnabled(false);
}

void TfrmBaseRpt::SetActionButtons(bool enabled) {
  if (enabled) {
    ApplyActionAvailability();
    if (btnWebDesign) btnWebDesign->SetEnabled(true);
    return;
  }
  for (TBitBtn* button : {btnQuery, btnDesign, btnWebDesign})
    if (button) button->SetEnabled(false);
}

void TfrmBaseRpt::btnPeriodClick(TObject* sender) {
  TfrmBaseOpt::btnPeriodClick(sender);
  SetActionButtons(!IsPeriodic());
}

// ---------------------------------------------------------------- shared steps

// Logs the job with the server for this computer: the job identifier, or "ERROR".
TSubmitOutcome TfrmBaseRpt::SubmitForLog() {
  Request = VarFromCodePage(Request, RequestCodePage);
  return CallSubmission("Request1", {Request, Variant(ComputerNameText())});
}

// The server refused to log the job: its reason, when it can still give one.
void TfrmBaseRpt::ShowRefusal() {
  std::string reason;
  try {
    reason = VarToStr(CallMethod(ServerObject, "ErrorDescript"));
  } catch (const std::exception& error) {
    LogError(error.what());
  }
  ShowMessageCode(VarToStr(TextToUI(Variant("E;000013;" + reason))));
}

bool TfrmBaseRpt::RunLibrary(const std::string& jobId) {
  try {
    const Variant values = Request.IsArray() && Request.HighBound() >= 2 ? Request[2] : Variant();
    // A library that could not produce the report answers false with its reason in the log: a
    // failure as much as an exception, so nothing goes on to open a report that is not there.
    if (RunServerLibrary(jobId, ProgramID, JobDay(jobId) + "0001", 1, values, DatabaseName, ProgramKind,
                         ServerClassName, UserID, CompanyID, ExtensionName))
      return true;
  } catch (const std::exception& error) {
    LogError(error.what());
  }
  ShowFailure("sFailedReason", "产生报表失败! 原因: ", true, false);
  return false;
}

void TfrmBaseRpt::ShowFailure(const std::string& key, const std::string& defaultText, bool withLog,
                              bool convertDefault) {
  std::string text;
  GetFormText("TfrmBaseRpt", key, text, convertDefault, defaultText);
  if (withLog) text = VarToStr(TextToUI(Variant(text + "\r" + MessageTexts)));
  ShowDialog(text, mtError, SetOf(mbOK));
}

void TfrmBaseRpt::ShowRunningWindow(bool shown) {
  if (!shown) {
    if (FRunningWindow) FRunningWindow->Free();
    FRunningWindow = nullptr;
    return;
  }
  if (!FRunningWindow) {
    const ClassInfo* windowClass = FindClass(RunningWindowClass);
    if (!windowClass) return;
    FRunningWindow = dynamic_cast<TForm*>(windowClass->Create(this));
    if (!FRunningWindow) return;
  }
  FRunningWindow->Show();
  FRunningWindow->Repaint();
  for (int i = 0; i < FRunningWindow->ComponentCount(); ++i)
    if (auto* animation = dynamic_cast<TAnimate*>(FRunningWindow->Components(i))) animation->SetActive(true);
}

// ---------------------------------------------------------------- direct query

void TfrmBaseRpt::btnQueryClick(TObject*) {
  if (btnQuery) btnQuery->SetEnabled(false);
  ScopeEnd enable([this] {
    if (btnQuery) btnQuery->SetEnabled(true);
  });
  if (!BuildRequest()) return;
  const std::string jobId = WantLog ? SubmitForLog().Answer : std::string();
  if (WantLog) Request = VarToCodePage(Request, RequestCodePage);
  if (!RunLibrary(jobId)) return;
  std::string bare = MessageTexts;
  std::erase(bare, ';');
  if (!Trim(bare).empty()) ShowDialog(VarToStr(TextToUI(Variant(MessageTexts))), mtInformation, SetOf(mbOK));
}

// ---------------------------------------------------------------- design

// The common start of the design and the web report: submits the job for the log, has the
// server library produce the report of program kind `kind`, and tells the queue the job's state.
// Answers the job's identifier ("ERROR" when the server refused it, which the viewer is still
// shown for), or nothing when the request could not be built, the call to the server failed on
// the way or the library produced no report.
std::optional<std::string> TfrmBaseRpt::SubmitForViewer(const std::string& kind) {
  if (!BuildRequest()) return std::nullopt;
  const TSubmitOutcome outcome = SubmitForLog();
  // A server that could not be reached or did not answer is not asked anything more.
  if (ShowCallFailure(outcome)) return std::nullopt;
  const std::string& jobId = outcome.Answer;
  if (!SameText(jobId, "ERROR")) {
    ResultKind = 1;
    ResultValue = Variant(jobId);
    Request = VarToCodePage(Request, RequestCodePage);
    OptionsPacked = false;
    ProgramKind = kind;
    if (!RunLibrary(jobId)) return std::nullopt;
  } else {
    ShowRefusal();
  }
  try {
    CallMethod(ServerObject, "UpdateStatus1", {Variant(jobId), Variant(MessageTexts), Variant::Date(Now())});
  } catch (const std::exception&) {
    // The status report is a courtesy to the queue; the report goes on without it.
  }
  return jobId;
}

void TfrmBaseRpt::btnDesignClick(TObject*) {
  if (btnDesign) btnDesign->SetEnabled(false);
  ScopeEnd enable([this] {
    if (btnDesign) btnDesign->SetEnabled(true);
  });
  const std::optional<std::string> jobId = SubmitForViewer(ProgramKind);
  if (!jobId) return;
  ShowRunningWindow(true);
  ScopeEnd closeWindow([this] { ShowRunningWindow(false); });
  OpenInQueueManager(*jobId);
}

void TfrmBaseRpt::OpenInQueueManager(const std::string& jobId) {
  DispatchPtr manager;
  try {
    manager = CreateOleObject(QueueManager);
  } catch (const std::exception& error) {
    LogError(error.what());
  }
  if (!manager) {
    ShowFailure("sFailedRunJobQ", "启动队列管理员失败! ", false, true);
    return;
  }
  Variant job = Variant::ArrayOf({Variant(jobId), Variant(JobDay(jobId) + "0001"), Variant(UserID), Variant(ProductID)});
  Variant answer;
  try {
    answer = CallMethod(Variant(manager), "OpenReport", {Variant::ArrayOf({job, Variant(UserID), Variant(true)})});
  } catch (const std::exception& error) {
    LogError(error.what());
    answer = Variant(-1);
  }
  if (!answer.IsNumeric() || answer.ToInt() != 0) ShowFailure("sFailedOpenRep", "开启报表失败! ", false, true);
}

// ---------------------------------------------------------------- web report

void TfrmBaseRpt::btnWebDesignClick(TObject*) {
  if (btnWebDesign) btnWebDesign->SetEnabled(false);
  ScopeEnd restore([this] {
    ProgramKind = "R";
    if (btnWebDesign) btnWebDesign->SetEnabled(true);
  });
  const std::optional<std::string> jobId = SubmitForViewer("CR");
  if (!jobId) return;
  ShowRunningWindow(true);
  ScopeEnd closeWindow([this] { ShowRunningWindow(false); });
  if (!OpenWebReport(*jobId)) ShowFailure("sFailedOpenRep", "开启报表失败! ", false, true);
}

// False when the report could not be opened for a reason other than an unreachable site (which
// shows its own box).
bool TfrmBaseRpt::OpenWebReport(const std::string& jobId) {
  try {
    Variant row;
    if (!CheckValueWithMessage("CMSMA", "02", "N", -1, row, Variant::ArrayOf({Variant("")}))) {
      ShowDialog(NoSiteText, mtError, SetOf(mbOK));
      return false;
    }
    std::string site;
    if (row.IsArray() && row.HighBound() >= row.LowBound()) site = VarToStr(row[row.LowBound()]);
    const std::string address = WebReportAddress(site, jobId);
    std::string reason;
    if (!WebSiteAnswers(address, reason)) {
      LogError(reason);
      ShowFailure("sFailedReason", "web报表网址配置不正确或无法访问！", true, false);
      return true;
    }
    try {
      DispatchPtr browser = CreateOleObject(Browser);
      browser->Set("Left", Variant(0));
      browser->Set("Top", Variant(0));
      browser->Set("Width", Variant(1024));
      browser->Set("Height", Variant(720));
      browser->Set("MenuBar", Variant(false));
      browser->Set("AddressBar", Variant(false));
      browser->Set("ToolBar", Variant(false));
      browser->Set("Visible", Variant(true));
      CallMethod(Variant(browser), "Navigate", {Variant(address)});
    } catch (const std::exception& error) {
      LogError(error.what());
      RunShellVerb("open", address);
    }
    return true;
  } catch (const std::exception& error) {
    LogError(error.what());
    return false;
  }
}

std::string TfrmBaseRpt::WebReportAddress(const std::string& site, const std::string& jobId) {
  const std::string culture = UICodePage() == "437" ? "en" : UICodePage() == "936" ? "zh-CHS" : "zh-CHT";
  const std::string mainTable = ProgramID + jobId + JobDay(jobId) + "0001" + ExtensionName;
  return BuildWebReportAddress(site, {{"UserID", UserID},
                                      {"CompanyID", CompanyID},
                                      {"DbName", DatabaseName},
                                      {"Culture", culture},
                                      {"ReportID", ProgramID},
                                      {"ExtName", ExtensionName},
                                      {"MainTable", mainTable},
                                      {"IsPageBreak", "'N'"},
                                      {"SendKey", NowStamp()}});
}
