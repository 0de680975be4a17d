// The report layer's immediate actions on the assembly-order form: when they are offered, what
// they log with the server, and how they end when the program's server library cannot produce
// the report (no library is installed here): the reason is shown and nothing is opened.

#include <httplib.h>

#include <thread>

#include "RemoteDispatch.h"
#include "ReportFixture.h"
#include "TBitBtn.h"
#include "TSpeedButton.h"

namespace {

// A queue manager and a browser that only count what they are asked to open.
class TOpenCounter : public DispatchObject {
 public:
  explicit TOpenCounter(int& opened) {
    Method("OpenReport", [&opened](std::span<Variant>) {
      ++opened;
      return Variant(0);
    });
    Method("Navigate", [&opened](std::span<Variant>) {
      ++opened;
      return Variant();
    });
  }
};

class ActionsTest : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    for (const char* id : {"VizidEzudedaD.Class1", "InternetExplorer.Application"})
      ClassRegistry::Register(id, [this] { return std::make_shared<TOpenCounter>(Opened); });
  }
  void TearDown() override {
    ReportFixture::TearDown();
    for (const char* id : {"VizidEzudedaD.Class1", "InternetExplorer.Application"}) ClassRegistry::Unregister(id);
  }
  bool ShowedFailure() const {
    for (const std::string& text : Dialogs)
      if (text.starts_with("产生报表失败! 原因: ")) return true;
    return false;
  }
  int Opened = 0;
};

TEST_F(ActionsTest, EachActionLogsTheJobAndStopsWhenNoReportWasProduced) {
  struct Case {
    const char* Button;
    int ResultKind;  // design and web report take the logged job as the form's result
  } cases[] = {{"btnQuery", 0}, {"btnDesign", 1}, {"btnWebDesign", 1}};
  int64_t logged = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Button);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Form->WantLog);
    auto* button = static_cast<TBitBtn*>(Form->FindComponent(c.Button));
    button->Click();
    EXPECT_TRUE(ShowedFailure()) << testing::PrintToString(Dialogs);
    EXPECT_EQ(Opened, 0);
    EXPECT_TRUE(button->GetEnabled());
    EXPECT_EQ(Form->ProgramKind, "R");
    EXPECT_EQ(Form->ResultKind, c.ResultKind);
    EXPECT_EQ(Store->JobCount(), ++logged);
    if (c.ResultKind == 1) {
      const std::optional<TCompanyStore::JobRecord> job = Store->ReadJob(VarToStr(Form->ResultValue));
      ASSERT_TRUE(job);
      EXPECT_EQ(job->Source, "Request1");
    }
    Form->Free();
    Dialogs.clear();
  }
}

// The report object behind a connection whose job submissions fail on the way; the names of the
// other calls are recorded.
class TFailingSubmissions : public Dispatch {
 public:
  TFailingSubmissions(std::shared_ptr<Dispatch> server, std::exception_ptr failure, std::vector<std::string>& calls)
      : FServer(std::move(server)), FFailure(std::move(failure)), FCalls(calls) {}
  Variant Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) override {
    if (name == "Request1") std::rethrow_exception(FFailure);
    FCalls.emplace_back(name);
    return FServer->Invoke(name, kind, args);
  }

 private:
  std::shared_ptr<Dispatch> FServer;
  std::exception_ptr FFailure;
  std::vector<std::string>& FCalls;
};

// Design and web report log their job first; when that call failed on the way the user hears so,
// and a server that is gone or silent is asked nothing more (not its last error, not the job's
// state), nothing is opened and the form reports no job.
TEST_F(ActionsTest, AViewerWhoseJobCouldNotBeLoggedAsksTheServerNothingMore) {
  struct Case {
    const char* Button;
    std::exception_ptr Failure;
    const char* Text;
  } cases[] = {
      {"btnDesign", std::make_exception_ptr(EServerUnreachable("connection refused")), "无法连接应用服务器"},
      {"btnWebDesign", std::make_exception_ptr(EServerUnreachable("connection refused")), "无法连接应用服务器"},
      {"btnDesign", std::make_exception_ptr(ELostReply("did not answer in time")), "应用服务器未确认作业"},
      {"btnWebDesign", std::make_exception_ptr(ELostReply("did not answer in time")), "应用服务器未确认作业"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Button);
    std::vector<std::string> calls;
    ClassRegistry::Register(TdmReportCounter::ProgId, [&, db = Database()] {
      return std::make_shared<TFailingSubmissions>(std::make_shared<TdmReportCounter>(db), c.Failure, calls);
    });
    ASSERT_TRUE(Open());
    calls.clear();
    static_cast<TBitBtn*>(Form->FindComponent(c.Button))->Click();
    ASSERT_EQ(Dialogs.size(), 1u) << testing::PrintToString(Dialogs);
    EXPECT_TRUE(Dialogs[0].starts_with(c.Text)) << Dialogs[0];
    EXPECT_TRUE(calls.empty()) << testing::PrintToString(calls);
    EXPECT_EQ(Opened, 0);
    EXPECT_EQ(Form->ResultKind, 0);
    EXPECT_EQ(Store->JobCount(), 0);
    Form->Free();
    Dialogs.clear();
  }
}

TEST_F(ActionsTest, PeriodicJobsHaveNoImmediateActions) {
  ASSERT_TRUE(Open());
  Form->btnPeriod->Click();
  ASSERT_TRUE(Form->btnPeriod->GetDown());
  for (TBitBtn* button : {Form->btnQuery, Form->btnDesign, Form->btnWebDesign}) EXPECT_FALSE(button->GetEnabled());
  Form->btnPeriod->Click();
  ASSERT_FALSE(Form->btnPeriod->GetDown());
  for (TBitBtn* button : {Form->btnQuery, Form->btnDesign, Form->btnWebDesign}) EXPECT_TRUE(button->GetEnabled());
}

TEST_F(ActionsTest, HostCommandsBeyondTwoCloseTheForm) {
  ASSERT_TRUE(Open());
  Form->HostAction(5);
  Application->ProcessMessages();
  Application->ProcessMessages();
  EXPECT_FALSE(FAlive);
  EXPECT_EQ(Store->JobCount(), 0);
}

// The web report opens its address only when the report site answers it.
TEST(WebSite, AnswersWhenAnHttpServerIsThere) {
  httplib::Server site;
  site.Get("/WebReport/Server/ReportView.aspx", [](const httplib::Request&, httplib::Response& answer) {
    answer.set_content("viewer", "text/plain");
  });
  const int port = site.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&site] { site.listen_after_bind(); });
  while (!site.is_running()) std::this_thread::yield();
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  std::string reason;
  EXPECT_TRUE(WebSiteAnswers(BuildWebReportAddress(base + "/WebReport", {{"CompanyID", "KWT 01"}}), reason)) << reason;
  // Any HTTP answer counts: the site is there, whatever it thinks of the page.
  EXPECT_TRUE(WebSiteAnswers(base + "/missing", reason)) << reason;
  site.stop();
  serving.join();
  EXPECT_FALSE(WebSiteAnswers(base + "/WebReport/Server/ReportView.aspx", reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(WebSiteAnswers("ftp://127.0.0.1/", reason));
}

}  // namespace
