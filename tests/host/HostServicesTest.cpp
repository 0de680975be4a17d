// The host's services over a seeded company database, the SimpleSQL allow-list, and the
// installation that kwhost setup writes as the settings readers see it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TCompanyStore.h"
#include "TCounterService.h"
#include "TDemoCompany.h"
#include "THostObject.h"
#include "THostSetup.h"
#include "TLookupService.h"
#include "TOrvaneIniC.h"
#include "TOrvaneIniS.h"
#include "Registry.h"
#include "TSimpleSqlGuard.h"
#include "TValidatorService.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary folder holding a demo company database seeded with 20 orders.
// The host object and its services run over a second store opened on the same file.
class HostServices : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in the buffer in place, so pattern then holds the folder name.
    char pattern[] = "/tmp/kwhost-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    FFolder = pattern;
    Database = FFolder + "/company.db";
    {
      // The seeding store is scoped so it is closed before the host's own store opens the file.
      TCompanyStore store(Database, true);
      TDemoCompany::Options options;
      options.Orders = 20;
      TDemoCompany(options).Fill(store);
    }
    Context = std::make_shared<THostContext>();
    Context->Store = std::make_shared<TCompanyStore>(Database, false);
    Host = std::make_shared<THostObject>(Context);
  }
  // Removes the folder and the database inside it.
  void TearDown() override { fs::remove_all(FFolder); }

  // Gets a service as the host hands it out, by member name.
  DispatchPtr Service(const char* name) { return Host->Call(name).ToDispatch(); }

  std::string FFolder;
  std::string Database;
  std::shared_ptr<THostContext> Context;
  DispatchPtr Host;
};

}  // namespace

// Only a read of the given column from KWTINTMA with a single MA001 = 'literal' condition yields
// the key. Keywords may be in any case and spacing may include newlines. Everything else throws
// ESqlRefused: a different column, another table, OR, UNION, a subquery, a comment, a second
// statement, an embedded quote, an empty key or an empty statement.
TEST(SimpleSqlGuard, AnswersOnlyTheAllowedReadOfTheSettingsTable) {
  struct Case {
    const char* Statement;
    const char* Column;
    const char* Key;  // nullptr: refused
  } cases[] = {
      {"SELECT MA003 FROM KWTINTMA WHERE MA001='StartupPortal' ", "MA003", "StartupPortal"},
      {"SELECT MA003 FROM KWTINTMA WHERE MA001='Portal WS' ", "MA003", "Portal WS"},
      {"select ma003\n from kwtintma where ma001 = 'Portal WS'", "ma003", "Portal WS"},
      {"SELECT MA003 FROM KWTINTMA WHERE MA001='StartupPortal'", "MA002", nullptr},
      {"SELECT MA002 FROM KWTINTMA WHERE MA001='StartupPortal'", "MA002", nullptr},
      {"SELECT * FROM KWTINTMA", "MA003", nullptr},
      {"SELECT MA003 FROM KWTMA WHERE MA001='U001'", "MA003", nullptr},
      {"SELECT MA003 FROM KWTINTMA WHERE MA001='x' OR 1=1", "MA003", nullptr},
      {"SELECT MA003 FROM KWTINTMA WHERE MA001='x'; DELETE FROM KWTINTMA", "MA003", nullptr},
      {"SELECT MA003 FROM KWTINTMA WHERE MA001='x' -- comment", "MA003", nullptr},
      {"SELECT MA003 FROM KWTINTMA WHERE MA001='x''; DROP TABLE KWTINTMA; --'", "MA003", nullptr},
      {"SELECT MA003 FROM KWTINTMA WHERE MA001=''", "MA003", nullptr},
      {"SELECT MA003 FROM KWTINTMA WHERE MA001='a' UNION SELECT MA002 FROM KWTMA", "MA003", nullptr},
      {"DELETE FROM KWTINTMA WHERE MA001='StartupPortal'", "MA003", nullptr},
      {"UPDATE KWTINTMA SET MA003='Y' WHERE MA001='StartupPortal'", "MA003", nullptr},
      {"SELECT MA003 FROM KWTINTMA WHERE MA001=(SELECT MA001 FROM KWTINTMA)", "MA003", nullptr},
      {"", "MA003", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Statement);
    if (c.Key) EXPECT_EQ(TSimpleSqlGuard::SettingKey(c.Statement, c.Column), c.Key);
    else EXPECT_THROW(TSimpleSqlGuard::SettingKey(c.Statement, c.Column), ESqlRefused);
  }
}

