#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "DateTime.h"
#include "SqliteDatabase.h"
#include "TCompanyStore.h"
#include "TDemoCompany.h"
#include "TempFolder.h"

namespace {

// One demo company for all cases of this file.
class DemoCompany : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Folder = new TempFolder;
    TCompanyStore store(*Folder / "demo.db", true);
    TDemoCompany::Options options;
    options.Orders = 400;
    options.Today = EncodeDate(2026, 12, 11);
    TDemoCompany(options).Fill(store);
  }
  static void TearDownTestSuite() {
    delete Folder;
    Folder = nullptr;
  }
  TCompanyStore Store{*Folder / "demo.db", false};
  static TempFolder* Folder;
};

TempFolder* DemoCompany::Folder = nullptr;

// The company KWT01 and its user U001, whom the jobs below belong to.
void AddJobOwner(TCompanyStore& store) {
  store.AddCompany("KWT01", "First company", "KWTDB1");
  store.AddUser({"U001", "User", "", "", ""});
}

// A queued report job of a user of company KWT01 (the database must hold both).
TCompanyStore::JobRecord QueuedJob(const std::string& user, std::string data, const std::string& key = "",
                                   const std::string& company = "KWT01") {
  TCompanyStore::JobRecord job;
  job.Source = "Request";
  job.ProgramId = "ZELR07";
  job.CompanyId = company;
  job.UserId = user;
  job.Status = "queued";
  job.JobData = std::move(data);
  job.RequestKey = key;
  return job;
}

}  // namespace

TEST_F(DemoCompany, MasterRowsHaveTheColumnsTheFormsReadByPosition) {
  auto program = Store.MasterRow("ADMMB", "01", {"ZELR07"});
  ASSERT_TRUE(program);
  ASSERT_GE(program->size(), 8u);
  EXPECT_EQ((*program)[0], "组合单清单");
  EXPECT_EQ((*program)[4], "Y");
  EXPECT_EQ((*program)[7], "Assembly Order List");
  EXPECT_EQ((*Store.MasterRow("ADMMB", "11", {"zelr07"}))[3], "N");
  EXPECT_FALSE(Store.MasterRow("ADMMB", "01", {"ZELR99"}));

  auto defaults = Store.MasterRow("CMSMT", "01", {"ZELR07"});
  ASSERT_TRUE(defaults);
  EXPECT_EQ((*defaults)[0], "F001");
  EXPECT_EQ((*defaults)[1], "Y");
  EXPECT_EQ((*defaults)[3], "本报表仅供内部使用");
  EXPECT_EQ((*defaults)[6], "S001");
  EXPECT_EQ((*defaults)[7], "Y");
  EXPECT_EQ((*defaults)[9], "制表：");
  EXPECT_EQ((*defaults)[11], "核准：");

  auto signOff = Store.MasterRow("CMSMS", "01", {"2", "S002"});
  ASSERT_TRUE(signOff);
  EXPECT_EQ((*signOff)[1], "经办：");
  EXPECT_EQ((*signOff)[2], "主管：");
  std::vector<TCompanyStore::Row> footers = Store.LookupRows("CMSMS", "01", {"1"});
  ASSERT_EQ(footers.size(), 3u);
  EXPECT_EQ(footers[1][0], "F002");
  EXPECT_EQ(footers[1][2], "机密文件，请勿外传");

  EXPECT_EQ((*Store.MasterRow("CMSMA", "02", {""}))[0], "http://127.0.0.1:8080");
  EXPECT_EQ(Store.SystemSetting("StartupPortal"), "N");
  EXPECT_FALSE(Store.SystemSetting("NoSuchKey"));
  EXPECT_THROW(Store.MasterRow("NOSUCH", "01", {}), std::invalid_argument);
}

