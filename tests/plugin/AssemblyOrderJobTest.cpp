// The assembly-order report end to end: kwhost drives the built plug-in through scenarios and the
// application server stores the job; the stored job array is read back from the company database
// and held to what the scenario entered. The demo script is run against this build as well, and
// what it prints must be the job the server stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

// The shipped scenarios as the demo runs them, against this build.
TEST(Demo, PrintsTheJobsTheServerStored) {
  TTempFolder work;
  const std::string script = std::string(std::getenv("KW_SOURCE_DIR")) + "/scripts/demo";
  TProgramRun run = RunProgram("/bin/bash", {script, std::getenv("KW_BINARY_DIR"), "--work", work.Path()});
  ASSERT_EQ(run.Status, 0) << run.Errors << run.Output;
  const json printed = json::parse(run.Output);
  ASSERT_EQ(printed["jobs"].size(), 2u);
  ASSERT_EQ(printed["queue"].size(), 2u);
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
  EXPECT_EQ(printed["queue"][1]["RUN_MODE"], 2);
}

}  // namespace