TEST_F(HostServices, CounterServiceAnswersSystemInformationAndAllowedCounters) {
  DispatchPtr counter = Service("Com_Counter");
  Variant company = "KWT01";
  // The company is passed by reference. The answer is two-dimensional, with codes at index 0 and
  // names at index 1 of the first dimension, walked along the second.
  Variant info = counter->Call("GetSysInfo", {Variant::ByRef(company)});
  ASSERT_EQ(info.DimCount(), 2);
  bool found = false;
  for (int i = 0; i <= info.HighBound(2); ++i)
    if (info.At(0, i) == Variant("KWT002")) found = info.At(1, i) == Variant("凯文精密制造有限公司");
  EXPECT_TRUE(found);
  // An unknown company gives an empty answer rather than an error.
  EXPECT_TRUE(counter->Call("GetSysInfo", {"NOBODY"}).IsEmpty());

  Variant params = Variant::ArrayOf({"SELECT MA003 FROM KWTINTMA WHERE MA001='StartupPortal' ", "MA003"});
  Variant scope = Variant::ArrayOf({"KWT01", "KWTDEMO"});
  // The counter name is matched regardless of case ("SimpleSQL" is used below). The setting's
  // value "N" comes back nested at At(0).At(0).
  Variant answer = counter->Call("GetCounter", {"SIMPLESQL", Variant::ByRef(params), scope});
  EXPECT_EQ(answer.At(0).At(0), Variant("N"));

  Variant refused = Variant::ArrayOf({"DELETE FROM KWTINTMA WHERE MA001='StartupPortal'", "MA003"});
  // A refused statement and an unknown counter both reach the caller as EOleException. The setting
  // still reads "N" afterwards.
  EXPECT_THROW(counter->Call("GetCounter", {"SimpleSQL", refused, scope}), EOleException);
  EXPECT_THROW(counter->Call("GetCounter", {"NextNumber", params, scope}), EOleException);
  EXPECT_EQ(Context->Store->SystemSetting("StartupPortal"), "N") << "a refused statement is never run";
}

TEST_F(HostServices, ValidatorAnswersTheFoundRowByReference) {
  DispatchPtr validator = Service("Com_Validator");
  // These properties are set before the call.
  validator->Set("ProductID", int32_t{3});
  validator->Set("BaseLimited", "W01");
  Variant table = "ADMMB", kind = "01", db = "KWTDEMO", row;
  Variant params = Variant::ArrayOf({"ZELR07"});
  // CheckValue writes the found row back through the last by-reference argument. Index 0 holds the
  // Chinese title and index 7 the English one.
  EXPECT_TRUE(validator->Call("CheckValue", {Variant::ByRef(table), Variant::ByRef(kind), Variant::ByRef(db),
                                             Variant::ByRef(params), Variant::ByRef(row)}).ToBool());
  ASSERT_TRUE(row.IsArray());
  EXPECT_EQ(row.At(0), Variant("组合单清单"));
  EXPECT_EQ(row.At(7), Variant("Assembly Order List"));
  params = Variant::ArrayOf({"NOPROG"});
  // An unknown program gives false and empties the row.
  EXPECT_FALSE(validator->Call("QueryData", {table, kind, db, params, Variant::ByRef(row)}).ToBool());
  EXPECT_TRUE(row.IsEmpty());
  Variant nested = Variant::ArrayOf({Variant::ArrayOf({"ZELR07"})});
  // A nested array in place of the key list is rejected with an exception.
  EXPECT_THROW(validator->Call("CheckValue", {table, kind, db, nested, Variant::ByRef(row)}), std::exception);
}

