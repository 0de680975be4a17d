/*
 * Serves the job web pages with httplib: cookie log-in through the session table, the signed-in
 * user's job list with runs and files, cancelling queued requests, downloading report files, and
 * an HTML report view at the ReportView.aspx address. Every page except log-in first passes
 * SignedIn, which redirects to /login carrying the requested address. Every job-specific page then
 * passes OwnJob, which compares the stored owner with the session's user and company. Each request
 * opens its own storage connection through Store. Start binds the port, then serves on a separate
 * thread until Stop.
 */
#include "TReportSite.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "DateTime.h"
#include "TAssemblyReport.h"
#include "TCompanyStorageOpener.h"
#include "THtmlReportWriter.h"
#include "TSessionTable.h"
#include "Text.h"
#include "WireCodec.h"

namespace {

// The name of the session cookie.
const char* const Cookie = "kw_session";
const char* const Page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%TITLE%</title><style>"
                         "body{font-family:sans-serif;font-size:10pt}table{border-collapse:collapse}"
                         "td,th{border:1px solid #aaa;padding:2px 6px;vertical-align:top}</style></head><body>";

std::string Esc(const std::string& text) { return THtmlReportWriter::Escape(text); }

std::string Html(const std::string& title, const std::string& body) {
  std::string head = Page;
  // The placeholder occurs once in Page; 7 is its length.
  head.replace(head.find("%TITLE%"), 7, Esc(title));
  return head + body + "</body></html>";
}

// Percent-encodes every byte except letters, digits and -_.~/, keeping slashes so a path in next=
// stays readable. For example, "a b" becomes "a%20b".
std::string UrlEncode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string Moment(double value) {
  // Zero or negative moments mean "none" and print as empty.
  if (value <= 0) return "";
  DateTimeParts p = DecodeDateTime(value);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second);
  return text;
}