TEST_F(DemoCompany, UsersOrdersAndSystemInformationAreRealistic) {
  std::vector<TCompanyStore::Row> users = Store.LookupRows("KWTMA", "04", {});
  ASSERT_EQ(users.size(), 20u);
  EXPECT_EQ(users[0].size(), 4u);
  EXPECT_NE(users[0][3].find('@'), std::string::npos);

  std::vector<TCompanyStore::Row> orders = Store.LookupRows("BOMTD", "01", {"", ""});
  ASSERT_FALSE(orders.empty());
  for (const TCompanyStore::Row& order : orders) {
    EXPECT_EQ(order[0].size(), 4u);
    EXPECT_EQ(order[1].size(), 11u);
    EXPECT_GE(order[2], "20241212");
    EXPECT_LE(order[2], "20261211");
    EXPECT_LE(order[3], order[2]);  // documents are dated on or before the assembly
    EXPECT_NE(std::string("YNV").find(order[5]), std::string::npos);
  }
  EXPECT_EQ(Store.LookupRows("BOMTD", "01", {"5101", "2026"}).front()[0], "5101");

  std::map<std::string, std::string> info;
  for (auto& [name, value] : Store.SysInfo("KWT01")) info[name] = value;
  EXPECT_EQ(info["Sys001"], "1");
  EXPECT_EQ(info["Sys002"], "/");
  EXPECT_EQ(info["KWT002"], "凯文精密制造有限公司");
  for (const char* key : {"SYS007", "SYS008", "SYS009", "SYS010", "SYS026", "SYS181"}) EXPECT_FALSE(info[key].empty()) << key;
}

TEST_F(DemoCompany, EveryMessageCodeOfTheFormsHasTextsInThreeLanguages) {
  std::vector<std::pair<std::string, std::string>> codes = {{"R", "100235"}, {"R", "100236"}, {"R", "200235"},
                                                            {"E", "100082"}};
  auto range = [&](const char* type, int first, int last) {
    char id[8];
    for (int n = first; n <= last; ++n) {
      std::snprintf(id, sizeof id, "%06d", n);
      codes.emplace_back(type, id);
    }
  };
  range("E", 1, 38);
  range("I", 3, 11);
  range("W", 2, 14);
  for (const auto& [type, id] : codes)
    for (int codePage : {936, 950, 437}) {
      auto text = Store.Message(type, id, codePage);
      ASSERT_TRUE(text) << type << id << " " << codePage;
      EXPECT_FALSE(text->empty());
    }
  EXPECT_EQ(Store.Message("E", "000013", 950), "作業提交失敗：%s");
  EXPECT_EQ(Store.Message("E", "000013", 437), "The job was refused: %s");
  EXPECT_FALSE(Store.Message("E", "999999", 936));
}

// Jobs added at once from many threads share commits: every job gets its own number of the day,
// with no gap and no repeat, continuing after the day's last stored number, and a key sent again
// answers the job stored the first time.
TEST(JobQueue, JobsAddedAtOnceShareCommitsYetKeepTheirNumbersAndKeys) {
  TempFolder folder;
  std::string database = folder / "jobs.db";
  TCompanyStore store(database, true);
  store.AddCompany("KWT01", "First company", "KWTDB1");
  for (int t = 0; t < 8; ++t) store.AddUser({"U00" + std::to_string(t), "User", "", "", ""});
  auto job = [](const std::string& user, const std::string& key) {
    return QueuedJob(user, "data of " + user + " " + key, key);
  };
  ASSERT_EQ(store.AddJob("20261211", job("U000", "")), "20261211000001");
  const int threads = 8, each = 25;
  std::vector<std::vector<std::string>> ids(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      TCompanyStore own(database, false);
      std::string user = "U00" + std::to_string(t);
      // Every thread sends each of its keys twice in a row; the second answers the first.
      for (int j = 0; j < each; ++j) {
        std::string key = "k" + std::to_string(j);
        std::string first = own.AddJob("20261211", job(user, key));
        if (own.AddJob("20261211", job(user, key)) != first) first = "repeated key stored twice";
        ids[t].push_back(first);
      }
    });
  for (auto& worker : workers) worker.join();
  std::set<std::string> distinct;
  for (const auto& list : ids)
    for (const std::string& id : list) distinct.insert(id);
  ASSERT_EQ(distinct.size(), static_cast<size_t>(threads * each));
  EXPECT_EQ(*distinct.begin(), "20261211000002");
  EXPECT_EQ(*distinct.rbegin(), "20261211000201");
  EXPECT_EQ(store.JobCount(), threads * each + 1);
  EXPECT_EQ(store.ReadJob("20261211000201")->JobData.substr(0, 8), "data of ");
}