TEST_F(HostServices, LookupServiceAnswersWhatWasQueuedElseCancels) {
  DispatchPtr lookup = Service("Com_F2Window");
  Variant request = Variant::Array(0, 18);
  request.At(0) = "BOMTD";
  request.At(1) = "01";
  // With nothing queued in LookupAnswers, the lookup answers empty, as a cancelled window would.
  EXPECT_TRUE(lookup->Call("F2GetData", {request}).IsEmpty());
  Variant rows = Variant::ArrayOf({Variant::ArrayOf({"5101", "20260100001"})});
  Context->LookupAnswers.push_back(rows);
  EXPECT_EQ(lookup->Call("F2GetData", {request}), rows);
  // A request shorter than the full array is refused.
  EXPECT_THROW(lookup->Call("F2GetData", {Variant::ArrayOf({"BOMTD"})}), EOleException);

  Variant day = Variant::ArrayOf({true, "20260105", "KWTDEMO"});
  // With no queued date, the day passed in comes back. A queued date in DateAnswers is answered
  // instead.
  EXPECT_EQ(lookup->Call("ShowInputDay", {day}), Variant("20260105"));
  Context->DateAnswers.push_back("20261231");
  EXPECT_EQ(lookup->Call("ShowInputDay", {day}), Variant("20261231"));
  EXPECT_EQ(lookup->Call("GetPhrase", {"U001", "KWTDEMO", int32_t{0}}), Variant(""));
}

TEST_F(HostServices, HostObjectAnswersMessagesInTheLanguageOfTheInstallation) {
  // The context defaults to Simplified Chinese text. Setting MessageCodePage to 950 gives the
  // Traditional text, and an unknown code gives "".
  EXPECT_EQ(Host->Call("GetMessage", {"E", "000006"}), Variant("无法连接应用服务器，窗口将关闭。"));
  Context->MessageCodePage = 950;
  EXPECT_EQ(Host->Call("GetMessage", {"E", "000006"}), Variant("無法連接應用伺服器，視窗將關閉。"));
  EXPECT_EQ(Host->Call("GetMessage", {"E", "999999"}), Variant(""));
  EXPECT_EQ(Host->Call("ProductID"), Variant(int32_t{1}));
  // CallHelp only records the call in Context->Calls, where the test finds it last.
  Host->Call("CallHelp", {Variant::ArrayOf({"ZEL", "12070000"})});
  ASSERT_FALSE(Context->Calls.empty());
  EXPECT_EQ(Context->Calls.back().Member, "CallHelp");
}

TEST_F(HostServices, SetupWritesWhatTheSettingsReadersFind) {
  std::string registry = FFolder + "/registry.reg";
  THostSetup::Options options;
  options.Folder = FFolder + "/inst";
  options.Database = Database;
  options.Language = "950";
  options.ServerAddress = "127.0.0.1";
  options.ServerPort = 2110;
  options.RegistryFile = registry;
  // The library path contains a space and double quotes, to check that it is read back unchanged.
  options.ServerLibrary = FFolder + "/libServer \"quoted\".so";
  THostSetup::Write(options);
  // Points the settings readers at the registry file that setup just wrote.
  setenv("KW_REGISTRY_FILE", registry.c_str(), 1);

  TOrvaneIniC client;
  EXPECT_EQ(client.ErrorCode(), "");
  EXPECT_EQ(client.UICodePage(), "950");
  // The database code page stays 936 while the UI language is 950.
  EXPECT_EQ(client.DBCodePage(), "936");
  EXPECT_EQ(client.ServerList().At(0, 0), Variant("127.0.0.1"));
  EXPECT_EQ(client.ServerList().At(1, 0), Variant(int32_t{2110}));
  TOrvaneIniS server;
  EXPECT_EQ(server.ErrorCode(), "");
  EXPECT_EQ(server.DBSettings().At(0, 4), Variant(Database));
  EXPECT_EQ(ProgIDLibraryPath("RuvariVodivovO.dmReportCounter"), options.ServerLibrary);

  // An unsupported language such as 1252, or a database file that does not exist, makes Write
  // throw.
  options.Language = "1252";
  EXPECT_THROW(THostSetup::Write(options), std::runtime_error);
  options.Language = "437";
  options.Database = FFolder + "/missing.db";
  EXPECT_THROW(THostSetup::Write(options), std::runtime_error);
  unsetenv("KW_REGISTRY_FILE");
}
