// What the assembly-order form shows when its application server fails during the submission:
// kwhost drives the built plug-in against a real appserver, reached through a relay that makes the
// submission fail the way a test asks, or a server whose database cannot take the job. The user
// must hear what happened within the call's time-out, find every condition as entered, and the
// host must not hear of a success; a job the form reports is stored, and stored once.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "TFaultProxy.h"
#include "PluginFixture.h"
#include "TServerProcess.h"
#include "TSampleJob.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"

using json = nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int CallTimeoutSeconds = 3;
// What kwhost needs around the call: the dialog, the steps after it, ending the process.
constexpr auto Slack = 2500ms;

json Step(const std::string& kind, json fields = json::object()) {
  fields["do"] = kind;
  return fields;
}
json Click(const std::string& path) { return Step("click", {{"path", "frmZelr07." + path}}); }

// The conditions the scenario enters, and their read-back (recorded, not compared, by kwhost).
const char* const ConditionReads[][2] = {{"sp02.BeginEdit", "Text"}, {"sp02.EndEdit", "Text"},
                                         {"cbo03", "ItemIndex"},    {"rg06", "ItemIndex"},
                                         {"chkHTML", "Checked"}};

json ReadConditions() {
  json steps = json::array();
  for (const auto& read : ConditionReads)
    steps.push_back(Step("check", {{"path", std::string("frmZelr07.") + read[0]}, {"property", read[1]}}));
  return steps;
}

// Enters conditions, reads them, then clicks OK `clicks` times and reads them again after each
// click but a last one that is to succeed (the form closes after a submitted job).
json Scenario(int clicks, bool lastSucceeds = false) {
  json steps = {Step("focus", {{"path", "frmZelr07.sp02.BeginEdit"}}),
                Step("type", {{"path", "frmZelr07.sp02.BeginEdit"}, {"text", "20250301"}}),
                Step("focus", {{"path", "frmZelr07.sp02.EndEdit"}}),
                Step("type", {{"path", "frmZelr07.sp02.EndEdit"}, {"text", "20250331"}}),
                Step("choose", {{"path", "frmZelr07.pgOption"}, {"item", "高级选项"}}),
                Step("choose", {{"path", "frmZelr07.rg06"}, {"item", "单据日期"}}),
                Step("choose", {{"path", "frmZelr07.cbo03"}, {"item", "未审核"}}),
                Step("choose", {{"path", "frmZelr07.pgOption"}, {"item", "系统选项"}}),
                Click("chkHTML")};
  for (const json& read : ReadConditions()) steps.push_back(read);
  for (int i = 1; i <= clicks; ++i) {
    steps.push_back(Click("btnOk"));
    if (i == clicks && lastSucceeds) break;
    for (const json& read : ReadConditions()) steps.push_back(read);
  }
  return {{"user", "U001"}, {"steps", steps}};
}

// The values each round of read-back steps recorded, in order.
std::vector<json> ConditionRounds(const json& report) {
  std::vector<json> rounds;
  json round = json::array();
  for (const json& step : report["steps"]) {
    if (step["do"] != "check") continue;
    round.push_back(step.value("value", json()));
    if (round.size() == std::size(ConditionReads)) rounds.push_back(std::exchange(round, json::array()));
  }
  return rounds;
}

std::vector<std::string> MessageTexts(const json& report) {
  std::vector<std::string> texts;
  for (const json& message : report["messages"]) texts.push_back(message["text"]);
  return texts;
}

bool AskedMessage(const json& report, const std::string& code) {
  for (const json& call : report["hostCalls"])
    if (call["member"] == "GetMessage" && call["detail"].get<std::string>().starts_with(code)) return true;
  return false;
}

// The identifiers of the jobs stored in the database, in order.
std::vector<std::string> StoredJobs(const std::string& database) {
  sqlite3* db = nullptr;
  std::vector<std::string> jobs;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT JOB_ID FROM JOB_QUEUE ORDER BY JOB_NO", -1, &query, nullptr) == SQLITE_OK)
      while (sqlite3_step(query) == SQLITE_ROW)
        jobs.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return jobs;
}

std::string PasswordFile(const TInstallation& installation) {
  const std::string file = installation.Folder() + "/password";
  std::ofstream(file) << "demo-u001\n";
  return file;
}

// Gives the client settings a call time-out of their own.
void SetCallTimeout(const TInstallation& installation, int seconds) {
  const std::string file = installation.Folder() + "/client/OrvaneC.ini";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string settings = text.str();
  const std::string section = "[Server Information]\n";
  const size_t at = settings.find(section);
  ASSERT_NE(at, std::string::npos) << settings;
  settings.insert(at + section.size(), "CallTimeOut=" + std::to_string(seconds) + "\n");
  std::ofstream(file, std::ios::trunc) << settings;
}

