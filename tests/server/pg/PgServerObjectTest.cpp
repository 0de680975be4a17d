// The report object and the seed program on a PostgreSQL company database, chosen by its
// connection string.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <thread>

#include "BuildFolder.h"
#include "PgStoreFixture.h"
#include "TCompanyStorageOpener.h"
#include "TDemoCompany.h"
#include "TSampleJob.h"
#include "TdmReportCounter.h"
#include "WireCodec.h"

namespace {

// Each test gets a fresh database from PgStoreFixture::SetUp, so Seed fills only the database of
// the test that calls it.
class PgServerObjectTest : public PgStoreFixture {
 protected:
  // Fills the database with the demo company; 20 orders keep the fill small.
  void Seed() {
    std::unique_ptr<TCompanyStorage> store = TCompanyStorageOpener::Open(Conninfo(), true);
    TDemoCompany::Options demo;
    demo.Orders = 20;
    TDemoCompany(demo).Fill(*store);
  }
};

TEST_F(PgServerObjectTest, ConnectionStringsChooseThePostgresEngine) {
  // URL forms and key=value forms, even with spaces around '=', pick PostgreSQL; file paths, even
  // ones naming postgresql or holding '=', and a pair with no key do not.
  const std::pair<const char*, bool> cases[] = {
      {"postgresql://kw@localhost/kw", true}, {"postgres:///kw", true},     {"host=/run/postgresql dbname=kw", true},
      {" dbname = kw", true},                 {"/srv/kw/company.db", false}, {"postgresql.db", false},
      {"/srv/kw/a=b.db", false},              {"Reports=1.db", false},       {"=kw", false},
  };
  for (const auto& [location, postgres] : cases) EXPECT_EQ(TCompanyStorageOpener::IsPostgres(location), postgres) << location;
  // dynamic_cast gives null unless Open returned a TPgCompanyStore.
  EXPECT_NE(dynamic_cast<TPgCompanyStore*>(TCompanyStorageOpener::Open(Conninfo(), false).get()), nullptr);
}

// Several objects (each a client of its own server) submit at once: every job gets its own
// identifier and is stored as it was sent; a submission repeated with its key answers the first.
TEST_F(PgServerObjectTest, JobsSubmittedAtOnceGetOwnIdentifiersAndStayIntact) {
  Seed();
  const Variant job = TSampleJob::Build({});
  // 4 clients of 8 jobs give 32 submissions, each with its own key; client 2's sixth job uses
  // key-2-5.
  constexpr int Clients = 4, JobsEach = 8;
  std::vector<std::vector<std::string>> answers(Clients);
  std::vector<std::thread> clients;
  for (int c = 0; c < Clients; ++c)
    clients.emplace_back([&, c] {
      // Each thread has its own counter on the same database, so the submissions race there.
      TdmReportCounter counter(Conninfo());
      for (int j = 0; j < JobsEach; ++j)
        answers[c].push_back(counter.Request(job, "key-" + std::to_string(c) + "-" + std::to_string(j)).ToString());
    });
  for (std::thread& client : clients) client.join();

  TPgCompanyStore store(Conninfo());
  std::set<std::string> ids;
  for (const auto& answered : answers)
    for (const std::string& id : answered) {
      ASSERT_EQ(id.size(), 14u) << id;
      ids.insert(id);
      auto stored = store.ReadJob(id);
      ASSERT_TRUE(stored);
      // Decoding the stored bytes and comparing them with the sent job shows that storing left
      // them intact.
      EXPECT_TRUE(WireCodec().DecodeValue(stored->JobData) == job) << id;
    }
  EXPECT_EQ(ids.size(), static_cast<size_t>(Clients * JobsEach));
  EXPECT_EQ(store.JobCount(), Clients * JobsEach);

  TdmReportCounter again(Conninfo());
  // Repeating key-2-5 answers the identifier first given for it, and the unchanged count shows no
  // new job was stored.
  EXPECT_EQ(again.Request(job, "key-2-5").ToString(), answers[2][5]);
  EXPECT_EQ(store.JobCount(), Clients * JobsEach);
}

TEST_F(PgServerObjectTest, SchemesKeepTheirDateRules) {
  Seed();
  TdmReportCounter counter(Conninfo());
  // Treated as an opaque value that must come back byte for byte.
  const std::string rule = "0\x03sp02\x03Y\x03-1\x031\x031\x030\x03Y\x03-1\x031\x032\x030\x03D";
  auto scheme = [](const std::string& name, const std::string& rules, bool replace) {
    return Variant::ArrayOf({Variant(name), "U001", "20261211", "ZELR07", "sp02;", "a\r\n", Variant(replace), Variant(rules)});
  };
  // An empty answer is taken as success; C is stored with the rule, then again with the replace
  // flag and no rules.
  ASSERT_EQ(counter.InsertConTable(scheme("B rules", rule, false)), "");
  ASSERT_EQ(counter.InsertConTable(scheme("C replaced", rule, false)), "");
  ASSERT_EQ(counter.InsertConTable(scheme("C replaced", "", true)), "");

  counter.LoadTable(Variant::ArrayOf({"U001", "ZELR07"}));
  // Element 1 of the records holds the rows; a high bound of 1 means two rows, B first.
  Variant rows = counter.GetRecords("pvdConSave").At(1);
  ASSERT_EQ(rows.HighBound(1), 1);
  EXPECT_EQ(rows.At(0).At(6).ToString(), rule);
  EXPECT_EQ(rows.At(1).At(6).ToString(), "");
}

// The seed fills an empty database and refuses a second fill rather than failing halfway.
TEST_F(PgServerObjectTest, SeedFillsAnEmptyDatabaseOnce) {
  // Runs the built seed program on this test's database, with the paths quoted and its output
  // discarded.
  std::string seed = "'" + BuildBinFolder() + "/seed' --fast-password-hashes --orders 10 --database '" + Conninfo() +
                     "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(seed.c_str()), 0);
  TPgCompanyStore store(Conninfo());
  EXPECT_TRUE(store.CompanyExists("KWT01"));
  EXPECT_TRUE(store.PasswordHash("U001").has_value());
  // A second fill must fail, yet the company is still there, so the refusal left the data in
  // place.
  EXPECT_NE(std::system(seed.c_str()), 0);
  EXPECT_TRUE(store.CompanyExists("KWT01"));
}

}  // namespace
