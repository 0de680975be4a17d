/*
 * Runs the report site of TReportSite over HTTP against the database and report folder that
 * RunnerFixture prepares, once on SQLite and once on PostgreSQL. Each test submits jobs through
 * the fixture and may run them with TJobRunner. It then logs in through the /login form to get a
 * session cookie and sends that cookie with each request. The tests check that users reach only
 * their own jobs, reports and files, the log-in redirects, web reports made on first view,
 * cancelling, lock-out after wrong passwords and many log-ins from one address at once.
 */
#include <httplib.h>

#include <thread>

#include "FontCacheLeaks.h"
#include "RunnerFixture.h"
#include "TReportSite.h"
#include "TSessionTable.h"

namespace {

// Each test runs on an SQLite file and on PostgreSQL.
class ReportSite : public RunnerFixture, public testing::WithParamInterface<bool> {
 protected:
  // GetParam is true for the PostgreSQL run, as the names given at the instantiation below show.
  ReportSite() : RunnerFixture(300, GetParam()) {}

  // The site reads the same database and report folder the runner writes to, so the files a run
  // leaves are the ones the site serves; sessions are kept in that database too.
  void SetUp() override {
    TReportSite::Options options;
    options.DatabasePath = Database;
    options.ReportFolder = Folder / "Reports/";
    options.Sessions = std::make_shared<TSessionTable>(Database);
    FSite = std::make_unique<TReportSite>(options);
    FSite->Start();
    // The client is made after Start and connects to the port the site reports.
    FClient = std::make_unique<httplib::Client>("127.0.0.1", FSite->Port());
  }

  // Logs in and answers the session cookie, or "" when refused.
  std::string LogIn(const std::string& user, const std::string& password) {
    httplib::Params form{{"user", user}, {"company", "KWT01"}, {"password", password}};
    auto answer = FClient->Post("/login?next=/jobs", form);
    // A log-in that succeeds answers a 303 redirect; no answer or any other status yields "".
    if (!answer || answer->status != 303) return {};
    std::string cookie = answer->get_header_value("Set-Cookie");
    // Keeps only the name=value part before the first ';', dropping the cookie attributes, so it
    // can be sent back as a Cookie header.
    return cookie.substr(0, cookie.find(';'));
  }

  httplib::Result Get(const std::string& path, const std::string& cookie) {
    return FClient->Get(path, httplib::Headers{{"Cookie", cookie}});
  }

  static std::string ViewAddress(const std::string& user, const std::string& job) {
    // MainTable joins ZELR07, the whole job identifier, its first 8 characters and 0001, e.g. job
    // ABCDEFGH123456 gives ZELR07ABCDEFGH123456ABCDEFGH0001.
    return "/Server/ReportView.aspx?UserID=" + user + "&CompanyID=KWT01&DbName=KWTDEMO&Culture=zh-CHS&ReportID=ZELR07"
           "&ExtName=&MainTable=ZELR07" + job + job.substr(0, 8) + "0001&IsPageBreak='N'&SendKey=20261212000000";
  }

  std::unique_ptr<TReportSite> FSite;
  std::unique_ptr<httplib::Client> FClient;
};

// Answers "" for a user not among the demo logins, so a log-in with it fails.
std::string PasswordOf(const std::string& user) {
  for (const auto& [id, password] : TDemoCompany::Logins())
    if (id == user) return password;
  return {};
}

}  // namespace

