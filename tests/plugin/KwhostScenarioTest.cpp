// The real kwhost drives the built plug-in through scenarios, with a temporary company database
// and installation: the controller's events and result, the messages of failed initialisations,
// commands, and both ways of reaching the application server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "JsonVariant.h"
#include "PluginFixture.h"
#include "TCompanyStore.h"
#include "WireCodec.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Clicks the form's cancel button. Most scenarios end with it so the form closes and kwhost's run
// can finish.
const json Cancel = {{"do", "click"}, {"path", "frmZelr07.btnCancel"}};

json Click(const std::string& button) { return {{"do", "click"}, {"path", "frmZelr07." + button}}; }

// Collects, in report order, the detail of every host call whose member is GetMessage.
std::vector<std::string> MessageCodes(const json& report) {
  std::vector<std::string> codes;
  for (const json& call : report["hostCalls"])
    if (call["member"] == "GetMessage") codes.push_back(call["detail"]);
  return codes;
}

// True when the code was requested and any message was recorded at all. It does not tie a recorded
// message to that code.
bool Shows(const json& report, const std::string& code) {
  auto codes = MessageCodes(report);
  return std::find(codes.begin(), codes.end(), code) != codes.end() && !report["messages"].empty();
}

class KwhostScenario : public testing::Test {
 protected:
  static void SetUpTestSuite() { Installation = new TInstallation(); }
  static void TearDownTestSuite() { delete Installation; }
  static TInstallation* Installation;
};

TInstallation* KwhostScenario::Installation = nullptr;

}  // namespace

TEST_F(KwhostScenario, CancelClosesTheFormWithEveryEventInOrder) {
  // Both show modes must give the same events and result. An ASSERT failure inside the loop ends
  // the whole test, not just the current mode.
  for (const char* show : {"modeless", "modal"}) {
    SCOPED_TRACE(show);
    TScenarioRun run = RunScenario(*Installation, {{"show", show}, {"steps", {Cancel}}});
    ASSERT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
    EXPECT_EQ(run.Report["initialize"], 0);
    EXPECT_EQ(run.Report["events"], json({256, 272, 288, 304}));
    // Cancelling leaves result kind 2 with a null value.
    EXPECT_EQ(run.Report["resultKind"], 2);
    EXPECT_TRUE(run.Report["resultValue"].is_null());
    // The key is absent here, whereas FailingStepIsNamedAndEndsTheRun sees it set to true after a
    // failed step.
    EXPECT_FALSE(run.Report.contains("freedByHost"));
  }
}

TEST_F(KwhostScenario, FormInfoNamesTheUserCompanyAndProgram) {
  // formInfo must return the user from the scenario, the company, the program and the title while
  // the form lives, and -1 once Cancel has freed it.
  json steps = {{{"do", "formInfo"}, {"expect", {"U002", "KWT01", "ZELR07", "组合单清单"}}},
                {{"do", "check"}, {"path", "frmZelr07"}, {"property", "Visible"}, {"equals", true}},
                Cancel,
                {{"do", "formInfo"}, {"expect", -1}}};
  TScenarioRun run = RunScenario(*Installation, {{"user", "U002"}, {"steps", steps}});
  EXPECT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
}

TEST_F(KwhostScenario, ShortHostArrayShowsItsMessage) {
  // A four-element params array (no fifth element) must request message E;000038, yet the form is
  // still created and destroyed.
  TScenarioRun run = RunScenario(*Installation, {{"params", {"U001", "KWT01", "KWTDEMO", 0}}});
  ASSERT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
  EXPECT_TRUE(Shows(run.Report, "E;000038")) << run.Report.dump(2);
  EXPECT_EQ(run.Report["events"].front(), 256);
  EXPECT_EQ(run.Report["events"].back(), 304);
}

TEST_F(KwhostScenario, LibraryNamedForAnotherProgramRefusesTheForm) {
  TTempFolder folder;
  // The same library copied under another program's name must request E;000036.
  std::string renamed = folder.Path() + "/libABCD07C.so";
  fs::copy_file(BuildFile("libZELR07C.so"), renamed);
  // An empty scenario object runs on kwhost's defaults.
  TScenarioRun run = RunScenario(*Installation, json::object(), renamed);
  ASSERT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
  EXPECT_TRUE(Shows(run.Report, "E;000036")) << run.Report.dump(2);
  EXPECT_EQ(run.Report["events"].back(), 304);
}

TEST_F(KwhostScenario, SecondInitializeIsRefusedAndChainsNothingMore) {
  // A second initialize must return -1 and add no events. The hide and show steps add a second
  // 272, 288 pair before 304.
  json steps = {{{"do", "initialize"}, {"expect", -1}}, {{"do", "hide"}}, {{"do", "show"}}, Cancel};
  TScenarioRun run = RunScenario(*Installation, {{"steps", steps}});
  ASSERT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
  EXPECT_EQ(run.Report["events"], json({256, 272, 288, 272, 288, 304}));
}

