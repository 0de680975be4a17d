// The assembly-order report end to end: kwhost drives the built plug-in through scenarios and the
// application server stores the job; the stored job array is read back from the company database
// and held to what the scenario entered. The demo script is run against this build as well, and
// what it prints must be the job the server stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "JsonVariant.h"
#include "PluginFixture.h"
#include "TCompanyStore.h"
#include "WireCodec.h"

using json = nlohmann::json;

namespace {

const std::string R = "\x04";

// The job the server stored under the identifier, as JSON (dates as day numbers).
std::optional<json> StoredJob(const std::string& database, const json& jobId) {
  if (!jobId.is_string()) return std::nullopt;
  TCompanyStore store(database, false);
  std::optional<TCompanyStore::JobRecord> record = store.ReadJob(jobId.get<std::string>());
  if (!record) return std::nullopt;
  return VariantToJson(WireCodec().DecodeValue(record->JobData));
}

json Lookup(json rows) { return {{"do", "answerLookup"}, {"rows", std::move(rows)}}; }
json Focus(const std::string& path) { return {{"do", "focus"}, {"path", "frmZelr07." + path}}; }
json Press(const std::string& key) { return {{"do", "press"}, {"key", key}}; }
json Type(const std::string& path, const std::string& text) {
  return {{"do", "type"}, {"path", "frmZelr07." + path}, {"text", text}};
}
json Click(const std::string& path) { return {{"do", "click"}, {"path", "frmZelr07." + path}}; }
json Choose(const std::string& path, const std::string& item) {
  return {{"do", "choose"}, {"path", "frmZelr07." + path}, {"item", item}};
}

class AssemblyOrderJob : public testing::Test {
 protected:
  static void SetUpTestSuite() { Installation = new TInstallation(); }
  static void TearDownTestSuite() { delete Installation; }
  static TInstallation* Installation;
};

TInstallation* AssemblyOrderJob::Installation = nullptr;

TEST_F(AssemblyOrderJob, StoredJobIsTheOneTheScenarioEntered) {
  struct Case {
    const char* Name;
    const char* User;
    json Steps;
    json Values;  // options 1 to 6 as stored; null: no job may be stored
    int Flags;
    const char* Message = "";  // a message the form must have shown
  } cases[] = {
      {"order list by lookup, document-date sort, not approved", "U001",
       {Click("sp01.TypeCheckBox"),
        Lookup(json::array({json::array({"5101", "20250101001"}), json::array({"5103", "20250102002"})})),
        Focus("sp01.ListView"), Press("F2"), Choose("pgOption", "高级选项"), Choose("rg06", "单据日期"), Choose("cbo03", "未审核"),
        Click("btnOk")},
       {{"\x05", json::array({"510120250101001"}), json::array({"510320250102002"})},
        {R, "", ""},
        {R, "", ""},
        {2, "单据日期"},
        {2, "未审核"},
        "Y"},
       1},
      {"user without the cost right, swapped assembly dates, HTML as well", "U003",
       {Focus("sp02.BeginEdit"), Type("sp02.BeginEdit", "20251231"), Focus("sp02.EndEdit"),
        Type("sp02.EndEdit", "20250101"), Choose("pgOption", "系统选项"), Click("chkHTML"), Click("btnOk")},
       {{R, "", ""}, {R, "20250101", "20251231"}, {R, "", ""}, {1, "组合日期"}, {1, "已审核"}, "N"},
       3},
      {"footer ID not in the table", "U001",
       {Choose("pgOption", "系统选项"), Focus("edNoteID"), Type("edNoteID", "9"), Click("btnOk")},
       nullptr, 0, "W;000004"},
      {"the last output box cannot be unticked", "U001",
       {Choose("pgOption", "系统选项"), Click("chkView"), Click("btnOk")},
       {{R, "", ""}, {R, "", ""}, {R, "", ""}, {1, "组合日期"}, {1, "已审核"}, "Y"},
       1, "I;000005"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TScenarioRun run = RunScenario(*Installation, {{"user", c.User}, {"steps", c.Steps}});
    ASSERT_TRUE(run.Report.is_object()) << run.Errors;
    std::optional<json> job = StoredJob(Installation->Database(), run.Report["resultValue"]);
    if (*c.Message) {
      const json asked = {{"member", "GetMessage"}, {"detail", c.Message}};
      EXPECT_NE(std::find(run.Report["hostCalls"].begin(), run.Report["hostCalls"].end(), asked),
                run.Report["hostCalls"].end())
          << run.Report.dump(2);
    }
    if (c.Values.is_null()) {
      EXPECT_FALSE(job) << run.Report.dump(2);
      continue;
    }
    ASSERT_EQ(run.Status, 0) << run.Errors << run.Report.dump(2);
    ASSERT_TRUE(job) << run.Report.dump(2);
    const json& environment = (*job)[0];
    EXPECT_EQ(environment[4], c.User);
    EXPECT_EQ(environment[12], c.Flags);
    json own((*job)[2].begin(), (*job)[2].begin() + 6);
    EXPECT_EQ(own, c.Values);
  }
}

// The month before the day: its first and last day as YYYYMMDD.
std::pair<std::string, std::string> MonthBefore(const std::string& day) {
  int year = std::stoi(day.substr(0, 4));
  int month = std::stoi(day.substr(4, 2)) - 1;
  if (month == 0) {
    month = 12;
    --year;
  }
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
  char first[9], end[9];
  std::snprintf(first, sizeof first, "%04d%02d01", year, month);
  std::snprintf(end, sizeof end, "%04d%02d%02d", year, month, last);
  return {first, end};
}

bool IsFile(const json& path) { return path.is_string() && std::filesystem::is_regular_file(path.get<std::string>()); }

// The shipped scenarios as the demo runs them against this build, with the application server in
// the plug-in's process (its jobs run by `appserver --drain`) and as a daemon (its runner).
TEST(Demo, PrintsTheJobsTheServerStoredAndTheReportsItRan) {
  for (const char* mode : {"", "--remote"}) {
    SCOPED_TRACE(*mode ? mode : "in process");
    TTempFolder work;
    const std::string script = std::string(std::getenv("KW_SOURCE_DIR")) + "/scripts/demo";
    std::vector<std::string> args = {script, std::getenv("KW_BINARY_DIR"), "--work", work.Path()};
    if (*mode) args.push_back(mode);
    TProgramRun run = RunProgram("/bin/bash", args);
    ASSERT_EQ(run.Status, 0) << run.Errors << run.Output;
    const json printed = json::parse(run.Output);
    ASSERT_EQ(printed["jobs"].size(), 4u);
    for (const json& job : printed["jobs"]) {
      SCOPED_TRACE(job["scenario"].get<std::string>());
      EXPECT_TRUE(job["stored"].get<bool>());
      std::optional<json> stored = StoredJob(work.Path() + "/company.db", job["job"]);
      ASSERT_TRUE(stored);
      // The printed request is the stored one; only its two times are written as text there.
      json request = job["request"];
      for (int at : {6, 10}) request[0][at] = (*stored)[0][at];
      EXPECT_EQ(request, *stored);
    }
    const json& queued = printed["jobs"][0]["request"];
    EXPECT_EQ(queued[0][13], "A");
    EXPECT_EQ(queued[0][9], 0);
    EXPECT_EQ(queued[0][12], 3);  // PDF and web report
    EXPECT_EQ(queued[2][0], json({R, "510120250101001", "510220251231009"}));
    EXPECT_EQ(queued[2][1], json({R, "20250101", "20251231"}));
    EXPECT_EQ(queued[2][2], json({R, "20250101", "20251231"}));
    EXPECT_EQ(queued[2][3], json({2, "单据日期"}));
    EXPECT_EQ(queued[2][4], json({1, "已审核"}));
    EXPECT_EQ(queued[2][5], "Y");
    EXPECT_EQ(queued[2][7][2], "F002");
    const json& timed = printed["jobs"][1]["request"];
    EXPECT_EQ(timed[0][9], 2);
    EXPECT_EQ(timed[0][10], "2099-12-31 00:00:00");
    EXPECT_EQ(timed[0][12], 3);

    // The monthly job runs on the 1st at 06:00 and asks for the whole month before its run day.
    const json& monthly = printed["jobs"][2];
    const json& periodic = monthly["request"];
    ASSERT_EQ(periodic.size(), 5u);
    EXPECT_EQ(periodic[0][8], "r");
    const std::string firstRun = periodic[0][10];
    EXPECT_EQ(firstRun.substr(8), "01 06:00:00");
    EXPECT_EQ(periodic[3][0], "Y");
    EXPECT_EQ(periodic[3][1], "06:00");
    EXPECT_EQ(periodic[3][2], json({2, {0, "1", "1"}}));
    EXPECT_EQ(periodic[3][3][1], 0);
    const std::string s = "\x03";
    EXPECT_EQ(periodic[4][0], 2);
    EXPECT_EQ(periodic[4][1], "0" + s + "sp02" + s + "Y" + s + "-1" + s + "1" + s + "1" + s + "0" + s + "Y" + s + "-1" +
                                  s + "1" + s + "2" + s + "0" + s + "D" + s + "2");
    const std::string runDay = firstRun.substr(0, 4) + firstRun.substr(5, 2) + firstRun.substr(8, 2);
    const auto [from, to] = MonthBefore(runDay);
    EXPECT_EQ(periodic[2][1], json({R, from, to}));
    EXPECT_EQ(monthly["schedule"]["cycle"], "every 1 month(s) on day 1");
    ASSERT_EQ(monthly["dateRules"].size(), 2u);
    EXPECT_EQ(monthly["dateRules"][0]["from"], "first day of the month of run day -1 month(s)");
    EXPECT_EQ(monthly["dateRules"][0]["to"], "last day of the month of run day -1 month(s)");
    // The preview the page showed: the first run, then the first run's dates.
    const json& preview = monthly["preview"];
    ASSERT_TRUE(preview.is_array()) << run.Output;
    const std::string slashed = runDay.substr(0, 4) + "/" + runDay.substr(4, 2) + "/" + runDay.substr(6, 2);
    EXPECT_NE(std::find(preview.begin(), preview.end(), slashed + " 06:00"), preview.end()) << preview.dump();
    const std::string range = from.substr(0, 4) + "/" + from.substr(4, 2) + "/" + from.substr(6, 2) + " ~ " +
                              to.substr(0, 4) + "/" + to.substr(4, 2) + "/" + to.substr(6, 2);
    EXPECT_NE(std::find(preview.begin(), preview.end(), "选择组合日期: " + range), preview.end()) << preview.dump();

    // The scheme saved with the March dates and unapproved orders; reopened after other conditions
    // were entered, it submitted a job with its own conditions.
    const json& scheme = printed["scheme"];
    EXPECT_EQ(scheme["name"], "三月未审核");
    EXPECT_EQ(scheme["conditions"]["sp02.style"], "sp_Range\x03" "20250301\x03" "20250331");
    EXPECT_EQ(scheme["conditions"]["cbo03.itemindex"], "1");
    EXPECT_EQ(scheme["job"], printed["jobs"][3]["job"]);
    const json& fromScheme = printed["jobs"][3]["request"];
    EXPECT_EQ(fromScheme[2][1], json({R, "20250301", "20250331"}));
    EXPECT_EQ(fromScheme[2][4], json({2, "未审核"}));

    // The queued job ran; its reports exist and its web report answers on the report site.
    const json& reports = printed["reports"];
    EXPECT_EQ(reports["job"], printed["jobs"][0]["job"]);
    EXPECT_EQ(reports["state"], "done");
    EXPECT_TRUE(IsFile(reports["pdf"])) << reports.dump();
    EXPECT_TRUE(IsFile(reports["html"])) << reports.dump();
    EXPECT_TRUE(reports["web"]["answered"].get<bool>()) << reports.dump();
    EXPECT_EQ(printed.contains("drain"), *mode == '\0');

    // Only the queued job was due; the timed and the monthly one wait in the queue.
    std::map<std::string, std::string> states;
    for (const json& entry : printed["queue"]) states[entry["JOB_ID"]] = entry["STATUS"];
    EXPECT_EQ(states[printed["jobs"][1]["job"]], "queued");
    EXPECT_EQ(states[printed["jobs"][2]["job"]], "queued");

    // The direct query logged its job and wrote its report at once.
    const json& direct = printed["directQuery"];
    EXPECT_TRUE(direct["ok"].get<bool>()) << run.Errors;
    EXPECT_EQ(states[direct["job"]], "logged");
    ASSERT_FALSE(direct["files"].empty()) << direct.dump();
    for (const json& file : direct["files"]) EXPECT_TRUE(IsFile(file)) << file;
    // Its report is the HTML page the user opens; the scenario's output types ask for the PDF too.
    EXPECT_TRUE(IsFile(direct["html"])) << direct.dump();
    EXPECT_EQ(direct["files"].size(), 2u) << direct.dump();
  }
}

}  // namespace