// The write-ahead log is copied back into the database as jobs come, and then written again from
// its start: it stays within a few megabytes instead of growing with every job (each commit that
// makes the file longer costs more on disk).
TEST(JobQueue, TheLogIsReusedInsteadOfGrowing) {
  TempFolder folder;
  std::string database = folder / "jobs.db";
  TCompanyStore store(database, true);
  AddJobOwner(store);
  TCompanyStore::JobRecord job = QueuedJob("U001", std::string(900, 'j'));
  for (int i = 0; i < 1500; ++i) store.AddJob("20261211", job);  // about 4,500 pages of log unless reused
  EXPECT_LT(std::filesystem::file_size(database + "-wal"), 8u << 20);
  EXPECT_EQ(store.JobCount(), 1500);
}

// A queue of the first layout (keyed by the identifier as text) is moved into the current one
// when the database is opened: its jobs read back and the day's numbering continues.
TEST(JobQueue, AQueueOfTheFirstLayoutIsMovedOnOpening) {
  TempFolder folder;
  std::string database = folder / "old.db";
  {
    SqliteDatabase db(database, true);
    db.Exec(
        "CREATE TABLE JOB_QUEUE (JOB_ID TEXT PRIMARY KEY, JOB_DATE TEXT NOT NULL, JOB_SEQ INTEGER NOT NULL, "
        "SOURCE TEXT NOT NULL, PROGRAM_ID TEXT NOT NULL, COMPANY_ID TEXT NOT NULL, USER_ID TEXT NOT NULL, "
        "DATABASE_NAME TEXT NOT NULL DEFAULT '', PROGRAM_KIND TEXT NOT NULL DEFAULT '', RUN_MODE INTEGER NOT NULL "
        "DEFAULT 0, START_TIME REAL NOT NULL DEFAULT 0, PERIODIC INTEGER NOT NULL DEFAULT 0, COMPUTER_NAME TEXT NOT NULL "
        "DEFAULT '', STATUS TEXT NOT NULL, MESSAGE_LOG TEXT NOT NULL DEFAULT '', STATUS_TIME REAL NOT NULL DEFAULT 0, "
        "CREATED_AT REAL NOT NULL, JOB_DATA BLOB NOT NULL, UNIQUE (JOB_DATE, JOB_SEQ));"
        "CREATE INDEX JOB_QUEUE_STATUS ON JOB_QUEUE (STATUS, START_TIME);"
        "INSERT INTO JOB_QUEUE (JOB_ID, JOB_DATE, JOB_SEQ, SOURCE, PROGRAM_ID, COMPANY_ID, USER_ID, STATUS, CREATED_AT, "
        "JOB_DATA) VALUES ('20261211000007', '20261211', 7, 'Request', 'ZELR07', 'KWT01', 'U001', 'queued', 1, x'0102')");
  }
  TCompanyStore store(database, false);
  AddJobOwner(store);
  auto old = store.ReadJob("20261211000007");
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(old->UserId, "U001");
  EXPECT_EQ(old->JobData, std::string("\x01\x02", 2));
  TCompanyStore::JobRecord job = *old;
  job.RequestKey = "after";
  EXPECT_EQ(store.AddJob("20261211", job), "20261211000008");
  job.RequestKey = "next day";
  EXPECT_EQ(store.AddJob("20261212", job), "20261212000001");
  EXPECT_TRUE(store.UpdateJobStatus("20261211000007", "done", 2));
  EXPECT_FALSE(store.UpdateJobStatus("2026121100000x", "done", 2));
  EXPECT_EQ(TCompanyStore(database, false).JobCount(), 3);
}