TEST_F(KwhostScenario, NotifyFormForwardsOnlyKindsFiveAndNine) {
  // While the form exists, kinds 9 and 5 are accepted and kinds 7 and 0 refused. After Cancel even
  // kind 9 is refused.
  json steps = {{{"do", "notify"}, {"kind", 7}, {"value", {0}}, {"expect", -1}},
                {{"do", "notify"}, {"kind", 9}, {"value", "anything"}, {"expect", 0}},
                {{"do", "notify"}, {"kind", 5}, {"value", {0}}, {"expect", 0}},
                {{"do", "notify"}, {"kind", 0}, {"value", {0}}, {"expect", -1}},
                {{"do", "command"}, {"command", {0}}, {"expect", 0}},
                Cancel,
                {{"do", "notify"}, {"kind", 9}, {"value", {0}}, {"expect", -1}}};
  TScenarioRun run = RunScenario(*Installation, {{"steps", steps}});
  EXPECT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
}

TEST_F(KwhostScenario, FailingStepIsNamedAndEndsTheRun) {
  // The first step fails, so the Cancel step never runs.
  json steps = {{{"do", "click"}, {"path", "frmZelr07.NoSuchButton"}}, Cancel};
  TScenarioRun run = RunScenario(*Installation, {{"steps", steps}});
  EXPECT_EQ(run.Status, 1);
  // The error names the step by its 1-based position and its kind, along with the missing path.
  EXPECT_NE(run.Errors.find("step 1 (click)"), std::string::npos) << run.Errors;
  EXPECT_NE(run.Errors.find("NoSuchButton"), std::string::npos) << run.Errors;
  // Only the failed step appears in the report. kwhost then frees the form itself, and 304 still
  // comes last.
  ASSERT_EQ(run.Report["steps"].size(), 1u);
  EXPECT_TRUE(run.Report["freedByHost"].get<bool>());
  EXPECT_EQ(run.Report["events"].back(), 304);
}

// Reads a shipped scenario from the source tree's host/scenarios folder named by KW_SOURCE_DIR.
json ShippedScenario(const std::string& name) {
  return json::parse(std::ifstream(std::string(std::getenv("KW_SOURCE_DIR")) + "/host/scenarios/" + name));
}

// The shipped scheme scenario: the save dialog is answered with its name typed in, the scheme is
// reopened after the conditions changed, and checks without a value to match record what they read.
TEST_F(KwhostScenario, SchemeNamedInTheSaveDialogIsReopenedAndSubmitted) {
  TScenarioRun run = RunScenario(*Installation, ShippedScenario("assembly-order-scheme.json"));
  ASSERT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
  TCompanyStore store(Installation->Database(), false);
  // The scheme saved through the dialog must exist under the user, the program and the typed name.
  EXPECT_TRUE(store.SchemeExists("U001", "ZELR07", "三月未审核"));

  // Keys each check step by the dump of its value, so string values keep their JSON quotes, as the
  // lookups below show.
  std::map<std::string, json> read;
  for (const json& step : run.Report["steps"])
    if (step["do"] == "check") read[step.value("value", json()).dump()] = step;
  EXPECT_TRUE(read.contains("\"2025/03/01\""));
  EXPECT_TRUE(read.contains("\"未审核\"")) << run.Report["steps"].dump();

  ASSERT_TRUE(run.Report["resultValue"].is_string()) << run.Report.dump(2);
  // The result value is the key of the submitted job record. Its data is decoded from the wire
  // form before positions [2][1] and [2][4] are compared.
  std::optional<TCompanyStore::JobRecord> record = store.ReadJob(run.Report["resultValue"]);
  ASSERT_TRUE(record);
  json job = VariantToJson(WireCodec().DecodeValue(record->JobData));
  EXPECT_EQ(job[2][1], json({"\x04", "20250301", "20250331"}));
  EXPECT_EQ(job[2][4], json({2, "未审核"}));
}