void HandOver(const std::string& folder) {
  if (geteuid() != 0) return;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    static_cast<void>(chown(entry.path().c_str(), UnprivilegedId, UnprivilegedId));
  static_cast<void>(chown(folder.c_str(), UnprivilegedId, UnprivilegedId));
}

// What the user must see, and what must be stored, for one kind of failure.
struct TFaultCase {
  const char* Name;
  TFaultProxy::TAction (*Action)(int submission);
  bool KillServer = false;                   // the server is killed when the submission arrives
  TServerProcess::TOptions Server{};
  std::function<void(const TInstallation&, TServerProcess&)> Break;  // after the server started
  int Clicks = 1;
  const char* Message = "";   // a text the last dialog holds
  const char* MessageCode = "";  // or the code of the message the form asked the host for
  int Stored = 0;             // jobs stored
  bool Succeeds = false;      // the last click ends in a job the form reports
};

void PrintTo(const TFaultCase& c, std::ostream* out) { *out << c.Name; }

TFaultProxy::TAction Pass(int) { return TFaultProxy::paPass; }
TFaultProxy::TAction AlwaysHold(int) { return TFaultProxy::paHoldAnswer; }
TFaultProxy::TAction HoldFirst(int n) { return n == 1 ? TFaultProxy::paHoldAnswer : TFaultProxy::paPass; }
TFaultProxy::TAction AlwaysCloseUnsent(int) { return TFaultProxy::paCloseUnsent; }
TFaultProxy::TAction DropFirstAnswer(int n) { return n == 1 ? TFaultProxy::paDropAnswer : TFaultProxy::paPass; }

const char* const NoAnswerText = "应用服务器未确认作业";

// The database file taken from the server's writing: its mode, and its folder's.
void MakeDatabaseReadOnly(const TInstallation& installation, TServerProcess&) {
  ASSERT_EQ(chmod(installation.Database().c_str(), 0444), 0);
  ASSERT_EQ(chmod(installation.Folder().c_str(), 0555), 0);
}

// Fills the server's disk: jobs submitted straight to it until one is refused for want of space.
void FillTheDisk(const TInstallation&, TServerProcess& server) {
  TSocketConnection connection;
  connection.SetAddress("127.0.0.1");
  connection.SetPort(server.Port());
  connection.SetServerName(TdmReportCounter::ProgId);
  connection.SetCallTimeout(20s);
  connection.OpenSession("U001", "KWT01", "demo-u001");
  const Variant job = TSampleJob::Build({});
  for (int submitted = 0; submitted < 5000; ++submitted) {
    if (connection.AppServer()->Call("Request", {job}).ToString() != "ERROR") continue;
    // SQLite says "database or disk is full" when the disk is, "disk I/O error" when the cap stops it.
    const std::string reason = connection.AppServer()->Call("ErrorDescript").ToString();
    ASSERT_NE(reason.find("disk"), std::string::npos) << reason;
    return;
  }
  FAIL() << "the server's disk never filled";
}

// Bytes the files of a server with a full disk may reach: room for the database's shared memory
// index and a few jobs in its log of changes.
constexpr long FullDiskCap = 128 * 1024;

class FormFault : public testing::TestWithParam<TFaultCase> {};