// Splits the Cookie header on semicolons and returns the value after the session name's "=";
// returns empty when that cookie is absent.
std::string CookieToken(const httplib::Request& request) {
  std::string cookies = request.get_header_value("Cookie");
  std::string key = std::string(Cookie) + "=";
  for (size_t at = 0; at < cookies.size();) {
    size_t end = cookies.find(';', at);
    std::string part = Trim(cookies.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (part.rfind(key, 0) == 0) return part.substr(key.size());
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

// A report file's name: <job>.pdf, <job>.html, or with a run number <job>-0001.pdf.
bool IsReportFileName(const std::string& name, std::string& jobId) {
  // The job part must be exactly 14 digits, the same shape the cancel route and JobOfMainTable
  // accept, so the name can be checked against its owner.
  static const std::regex pattern("^([0-9]{14})(-[0-9]{4})?\\.(pdf|html)$");
  std::smatch match;
  if (!std::regex_match(name, match, pattern)) return false;
  jobId = match[1];
  return true;
}

std::string FileLinks(const std::vector<std::string>& files) {
  std::string links;
  for (const std::string& file : files) {
    // Only the file name is shown and linked; the /files route serves it from ReportFolder.
    std::string name = std::filesystem::path(file).filename().string();
    links += "<a href=\"/files/" + Esc(name) + "\">" + Esc(name) + "</a> ";
  }
  return links;
}

}  // namespace

TReportSite::TReportSite(Options options) : FOptions(std::move(options)), FServer(std::make_unique<httplib::Server>()) {
  FServer->Get("/", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/jobs"); });
  FServer->Get("/login", [this](const httplib::Request& request, httplib::Response& response) { Login(request, response); });
  FServer->Post("/login", [this](const httplib::Request& request, httplib::Response& response) { Login(request, response); });
  FServer->Post("/logout", [this](const httplib::Request& request, httplib::Response& response) {
    if (FOptions.Sessions) FOptions.Sessions->Close(CookieToken(request));
    // Max-Age=0 tells the browser to drop the cookie.
    response.set_header("Set-Cookie", std::string(Cookie) + "=; Max-Age=0; Path=/; HttpOnly; SameSite=Strict");
    response.set_redirect("/login");
  });
  FServer->Get("/jobs", [this](const httplib::Request& request, httplib::Response& response) {
    TUser user;
    if (SignedIn(request, response, user)) Jobs(user, response);
  });
  // The 14-digit job ID is captured as matches[1] for Cancel.
  FServer->Post(R"(/jobs/([0-9]{14})/cancel)", [this](const httplib::Request& request, httplib::Response& response) {
    Cancel(request, response);
  });
  FServer->Get(R"(/files/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
    File(request, response);
  });
  FServer->Get("/Server/ReportView.aspx", [this](const httplib::Request& request, httplib::Response& response) {
    ReportView(request, response);
  });
  // Any exception from a handler is logged and answered with a generic 500 page, so the error text
  // does not reach the browser.
  FServer->set_exception_handler([this](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    if (FOptions.Log) FOptions.Log("report site: " + what);
    response.status = 500;
    response.set_content(Html("Error", "<p>The server could not answer.</p>"), "text/html; charset=utf-8");
  });
}

TReportSite::~TReportSite() { Stop(); }

void TReportSite::Start() {
  // Port 0 asks for any free port, and FPort records the port that was bound; a fixed port yields
  // that port, or -1 when binding fails.
  FPort = FOptions.Port == 0 ? FServer->bind_to_any_port(FOptions.Address)
                             : (FServer->bind_to_port(FOptions.Address, FOptions.Port) ? FOptions.Port : -1);
  if (FPort <= 0) throw std::runtime_error("cannot listen on " + FOptions.Address + ":" + std::to_string(FOptions.Port));
  // Binding before the thread starts lets a failure throw on the caller, and FPort is known once
  // Start returns.
  FThread = std::thread([this] { FServer->listen_after_bind(); });
}

void TReportSite::Stop() {
  // Stop before Start, or a second Stop, does nothing.
  if (!FThread.joinable()) return;
  FServer->stop();
  FThread.join();
}

// Strips a case-insensitive reportId prefix, then takes the next 14 characters if all are digits.
// For example, reportId "R7" with MainTable "r712345678901234X" yields "12345678901234", while
// "R71234" yields empty.
std::string TReportSite::JobOfMainTable(const std::string& mainTable, const std::string& reportId) {
  std::string rest = mainTable;
  if (!reportId.empty() && rest.size() >= reportId.size() && SameText(rest.substr(0, reportId.size()), reportId))
    rest = rest.substr(reportId.size());
  if (rest.size() < 14) return {};
  std::string jobId = rest.substr(0, 14);
  for (char c : jobId)
    if (c < '0' || c > '9') return {};
  return jobId;
}

bool TReportSite::SignedIn(const httplib::Request& request, httplib::Response& response, TUser& user) {
  std::optional<TCaller> caller;
  // Without a session table every request counts as signed out.
  if (FOptions.Sessions) caller = FOptions.Sessions->Find(CookieToken(request));
  if (caller) {
    user = {caller->UserId, caller->CompanyId};
    return true;
  }
  // Rebuilds the requested address with each parameter encoded, so that log-in can return the user
  // to it.
  std::string target = request.path;
  if (!request.params.empty()) {
    std::string query;
    for (const auto& [name, value] : request.params)
      query += (query.empty() ? "?" : "&") + UrlEncode(name) + "=" + UrlEncode(value);
    target += query;
  }
  response.set_redirect("/login?next=" + UrlEncode(target));
  return false;
}

void TReportSite::Login(const httplib::Request& request, httplib::Response& response) {
  std::string next = request.has_param("next") ? request.get_param_value("next") : "/jobs";
  // next is kept only when it starts with a single slash and contains no backslash; anything else
  // becomes /jobs, so the redirect after log-in stays on this site.
  if (next.empty() || next[0] != '/' || next.rfind("//", 0) == 0 || next.find('\\') != std::string::npos) next = "/jobs";
  std::string notice;
  if (request.method == "POST") {
    try {
      // A site with no session table answers a log-in attempt the same way as a refused one.
      if (!FOptions.Sessions) throw ESessionRefused("This site has no log-in");
      std::string token = FOptions.Sessions->Open(request.get_param_value("user"), request.get_param_value("company"),
                                                  request.get_param_value("password"), request.remote_addr);
      // The cookie carries the token from Open; HttpOnly and SameSite=Strict keep it from scripts
      // and from cross-site requests.
      response.set_header("Set-Cookie", std::string(Cookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict");
      // Status 303 makes the browser follow with a GET of next.
      response.set_redirect(next, 303);
      return;
    } catch (const ESessionRefused& e) {
      notice = "<p class=\"refused\">" + Esc(e.what()) + "</p>";
      // A refused log-in shows the form again with the reason and status 401.
      response.status = 401;
    }
  }
  response.set_content(Html("Log in", "<h1>Log in</h1>" + notice + "<form method=\"post\" action=\"/login?next=" +
                                          Esc(UrlEncode(next)) +
                                          "\"><p>User <input name=\"user\"></p><p>Company <input name=\"company\" "
                                          "value=\"KWT01\"></p><p>Password <input name=\"password\" type=\"password\">"
                                          "</p><p><button>Log in</button></p></form>"),
                       "text/html; charset=utf-8");
}

std::unique_ptr<TCompanyStorage> TReportSite::Store() const {
  return TCompanyStorageOpener::Open(FOptions.DatabasePath, false);
}

void TReportSite::Jobs(const TUser& user, httplib::Response& response) {
  std::unique_ptr<TCompanyStorage> store = Store();
  std::ostringstream body;
  body << "<h1>Jobs of " << Esc(user.UserId) << " (" << Esc(user.CompanyId) << ")</h1>"
       << "<form method=\"post\" action=\"/logout\"><button>Log out</button></form>"
       << "<table><tr><th>Job</th><th>Program</th><th>State</th><th>Submitted</th><th>Next run</th><th>Progress / reason"
          "</th><th>Files</th><th>Runs</th></tr>";
  for (const TCompanyStorage::JobState& job : store->UserJobs(user.UserId, user.CompanyId, 200)) {
    body << "<tr class=\"job\" id=\"job-" << Esc(job.JobId) << "\"><td>" << Esc(job.JobId) << "</td><td>"
         << Esc(job.ProgramId) << "</td><td class=\"state\">" << Esc(job.Status) << "</td><td>" << Moment(job.CreatedAt)
         << "</td><td>" << (job.Status == "queued" ? Moment(job.NextRun) : "") << "</td><td>"
         << Esc(job.Status == "running" ? job.Progress : job.Reason) << "</td><td>" << FileLinks(job.Files) << "</td><td>";
    for (const TCompanyStorage::JobRun& run : store->JobRuns(job.JobId))
      body << "<div class=\"run\">" << run.RunNo << " " << Esc(run.RunDay) << " " << Esc(run.Status) << " "
           << Esc(run.Reason) << " " << FileLinks(run.Files) << "</div>";
    // Only queued jobs whose source is "Request" get a cancel button.
    if (job.Status == "queued" && job.Source == "Request")
      body << "<form method=\"post\" action=\"/jobs/" << Esc(job.JobId) << "/cancel\"><button>Cancel</button></form>";
    if (!job.MessageLog.empty()) body << "<div class=\"log\">" << Esc(job.MessageLog) << "</div>";
    body << "</td></tr>";
  }
  body << "</table>";
  response.set_content(Html("Jobs", body.str()), "text/html; charset=utf-8");
}

bool TReportSite::OwnJob(const std::string& jobId, const TUser& user, httplib::Response& response) {
  // A missing job gives 404; a job whose stored user or company differs from the session gives
  // 403.
  auto owner = Store()->JobOwner(jobId);
  if (!owner) {
    response.status = 404;
    response.set_content(Html("Not found", "<p>No such job.</p>"), "text/html; charset=utf-8");
    return false;
  }
  if (owner->first != user.UserId || owner->second != user.CompanyId) {
    response.status = 403;
    response.set_content(Html("Refused", "<p>This job belongs to another user.</p>"), "text/html; charset=utf-8");
    return false;
  }
  return true;
}

void TReportSite::Cancel(const httplib::Request& request, httplib::Response& response) {
  TUser user;
  if (!SignedIn(request, response, user)) return;
  std::string jobId = request.matches[1];
  if (!OwnJob(jobId, user, response)) return;
  Store()->CancelJob(jobId);
  // Status 303 sends the browser back to the list with a GET, so a reload does not repeat the
  // cancel.
  response.set_redirect("/jobs", 303);
}

void TReportSite::File(const httplib::Request& request, httplib::Response& response) {
  TUser user;
  if (!SignedIn(request, response, user)) return;
  std::string name = request.matches[1];
  std::string jobId;
  // Only names matching the report-file pattern are opened. The pattern admits no path separators,
  // and the job ID it yields decides ownership.
  if (!IsReportFileName(name, jobId)) {
    response.status = 404;
    return;
  }
  if (!OwnJob(jobId, user, response)) return;
  std::ifstream in(FOptions.ReportFolder + name, std::ios::binary);
  if (!in) {
    response.status = 404;
    return;
  }
  std::ostringstream data;
  data << in.rdbuf();
  // The content type follows the extension the pattern allowed.
  response.set_content(data.str(), name.ends_with(".pdf") ? "application/pdf" : "text/html; charset=utf-8");
}

void TReportSite::ReportView(const httplib::Request& request, httplib::Response& response) {
  TUser user;
  if (!SignedIn(request, response, user)) return;
  std::string reportId = request.get_param_value("ReportID");
  // The job ID is taken from MainTable after ReportID is removed from its front.
  std::string jobId = JobOfMainTable(request.get_param_value("MainTable"), reportId);
  if (jobId.empty()) {
    response.status = 400;
    response.set_content(Html("Web report", "<p>The address names no job.</p>"), "text/html; charset=utf-8");
    return;
  }
  if (!OwnJob(jobId, user, response)) return;
  std::string path = FOptions.ReportFolder + jobId + ".html";
  // When the job's HTML file is missing, the report is produced now as HTML only, from the stored
  // captions and values, and then read back below.
  if (!std::filesystem::exists(path)) {
    std::unique_ptr<TCompanyStorage> store = Store();
    auto job = store->ReadJob(jobId);
    Variant array = WireCodec().DecodeValue(job->JobData);
    TReportRequest report;
    report.Captions = array.At(1);
    report.Values = array.At(2);
    report.CompanyId = job->CompanyId;
    report.CodePage = FOptions.CodePage;
    report.Pdf = false;
    report.Html = true;
    report.Folder = FOptions.ReportFolder;
    report.BaseName = jobId;
    TAssemblyReport::Run(*store, report);
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  response.set_content(data.str(), "text/html; charset=utf-8");
}