TEST_P(ReportSite, AUserSeesOnlyOwnJobsAndReports) {
  std::string mine = Submit();
  std::string theirs = Submit({}, false, "U002");
  // Clock counts in days, so 1/86400 moves it one second on and both jobs become due.
  Clock += 1.0 / 86400;
  TJobRunner(RunnerOptions()).RunDue();

  EXPECT_EQ(LogIn("U001", "wrong"), "");
  std::string cookie = LogIn("U001", PasswordOf("U001"));
  ASSERT_FALSE(cookie.empty());

  auto jobs = Get("/jobs", cookie);
  ASSERT_TRUE(jobs);
  EXPECT_EQ(jobs->status, 200);
  EXPECT_NE(jobs->body.find("job-" + mine), std::string::npos);
  EXPECT_NE(jobs->body.find("/files/" + mine + ".pdf"), std::string::npos);
  // The list must not show the other user's job identifier anywhere.
  EXPECT_EQ(jobs->body.find(theirs), std::string::npos);

  struct Case {
    std::string Name, Path;
    int Status;
    std::string Body;
  };
  // The user named in the address does not grant access: U001's session is refused U002's report
  // even when the address says U002. An encoded "../" path is answered as not found.
  const Case cases[] = {
      {"own web report", ViewAddress("U001", mine), 200, "组合单列表"},
      {"another user's web report", ViewAddress("U001", theirs), 403, ""},
      {"another user's web report named as that user", ViewAddress("U002", theirs), 403, ""},
      {"an address naming no job", "/Server/ReportView.aspx?ReportID=ZELR07&MainTable=ZELR07", 400, ""},
      {"own report file", "/files/" + mine + ".pdf", 200, "%PDF"},
      {"another user's report file", "/files/" + theirs + ".pdf", 403, ""},
      {"a file that is no report", "/files/..%2Fcompany.db", 404, ""},
  };
  for (const Case& c : cases) {
    auto answer = Get(c.Path, cookie);
    ASSERT_TRUE(answer) << c.Name;
    EXPECT_EQ(answer->status, c.Status) << c.Name;
    // find("") is 0, so for cases with an empty Body only the status is checked.
    EXPECT_NE(answer->body.find(c.Body), std::string::npos) << c.Name;
  }
}

// Without a session every page leads to the log-in, which returns to the page asked for.
TEST_P(ReportSite, AVisitorIsSentToTheLogInAndBack) {
  // The job is never run; the test only needs an identifier to build the addresses.
  std::string job = Submit();
  for (const std::string& path : {std::string("/jobs"), ViewAddress("U001", job), "/files/" + job + ".pdf"}) {
    auto answer = FClient->Get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 302) << path;
    // rfind with start 0 matches only at the front, so Location must begin with /login?next=.
    EXPECT_EQ(answer->get_header_value("Location").rfind("/login?next=", 0), 0u) << path;
  }
  httplib::Params form{{"user", "U001"}, {"company", "KWT01"}, {"password", PasswordOf("U001")}};
  // A next that points to another host falls back to /jobs, so a log-in never redirects off the
  // site.
  for (const auto& [next, expected] : std::vector<std::pair<std::string, std::string>>{
           {"/jobs", "/jobs"}, {"//elsewhere.example/", "/jobs"}, {"http://elsewhere.example/", "/jobs"}}) {
    auto answer = FClient->Post("/login?next=" + httplib::detail::encode_query_param(next), form);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->get_header_value("Location"), expected) << next;
  }
}

// A web report of a logged direct query (not run by the runner) is made on first view.
TEST_P(ReportSite, AWebReportIsMadeOnFirstView) {
  TSampleJob::Options options;
  Variant job = TSampleJob::Build(options);
  job.At(2).At(1) = Variant::ArrayOf({std::string(1, '\x04'), "", ""});
  // The job goes straight to the server as a direct query; no runner runs here, so the HTML file
  // can only come from the view below.
  std::string id = Server.Request1(job, "desk").ToString();
  ASSERT_EQ(id.size(), 14u);
  std::string cookie = LogIn("U001", PasswordOf("U001"));
  auto answer = Get(ViewAddress("U001", id), cookie);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_NE(answer->body.find("<table class=\"rows\">"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Folder / ("Reports/" + id + ".html")));
}