TEST_P(FormFault, ShowsWhatHappenedKeepsTheConditionsAndStoresNothingUnreported) {
  const TFaultCase& c = GetParam();
  std::unique_ptr<TServerProcess> server;
  TFaultProxy::TPolicy policy;
  policy.Action = c.Action;
  policy.Hold = std::chrono::seconds(3 * CallTimeoutSeconds);
  if (c.KillServer) policy.Hook = [&server](int) { server->Kill(); };
  TFaultProxy proxy(policy);
  TInstallation installation("localhost", proxy.Port());
  SetCallTimeout(installation, CallTimeoutSeconds);
  const std::string password = PasswordFile(installation);
  if (c.Server.Unprivileged) HandOver(installation.Folder());
  server = std::make_unique<TServerProcess>(installation.Database(), c.Server);
  proxy.SetServerPort(server->Port());
  if (c.Break) c.Break(installation, *server);
  ASSERT_FALSE(HasFatalFailure());
  const size_t storedBefore = StoredJobs(installation.Database()).size();

  TScenarioRun run = RunScenario(installation, Scenario(c.Clicks, c.Succeeds), "", {"--password-file", password});
  const auto ended = std::chrono::steady_clock::now();
  chmod(installation.Folder().c_str(), 0755);
  ASSERT_TRUE(run.Report.is_object()) << run.Errors;
  ASSERT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
  ASSERT_EQ(run.Report["initialize"], 0) << run.Report.dump(2);

  // The message, in time.
  const std::vector<std::string> texts = MessageTexts(run.Report);
  ASSERT_FALSE(texts.empty()) << run.Report.dump(2);
  if (*c.Message) {
    EXPECT_NE(texts.back().find(c.Message), std::string::npos) << texts.back();
  }
  if (*c.MessageCode) {
    EXPECT_TRUE(AskedMessage(run.Report, c.MessageCode)) << run.Report.dump(2);
  }
  ASSERT_GE(proxy.Submissions(), 1);
  EXPECT_LT(ended - *proxy.FirstSubmission(), std::chrono::seconds(CallTimeoutSeconds * c.Clicks) + Slack * c.Clicks);

  // The conditions after each failed click are those entered; the form stays open after a failure
  // (until the host frees it) and closes after a submitted job.
  const std::vector<json> rounds = ConditionRounds(run.Report);
  ASSERT_EQ(rounds.size(), static_cast<size_t>(c.Clicks + (c.Succeeds ? 0 : 1))) << run.Report.dump(2);
  for (const json& round : rounds) EXPECT_EQ(round, rounds.front());
  EXPECT_EQ(rounds.front()[2], 1) << "cbo03 kept unapproved orders";
  EXPECT_EQ(run.Report.value("freedByHost", false), !c.Succeeds) << run.Report.dump(2);

  // The host hears of a job only when one is stored, and every job is stored once.
  const std::vector<std::string> jobs = StoredJobs(installation.Database());
  EXPECT_EQ(jobs.size() - storedBefore, static_cast<size_t>(c.Stored));
  if (!c.Succeeds) {
    EXPECT_NE(run.Report["resultKind"], 1) << run.Report.dump(2);
    EXPECT_TRUE(run.Report["resultValue"].is_null()) << run.Report.dump(2);
    return;
  }
  EXPECT_EQ(run.Report["resultKind"], 1);
  ASSERT_TRUE(run.Report["resultValue"].is_string()) << run.Report.dump(2);
  EXPECT_NE(std::find(jobs.begin(), jobs.end(), run.Report["resultValue"].get<std::string>()), jobs.end());
  EXPECT_NE(texts.back().find(run.Report["resultValue"].get<std::string>()), std::string::npos) << texts.back();
}

INSTANTIATE_TEST_SUITE_P(
    Submission, FormFault,
    testing::Values(
        // The server stores the job but answers after the time-out; submitting the same
        // conditions again gets the stored job instead of a second one.
        TFaultCase{"AnswerAfterTheTimeOutThenSubmittedAgain", HoldFirst, false, {}, {}, 2, "", "I;000004", 1, true},
        TFaultCase{"AnswerAfterTheTimeOut", AlwaysHold, false, {}, {}, 1, NoAnswerText, "", 1, false},
        // The server goes away after reading the submission, without carrying it out.
        TFaultCase{"ClosedAfterReadingTheSubmission", AlwaysCloseUnsent, false, {}, {}, 1, NoAnswerText, "", 0, false},
        TFaultCase{"ServerKilledDuringTheCall", Pass, true, {}, {}, 1, NoAnswerText, "", 0, false},
        // The answer is lost once: the connection sends the submission again with its key.
        TFaultCase{"AnswerLostOnce", DropFirstAnswer, false, {}, {}, 1, "", "I;000004", 1, true},
        TFaultCase{"DatabaseReadOnly", Pass, false, {0, true}, MakeDatabaseReadOnly, 1, "readonly", "E;000013", 0,
                   false},
        TFaultCase{"DatabaseFull", Pass, false, {FullDiskCap, false}, FillTheDisk, 1, "disk", "E;000013", 0, false}),
    [](const testing::TestParamInfo<TFaultCase>& info) { return std::string(info.param.Name); });

// Nothing listens at the address when the form opens (the host presents no session then).
TEST(FormFaultAtStart, NothingListeningShowsTheConnectionMessageAndNoResult) {
  TInstallation installation("localhost", FreeLoopbackPort());
  SetCallTimeout(installation, CallTimeoutSeconds);
  const auto started = std::chrono::steady_clock::now();
  TScenarioRun run = RunScenario(installation, Scenario(0));
  ASSERT_TRUE(run.Report.is_object()) << run.Errors;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(CallTimeoutSeconds) + Slack);
  EXPECT_EQ(run.Report["initialize"], -1);
  EXPECT_TRUE(AskedMessage(run.Report, "E;000006")) << run.Report.dump(2);
  EXPECT_NE(run.Report["resultKind"], 1);
}

}  // namespace
