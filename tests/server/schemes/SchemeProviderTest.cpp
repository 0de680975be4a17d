// The report object's two scheme providers: the light list (names, owner, program, date, no
// texts) and the whole schemes, narrowed to one scheme when LoadTable names it; on SQLite and on
// PostgreSQL, and over TCP for a session that may reach only its own user's schemes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PgStoreFixture.h"
#include "TAppServerListener.h"
#include "TCompanyStore.h"
#include "TDemoCompany.h"
#include "TSessionTable.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "TempFolder.h"

using namespace std::chrono_literals;

namespace {

enum class Engine { Sqlite, Postgres };

Variant Scheme(const std::string& name, const std::string& user, const std::string& program, const std::string& values,
               const std::string& rules = "") {
  std::vector<Variant> items{Variant(name), Variant(user), Variant("20240115"), Variant(program),
                             Variant("edName.text;chkFlag.checked;"), Variant(values), Variant(false)};
  if (!rules.empty()) items.emplace_back(rules);
  return Variant::ArrayOf(std::move(items));
}

Variant Load(const std::vector<std::string>& items) {
  std::vector<Variant> values(items.begin(), items.end());
  return Variant::ArrayOf(std::move(values));
}

std::vector<std::string> Texts(const Variant& array) {
  std::vector<std::string> texts;
  for (int i = 0; i <= array.HighBound(1); ++i) texts.push_back(array.At(i).ToString());
  return texts;
}

// Each row's values joined by '|'.
std::vector<std::string> Rows(const Variant& packet) {
  std::vector<std::string> rows;
  const Variant& all = packet.At(1);
  for (int i = 0; i <= all.HighBound(1); ++i) {
    std::string row;
    for (const std::string& value : Texts(all.At(i))) row += (row.empty() ? "" : "|") + value;
    rows.push_back(row);
  }
  return rows;
}

const std::vector<std::string> WholeFields{"NCONDITION", "CREATOR",     "PROGRAMME", "SCONDITION",
                                           "VCONDITION", "CREATE_DATE", "DCONDITION"};
const std::vector<std::string> ListFields{"NCONDITION", "CREATOR", "PROGRAMME", "CREATE_DATE"};

class SchemeProviders : public PgStoreFixture, public ::testing::WithParamInterface<Engine> {
 protected:
  void SetUp() override {
    if (GetParam() == Engine::Postgres) {
      PgStoreFixture::SetUp();
      FLocation = Conninfo();
    } else {
      FLocation = FFolder / "company.db";
      TCompanyStore create(FLocation, true);
    }
    FServer = std::make_unique<TdmReportCounter>(FLocation);
    for (const auto& scheme : {Scheme("weekly", "U001", "ZELR07", "A\r\nTrue\r\n"),
                               Scheme("monthly", "U001", "ZELR07", "B\r\nFalse\r\n", "rule\r\n"),
                               Scheme("monthly", "U002", "ZELR07", "other user\r\nTrue\r\n"),
                               Scheme("yearly", "U001", "ZELR08", "other program\r\nTrue\r\n")})
      ASSERT_EQ(FServer->InsertConTable(scheme), "");
  }

  TempFolder FFolder;
  std::string FLocation;
  std::unique_ptr<TdmReportCounter> FServer;
};

INSTANTIATE_TEST_SUITE_P(BothEngines, SchemeProviders, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return info.param == Engine::Sqlite ? "Sqlite" : "Postgres"; });

TEST_P(SchemeProviders, TheListAnswersTheUsersSchemesOfTheProgramWithoutTexts) {
  FServer->LoadTable(Load({"U001", "zelr07"}));
  const Variant list = FServer->GetRecords(Variant("pvdConList"));
  EXPECT_EQ(Texts(list.At(0)), ListFields);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"monthly|U001|ZELR07|20240115", "weekly|U001|ZELR07|20240115"}));

  // Naming a scheme narrows only the whole read; the list stays whole.
  FServer->LoadTable(Load({"U001", "ZELR07", "weekly"}));
  EXPECT_EQ(Rows(FServer->GetRecords(Variant("PVDCONLIST"))).size(), 2u);
}

