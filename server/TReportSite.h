#pragma once
// The report site of the application server: a user logs in with the password of the
// application server (a session of TSessionTable, kept in an HTTP-only cookie) and then sees
// only that user's jobs of that company: their states, progress, run history and report files,
// and the web report of a job at the address the report forms open
// (/Server/ReportView.aspx?…&ReportID=<program>&MainTable=<program><job>…). A job of another user
// is refused (403); a web report not yet written is made from the stored job on first view.

#include <functional>
#include <memory>
#include <string>
#include <thread>

class TCompanyStorage;
class TSessionTable;

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class TReportSite {
 public:
  struct Options {
    std::string Address = "127.0.0.1";
    int Port = 0;  // 0 picks a free port when started directly
    std::string DatabasePath;  // a file or a PostgreSQL connection string
    std::string ReportFolder;  // ends in "/"
    std::shared_ptr<TSessionTable> Sessions;
    int CodePage = 936;
    std::function<void(const std::string&)> Log;
  };

  explicit TReportSite(Options options);
  ~TReportSite();
  void Start();  // binds and serves on a thread of its own; raises when it cannot bind
  void Stop();
  int Port() const { return FPort; }

  // The job named by a web-report address's MainTable (program ID, job identifier, …) or "".
  static std::string JobOfMainTable(const std::string& mainTable, const std::string& reportId);

 private:
  struct TUser {
    std::string UserId, CompanyId;
  };
  std::unique_ptr<TCompanyStorage> Store() const;
  bool SignedIn(const httplib::Request& request, httplib::Response& response, TUser& user);
  void Jobs(const TUser& user, httplib::Response& response);
  void ReportView(const httplib::Request& request, httplib::Response& response);
  void File(const httplib::Request& request, httplib::Response& response);
  void Login(const httplib::Request& request, httplib::Response& response);
  void Cancel(const httplib::Request& request, httplib::Response& response);
  // Whether the job exists and is the user's; sets 404 or 403 otherwise.
  bool OwnJob(const std::string& jobId, const TUser& user, httplib::Response& response);

  Options FOptions;
  std::unique_ptr<httplib::Server> FServer;
  std::thread FThread;
  int FPort = 0;
};