// A waiting job can be cancelled by its owner only; the runner then leaves it alone.
TEST_P(ReportSite, AnOwnerCancelsAWaitingJob) {
  // later is one day ahead, so neither timed job is due yet.
  double later = Clock + 1;
  auto timed = [&](Variant& job) {
    SetEnv(job, 10, int32_t{2});
    SetEnv(job, 11, Variant::Date(later));
  };
  std::string mine = Submit(timed);
  std::string theirs = Submit(timed, false, "U002");
  // The jobs are not due, so this run plans them and runs nothing.
  TJobRunner(RunnerOptions()).RunDue();  // plans both
  std::string cookie = LogIn("U001", PasswordOf("U001"));
  auto page = Get("/jobs", cookie);
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("/jobs/" + mine + "/cancel"), std::string::npos);

  auto cancel = [&](const std::string& job) {
    return FClient->Post("/jobs/" + job + "/cancel", httplib::Headers{{"Cookie", cookie}}, "", "text/plain");
  };
  auto refused = cancel(theirs);
  ASSERT_TRUE(refused);
  // Cancelling another user's job is refused and leaves it queued.
  EXPECT_EQ(refused->status, 403);
  auto accepted = cancel(mine);
  ASSERT_TRUE(accepted);
  // The owner's cancel answers a 303 redirect and the job becomes cancelled.
  EXPECT_EQ(accepted->status, 303);
  EXPECT_EQ(State(mine).Status, "cancelled");
  EXPECT_EQ(State(theirs).Status, "queued");
  Clock = later + 1;
  // Once both are due, only the uncancelled job is run.
  std::vector<TJobRunner::Outcome> runs = TJobRunner(RunnerOptions()).RunDue();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].JobId, theirs);
}

// Guessing passwords on the site counts against the caller's address as it does over TCP: after the
// limit even the right password is refused for a while, with a text that says why.
TEST_P(ReportSite, RepeatedWrongPasswordsLockTheAddressOut) {
  const std::string user = TDemoCompany::Logins().front().first;
  // Five wrong passwords reach the limit; the sixth attempt fails even with the right password.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LogIn(user, "wrong"), "");
  EXPECT_EQ(LogIn(user, PasswordOf(user)), "");
  httplib::Params form{{"user", user}, {"company", "KWT01"}, {"password", PasswordOf(user)}};
  // Posts once more by hand to read the refusal text that LogIn discards.
  auto answer = FClient->Post("/login?next=/jobs", form);
  ASSERT_TRUE(answer);
  EXPECT_NE(answer->body.find("too many failed log-ins"), std::string::npos);
}

// Many users behind one address logging in at the same moment all get in: the attempts beyond
// those checked at once wait for their turn instead of being refused as a lock-out.
TEST_P(ReportSite, UsersOfOneAddressLogInAtOnce) {
  // Opens sessions directly, without HTTP, all from one address.
  TSessionTable sessions(Database);
  constexpr int users = 12;
  std::vector<std::string> refusals(users);
  std::vector<std::thread> threads;
  for (int u = 0; u < users; ++u)
    threads.emplace_back([&, u] {
      char user[8];
      // Builds U001 to U012; 8 bytes hold the four characters and the terminator.
      std::snprintf(user, sizeof user, "U%03d", u + 1);
      try {
        sessions.Open(user, "KWT01", PasswordOf(user), "10.0.0.7");
      } catch (const ESessionRefused& e) {
        // A refused log-in throws ESessionRefused; its text is kept, and "" means the user got in.
        refusals[u] = e.what();
      }
    });
  for (auto& t : threads) t.join();
  for (int u = 0; u < users; ++u) EXPECT_EQ(refusals[u], "") << "user " << u + 1;
}

// testing::Bool gives the false (SQLite) and true (PostgreSQL) runs, and the lambda names each one
// by its engine.
INSTANTIATE_TEST_SUITE_P(Engines, ReportSite, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& engine) { return engine.param ? "PostgreSQL" : "SQLite"; });