TEST_P(SchemeProviders, ANamedLoadTableNarrowsTheWholeReadToThatScheme) {
  struct Case {
    const char* What;
    std::vector<std::string> Load;
    std::vector<std::string> Rows;
  };
  const Case cases[] = {
      {"one scheme whole with its date rules",
       {"U001", "ZELR07", "monthly"},
       {"monthly|U001|ZELR07|edName.text;chkFlag.checked;|B\r\nFalse\r\n|20240115|rule\r\n"}},
      {"names match exactly", {"U001", "ZELR07", "Monthly"}, {}},
      {"a name of another program", {"U001", "ZELR07", "yearly"}, {}},
      {"an empty name reads them all", {"U001", "ZELR07", ""}, {"monthly", "weekly"}},
      {"without a name, everything as before", {"U001", "ZELR07"}, {"monthly", "weekly"}},
      {"the other user's scheme of that name", {"U002", "ZELR07", "monthly"},
       {"monthly|U002|ZELR07|edName.text;chkFlag.checked;|other user\r\nTrue\r\n|20240115|"}},
  };
  for (const Case& c : cases) {
    FServer->LoadTable(Load(c.Load));
    const Variant packet = FServer->GetRecords(Variant("pvdConSave"));
    EXPECT_EQ(Texts(packet.At(0)), WholeFields) << c.What;
    std::vector<std::string> rows = Rows(packet);
    if (c.Rows.size() == 2)
      for (std::string& row : rows) row = row.substr(0, row.find('|'));
    EXPECT_EQ(rows, c.Rows) << c.What;
  }
}

TEST_P(SchemeProviders, BeforeLoadTableNeitherProviderAnswersAnyScheme) {
  for (const char* provider : {"pvdConList", "pvdConSave"})
    EXPECT_TRUE(Rows(FServer->GetRecords(Variant(provider))).empty()) << provider;
  EXPECT_THROW(FServer->GetRecords(Variant("pvdConOther")), EOleException);
}

// The demo company's users behind a daemon that requires sessions.
class SchemeSessions : public ::testing::Test {
 protected:
  void SetUp() override {
    FDatabase = FFolder / "company.db";
    {
      TCompanyStore store(FDatabase, true);
      TDemoCompany::Options demo;
      demo.Orders = 1;
      TDemoCompany(demo).Fill(store);
    }
    TdmReportCounter trusted(FDatabase);
    ASSERT_EQ(trusted.InsertConTable(Scheme("mine", "U001", "ZELR07", "mine\r\n")), "");
    ASSERT_EQ(trusted.InsertConTable(Scheme("plan", "U002", "ZELR07", "secret\r\n")), "");
    TAppServerListener::Options options;
    options.Port = 0;
    options.Sessions = std::make_shared<TSessionTable>(FDatabase);
    const std::string database = FDatabase;
    FListener = std::make_unique<TAppServerListener>(options, [database](const std::string& name, const TCaller& caller) {
      return name == TdmReportCounter::ProgId ? std::make_shared<TdmReportCounter>(database, caller) : nullptr;
    });
    FListener->Start();
    FConnection.SetAddress("127.0.0.1");
    FConnection.SetPort(FListener->Port());
    FConnection.SetServerName(TdmReportCounter::ProgId);
    FConnection.SetCallTimeout(10s);
    FConnection.OpenSession("U001", "KWT01", "demo-u001");
  }

  TempFolder FFolder;
  std::string FDatabase;
  std::unique_ptr<TAppServerListener> FListener;
  TSocketConnection FConnection;
};

TEST_F(SchemeSessions, ASessionReadsNoOtherUsersSchemeByName) {
  DispatchPtr server = FConnection.AppServer();
  server->Call("LoadTable", {Load({"U001", "ZELR07", "mine"})});
  EXPECT_EQ(Rows(server->Call("AS_GetRecords", {Variant("pvdConSave")})).size(), 1u);

  EXPECT_THROW(server->Call("LoadTable", {Load({"U002", "ZELR07", "plan"})}), EOleException);
  for (const char* provider : {"pvdConSave", "pvdConList"}) {
    for (const std::string& row : Rows(server->Call("AS_GetRecords", {Variant(provider)})))
      EXPECT_EQ(row.find("U002"), std::string::npos) << provider << ": " << row;
  }
}

}  // namespace