// A recording check passes whatever it reads; answers that name no button of the form, or type
// into controls it lacks, leave the form unanswered and fail the run.
TEST_F(KwhostScenario, RecordingChecksAndDialogAnswersThatDoNotFit) {
  // A check without "equals" records whatever it reads instead of comparing.
  const json record = {{"do", "check"}, {"path", "frmZelr07.btnOk"}, {"property", "Enabled"}};
  TScenarioRun recorded = RunScenario(*Installation, {{"steps", {record, Cancel}}});
  ASSERT_EQ(recorded.Status, 0) << recorded.Errors << recorded.Report.dump(2);
  EXPECT_TRUE(recorded.Report["steps"][0]["value"].is_boolean()) << recorded.Report.dump(2);

  struct Case {
    const char* Name;
    json Answer;
  } cases[] = {
      {"no such button", {{"do", "answerDialog"}, {"button", "btnNowhere"}, {"fields", {{"edConName", "x"}}}}},
      {"no such field", {{"do", "answerDialog"}, {"button", "btnOk"}, {"fields", {{"edNowhere", "x"}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each bad answer comes before the click, and the run must fail.
    TScenarioRun run = RunScenario(*Installation, {{"steps", {c.Answer, Click("btnInsert"), Cancel}}});
    EXPECT_EQ(run.Status, 1) << run.Errors << run.Report.dump(2);
    // Defaults to true, so a report lacking "ok" also fails the expectation.
    EXPECT_FALSE(run.Report.value("ok", true));
  }
}

TEST(Kwhost, UsageErrorsAndExitStatuses) {
  TInstallation installation;
  // --help exits 0, no arguments exit 2, and run without a plug-in exits 2.
  EXPECT_EQ(RunProgram(BuildFile("kwhost"), {"--help"}).Status, 0);
  EXPECT_EQ(RunProgram(BuildFile("kwhost"), {}).Status, 2);
  EXPECT_EQ(RunProgram(BuildFile("kwhost"), {"run", "--scenario", "x.json"}).Status, 2);
  struct Case {
    json Scenario;
    int Status;
  } cases[] = {
      {{{"steps", {{{"do", "dance"}}}}}, 2},
      {{{"show", "sideways"}}, 2},
      {{{"steps", {{{"do", "command"}, {"command", {{"x", 1}}}}}}}, 2},
      {json::array(), 2},
      {{{"steps", {{{"do", "answerDialog"}, {"button", "btnOk"}, {"fields", {{"edConName", 3}}}}}}}, 2},
      {{{"steps", {{{"do", "answerDialog"}, {"button", "btnOk"}, {"fields", {"edConName"}}}}}}, 2},
  };
  // Each malformed scenario must exit 2 without running anything, so stdout holds no JSON and
  // parsing leaves a discarded value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Scenario.dump());
    TScenarioRun run = RunScenario(installation, c.Scenario);
    EXPECT_EQ(run.Status, c.Status) << run.Errors;
    EXPECT_TRUE(run.Report.is_discarded()) << "nothing runs for a malformed scenario";
  }
  // A plug-in path that does not exist exits with 3.
  EXPECT_EQ(RunScenario(installation, json::object(), installation.Folder() + "/missing.so").Status, 3);
}

TEST(KwhostServer, NoServerListeningShowsTheConnectionMessage) {
  // The installation points at a free loopback port where nothing listens, so Initialize fails
  // with the connection message.
  TInstallation installation("localhost", FreeLoopbackPort());
  TScenarioRun run = RunScenario(installation, json::object());
  ASSERT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
  EXPECT_EQ(run.Report["initialize"], -1);
  EXPECT_TRUE(Shows(run.Report, "E;000006")) << run.Report.dump(2);
}

// The application server daemon on a free loopback port, stopped when the object goes.
class TAppServer {
 public:
  TAppServer(const std::string& database, int port) {
    // The child execs the server with the database, the loopback address and the port. If exec
    // fails, _exit(127) ends the child without running the parent's exit handlers or flushing
    // copied stdio buffers.
    FPid = fork();
    if (FPid == 0) {
      std::string portText = std::to_string(port);
      execl(BuildFile("appserver").c_str(), "appserver", "-d", database.c_str(), "-a", "127.0.0.1", "-p",
            portText.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TAppServer() {
    // SIGTERM stops the server, and waitpid reaps it so no zombie outlives the test.
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }

 private:
  pid_t FPid = -1;
};

// A password file of the demo user U001 ("demo-" and the user code in lower case), or a wrong one.
std::string PasswordFile(const TInstallation& installation, const std::string& password) {
  // Always the same file in the installation folder, overwritten on each call.
  std::string file = installation.Folder() + "/password";
  std::ofstream(file) << password << "\n";
  return file;
}

TEST(KwhostServer, RemoteServerOverTcp) {
  int port = FreeLoopbackPort();
  TInstallation installation("localhost", port);
  TAppServer server(installation.Database(), port);
  const std::vector<std::string> login = {"--password-file", PasswordFile(installation, "demo-u001")};
  TScenarioRun run;
  // The server starts asynchronously. Up to 50 tries, 200 ms apart, give it roughly ten seconds
  // before the assertions judge the last run.
  for (int attempt = 0; attempt < 50; ++attempt) {
    run = RunScenario(installation, {{"steps", {Cancel}}}, "", login);
    // is_object guards against a discarded report when kwhost printed no JSON.
    if (run.Report.is_object() && run.Report["initialize"] == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
  EXPECT_EQ(run.Report["initialize"], 0);
  EXPECT_EQ(run.Report["events"], json({256, 272, 288, 304}));
  EXPECT_EQ(run.Report["resultKind"], 2);

  TScenarioRun refused = RunScenario(installation, {{"steps", {Cancel}}}, "",
                                     {"--password-file", PasswordFile(installation, "wrong")});
  // A wrong password exits 3, and the errors contain "log-in:".
  EXPECT_EQ(refused.Status, 3);
  EXPECT_NE(refused.Errors.find("log-in:"), std::string::npos) << refused.Errors;
}
