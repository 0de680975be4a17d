// The same writes through the embedded store and the PostgreSQL store, then the same questions
// to both: the answers must not differ, in content or in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sqlite3.h>
#include <unistd.h>

#include "PgStoreFixture.h"
#include "TCompanyStore.h"

namespace {

// The database sorts by English rules ("a" before "B"), as a production database may: the store
// must still answer in the embedded store's byte order.
class PgParityTest : public PgStoreFixture {
 protected:
  // This collation gives the English order the class comment describes.
  std::string IcuLocale() const override { return "en-US"; }

  void SetUp() override {
    PgStoreFixture::SetUp();
    // The process id in the file name keeps concurrent runs apart. Removing the file first clears
    // a leftover from an earlier run.
    FSqliteFile = (std::filesystem::temp_directory_path() / ("kw-parity-" + std::to_string(::getpid()) + ".db")).string();
    std::filesystem::remove(FSqliteFile);
  }
  void TearDown() override {
    // SQLite's -wal and -shm side files are removed along with the database file.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(FSqliteFile + suffix);
  }

  // The same calls fill either store. The data mixes case, non-ASCII letters, LIKE wildcards,
  // backslashes and underscores, so any difference in matching or sorting shows up.
  template <typename Store>
  static void Fill(Store& store) {
    store.AddCompany("DEMO", "Demo", "DEMODB");
    for (const char* user : {"U001", "u002", "Ü003", "A004"}) store.AddUser({user, "name", "", "", ""});
    store.SetPasswordHash("U001", "$argon2id$x");
    store.AddProgram({"ZELR07", "t", "BOM", "R", "Y", "1", "t", "e", "N"});
    store.AddProgram({"ÉZ", "t", "BOM", "R", "Y", "1", "t", "e", "N"});
    for (const char* type : {"5101", "51AB", "51ab", "5_01", "5%01", "\\101", "x101"})
      for (const char* number : {"20260000001", "2026000000A", "2026000000a"})
        store.AddAssemblyOrder({type, number, "20261201", "20261202", "P", "N", 1, 2, 3, "W", "Y", "U001", ""});
    for (const char* id : {"b", "B", "a", "月", "_1"}) store.AddNote({"1", id, "d", "", "", ""});
    for (const char* name : {"Sys002", "sys001", "KWT002", "SYS026"}) store.SetSysInfo("DEMO", name, name);
    store.AddMessage({"E", "000013", "简", "繁", "en"});
    // The Limits list has an empty middle entry. Its size is one of the answers, so both stores
    // must keep or drop that entry alike.
    store.SetRights({"U001", "ZELR07", "r", "Y", "Y", "YYYYYYYY", "", "", "", "", "", {"a", "", "b"}});
    for (const char* name : {"b", "B", "a", "月报", "A b", "a\\b"}) {
      typename Store::SchemeRecord scheme;
      scheme.Name = name;
      scheme.Creator = "U001";
      scheme.Programme = "ZELR07";
      scheme.Values = name;
      scheme.DateRules = std::string("rules of ") + name;
      store.InsertScheme(scheme);
    }
  }