// A day's number has six digits: the day's last number is given out, the next job of that day is
// refused with a clear error instead of taking a seventh digit (which would run into the next
// day's identifiers), and the other days go on.
TEST(JobQueue, ADayThatRanOutOfNumbersRefusesFurtherJobs) {
  TempFolder folder;
  std::string database = folder / "full.db";
  TCompanyStore store(database, true);
  AddJobOwner(store);
  {
    SqliteDatabase db(database, false);
    db.Exec(
        "INSERT INTO JOB_QUEUE (JOB_NO, JOB_ID, JOB_DATE, JOB_SEQ, SOURCE, PROGRAM_ID, COMPANY_ID, USER_ID, STATUS, "
        "CREATED_AT, JOB_DATA) VALUES (20261211999998, '20261211999998', '20261211', 999998, 'Request', 'ZELR07', "
        "'KWT01', 'U001', 'queued', 1, x'01')");
  }
  TCompanyStore::JobRecord job = QueuedJob("U001", "data");
  struct Case {
    const char* Day;
    const char* Expected;  // the identifier, or empty for a refusal
  };
  const Case cases[] = {
      {"20261211", "20261211999999"},
      {"20261211", ""},
      {"20261212", "20261212000001"},
      {"20261211", ""},
  };
  for (const Case& c : cases) {
    if (*c.Expected) {
      EXPECT_EQ(store.AddJob(c.Day, job), c.Expected);
      continue;
    }
    try {
      std::string id = store.AddJob(c.Day, job);
      ADD_FAILURE() << "a job beyond the day's numbers was stored as " << id;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("The job queue of 20261211 is full"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(store.JobCount(), 3);
  EXPECT_FALSE(store.ReadJob("20261212000000").has_value());
}

// Statements kept for the next use end every use reset: a store that looked a company, a user or
// a job up before another connection wrote them sees them afterwards, and a second use of the same
// statement while the first is still open gets its own.
TEST(CompanyFile, KeptStatementsSeeLaterWritesAndNeverShareAUse) {
  TempFolder folder;
  std::string database = folder / "kept.db";
  TCompanyStore reader(database, true);
  reader.AddCompany("KWT01", "First company", "KWTDB1");
  EXPECT_TRUE(reader.CompanyExists("KWT01"));  // a row found: left open, it would pin an old snapshot
  EXPECT_FALSE(reader.CompanyExists("KWT02"));
  EXPECT_FALSE(reader.UserExists("U009"));
  EXPECT_FALSE(reader.ReadJob("20261211000001").has_value());
  {
    TCompanyStore writer(database, false);
    writer.AddCompany("KWT02", "Second company", "KWTDB2");
    writer.AddUser({"U009", "Ninth user", "", "", ""});
    ASSERT_EQ(writer.AddJob("20261211", QueuedJob("U009", "data", "", "KWT02")), "20261211000001");
  }
  EXPECT_TRUE(reader.UserExists("U009"));
  EXPECT_TRUE(reader.CompanyExists("KWT02"));
  EXPECT_EQ(reader.CompanyDatabaseName("KWT02"), "KWTDB2");
  ASSERT_TRUE(reader.ReadJob("20261211000001").has_value());
  EXPECT_EQ(reader.JobOwner("20261211000001"), std::make_pair(std::string("U009"), std::string("KWT02")));

  SqliteDatabase db(database, false);
  SqliteDatabase::Reused first = db.Reuse("SELECT ?1");
  first->Bind(1, int64_t{1});
  ASSERT_TRUE(first->Step());
  SqliteDatabase::Reused second = db.Reuse("SELECT ?1");
  second->Bind(1, int64_t{2});
  ASSERT_TRUE(second->Step());
  EXPECT_EQ(first->Int(0), 1);
  EXPECT_EQ(second->Int(0), 2);
}

// A file made before a column was added gains it when opened; its rows read the column's default.
TEST(CompanyFile, AnOlderFileGainsTheAddedColumnsOnOpening) {
  TempFolder folder;
  std::string database = folder / "older.db";
  {
    SqliteDatabase db(database, true);
    db.Exec(
        "CREATE TABLE CONDITION_SCHEMES (NCONDITION TEXT NOT NULL, CREATOR TEXT NOT NULL, PROGRAMME TEXT NOT NULL, "
        "SCONDITION TEXT NOT NULL DEFAULT '', VCONDITION TEXT NOT NULL DEFAULT '', CREATE_DATE TEXT NOT NULL DEFAULT '', "
        "PRIMARY KEY (CREATOR, PROGRAMME, NCONDITION));"
        "INSERT INTO CONDITION_SCHEMES VALUES ('old', 'U001', 'ZELR07', 'sp01;', 'a', '20240101')");
  }
  TCompanyStore store(database, false);
  auto schemes = store.Schemes("U001", "ZELR07");
  ASSERT_EQ(schemes.size(), 1u);
  EXPECT_EQ(schemes[0].DateRules, "");
  store.InsertScheme({"new", "U001", "ZELR07", "sp02;", "b", "20240102", "rules"});
  EXPECT_EQ(TCompanyStore(database, false).Schemes("U001", "ZELR07")[0].DateRules, "rules");
}