  // Every answer of the store, as one text per question.
  template <typename Store>
  static std::vector<std::string> Answers(Store& store) {
    std::vector<std::string> answers;
    // Columns are joined with "|" and rows end with a newline, so a difference in any value,
    // column count or row order changes the text.
    auto rows = [](const std::vector<std::vector<std::string>>& found) {
      std::string text;
      for (const auto& row : found) {
        for (const auto& column : row) text += column + "|";
        text += "\n";
      }
      return text;
    };
    // A missing row answers "none", distinct from any joined row.
    auto row = [&](const std::optional<std::vector<std::string>>& found) { return found ? rows({*found}) : "none"; };
    for (const auto& [type, number] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"51", ""}, {"51ab", ""}, {"51AB", "2026000000a"}, {"5_", ""}, {"5%", ""}, {"\\", ""},
             {" 51 ", " 2026 "}, {"X", ""}, {"", "2026000000A"}})
      answers.push_back("lookup " + type + "/" + number + "\n" + rows(store.LookupRows("BOMTD", "01", {type, number})));
    answers.push_back(rows(store.LookupRows("CMSMS", "01", {"1"})));
    answers.push_back(rows(store.LookupRows("KWTMA", "04", {})));
    // Both cases of an ASCII and a non-ASCII program id are asked, so case matching must agree
    // beyond ASCII letters.
    for (const char* program : {"ZELR07", "zelr07", "ÉZ", "éz"}) {
      answers.push_back(row(store.MasterRow("ADMMB", "11", {program})));
      auto rights = store.Rights("U001", program);
      answers.push_back(rights ? rights->Role + "/" + std::to_string(rights->Limits.size()) : "none");
    }
    answers.push_back(row(store.MasterRow("BOMTD", "01", {"51ab", "2026000000a"})));
    answers.push_back(row(store.MasterRow("BOMTD", "01", {"51AB", "2026000000a"})));
    for (const auto& [name, value] : store.SysInfo("DEMO")) answers.push_back(name + "=" + value);
    for (const auto& scheme : store.Schemes("U001", "ZELR07")) answers.push_back("scheme " + scheme.Name + " " + scheme.DateRules);
    for (int codePage : {936, 950, 437}) answers.push_back(store.Message("E", "000013", codePage).value_or("none"));
    answers.push_back(store.PasswordHash("U001").value_or("none"));
    answers.push_back(store.PasswordHash("u001").value_or("none"));
    // A lower-case ü is asked against the stored upper-case Ü.
    answers.push_back(store.UserExists("ü003") ? "yes" : "no");
    // A job is stored only for a company and a user the database holds.
    for (const auto& [company, user] : std::vector<std::pair<std::string, std::string>>{
             {"DEMO", "U001"}, {"NOPE", "U001"}, {"DEMO", "NOBODY"}, {"demo", "U001"}, {"DEMO", "Ü003"}, {"DEMO", "ü003"}}) {
      typename Store::JobRecord job;
      job.Source = "Request";
      job.ProgramId = "ZELR07";
      job.CompanyId = company;
      job.UserId = user;
      job.Status = "queued";
      job.JobData = "job";
      try {
        answers.push_back("job " + store.AddJob("20261212", job));
      } catch (const std::exception& e) {
        // A refusal becomes its message text, so the two stores must refuse the same jobs with the
        // same wording.
        answers.push_back(std::string("refused: ") + e.what());
      }
    }
    return answers;
  }

  std::string FSqliteFile;
};

TEST_F(PgParityTest, BothStoresAnswerTheSame) {
  TCompanyStore sqlite(FSqliteFile, true);
  TPgCompanyStore postgres(Conninfo());
  Fill(sqlite);
  Fill(postgres);
  std::vector<std::string> expected = Answers(sqlite), actual = Answers(postgres);
  // Sizes are checked first so the loop below stays in range. The streamed index names the first
  // question whose answers differ.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "question " << i;
}

// Both engines hold the same tables with the same columns, so that a column added to one is not
// forgotten in the other. Only the lease's columns differ: the PostgreSQL lease runs on the
// database's clock (CLAIMED_BY, a timestamp and the claim's moment CLAIM_TAKEN), the file's on the
// runner's (LEASE_OWNER).
TEST_F(PgParityTest, BothStoresHaveTheSameTablesAndColumns) {
  using Layout = std::map<std::string, std::set<std::string>>;
  { TCompanyStore create(FSqliteFile, true); }
  // Table names map to their column names, both upper-cased, so a difference only in name case
  // does not count.
  Layout sqlite;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(FSqliteFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* columns = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT upper(m.name), upper(p.name) FROM sqlite_master m, pragma_table_info(m.name) p "
                               "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'",
                               -1, &columns, nullptr),
            SQLITE_OK);
  while (sqlite3_step(columns) == SQLITE_ROW)
    sqlite[reinterpret_cast<const char*>(sqlite3_column_text(columns, 0))].insert(
        reinterpret_cast<const char*>(sqlite3_column_text(columns, 1)));
  sqlite3_finalize(columns);
  sqlite3_close(db);

  { TPgCompanyStore create(Conninfo()); }
  Layout postgres;
  PgConnection connection(Conninfo());
  // Only tables in the public schema are read, and kw_schema_version is left out.
  PgResult r = connection.Exec(
      "SELECT upper(table_name), upper(column_name) FROM information_schema.columns "
      "WHERE table_schema = 'public' AND table_name <> 'kw_schema_version'");
  for (int i = 0; i < r.Rows(); ++i) postgres[r.Text(i, 0)].insert(r.Text(i, 1));
  sqlite["JOB_QUEUE"].erase("LEASE_OWNER");
  postgres["JOB_QUEUE"].erase("CLAIMED_BY");
  postgres["JOB_QUEUE"].erase("CLAIM_TAKEN");
  // The maps compare both table sets and column sets, so a table or column present on one side
  // only fails the test.
  EXPECT_EQ(postgres, sqlite);
}

}  // namespace
