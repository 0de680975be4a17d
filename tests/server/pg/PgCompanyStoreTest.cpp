// The PostgreSQL store's operations answer as the embedded store's do.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PgStoreFixture.h"

namespace {

using Row = TPgCompanyStore::Row;

// Tests that store jobs call AddJobOwners before their first AddJob. The parity test shows that a
// job is refused for a company or a user the database does not hold. Tests that store no jobs skip
// the call.
class PgCompanyStoreTest : public PgStoreFixture {};

// Each day keeps its own counter. Day 20261212 gives 000001 and 000002. Day 20261213 starts again
// at 000001. A later 20261212 job continues at 000003, not 000004.
TEST_F(PgCompanyStoreTest, JobsAreNumberedWithinTheirDayAndReadBackUnchanged) {
  AddJobOwners();
  TPgCompanyStore store(Conninfo());
  TPgCompanyStore::JobRecord job = Job();
  job.RunMode = 2;
  // Exact equality on the read-back checks that a double with this many digits loses nothing in
  // storage.
  job.StartTime = 46001.123456789012;
  job.Periodic = true;
  job.ComputerName = "PC-7";
  // Non-ASCII text and a newline must come back byte for byte.
  job.MessageLog = "第一行\n2";
  // This value is near the bottom of the double range, so a storage path that rounded it would
  // fail the exact comparison.
  job.StatusTime = 1e-300;
  // The explicit length of 9 keeps the leading zero byte, which a C string would end at. The last
  // four characters are a plain backslash, 'x', '0' and '0', and they must come back as written.
  // Binary job data may hold a NUL, although text fields refuse one (see
  // TextHoldingNulIsRefusedNotCut).
  job.JobData = std::string("\x00\x01\x7f\x80\xff\\x00", 9);
  EXPECT_EQ(store.AddJob("20261212", job), "20261212000001");
  EXPECT_EQ(store.AddJob("20261212", Job()), "20261212000002");
  EXPECT_EQ(store.AddJob("20261213", Job()), "20261213000001");
  EXPECT_EQ(store.AddJob("20261212", Job()), "20261212000003");
  EXPECT_EQ(store.JobCount(), 4);

  // Fields not set above must come back as Job() built them, and the id is read back as issued.
  std::optional<TPgCompanyStore::JobRecord> read = store.ReadJob("20261212000001");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->JobId, "20261212000001");
  EXPECT_EQ(read->Source, "Request");
  EXPECT_EQ(read->ProgramId, "ZELR07");
  EXPECT_EQ(read->CompanyId, "DEMO");
  EXPECT_EQ(read->UserId, "U001");
  EXPECT_EQ(read->RunMode, 2);
  EXPECT_EQ(read->StartTime, job.StartTime);
  EXPECT_TRUE(read->Periodic);
  EXPECT_EQ(read->ComputerName, "PC-7");
  EXPECT_EQ(read->Status, "queued");
  EXPECT_EQ(read->MessageLog, job.MessageLog);
  EXPECT_EQ(read->StatusTime, 1e-300);
  EXPECT_EQ(read->CreatedAt, 46000.5);
  EXPECT_EQ(read->JobData, job.JobData);
  // A job submitted without a request key reads back with the empty key.
  EXPECT_EQ(read->RequestKey, "");

  // The checks below show that UpdateJobStatus writes the text into MessageLog and the time into
  // StatusTime.
  EXPECT_TRUE(store.UpdateJobStatus("20261212000002", "printed", 46002.25));
  EXPECT_EQ(store.ReadJob("20261212000002")->MessageLog, "printed");
  EXPECT_EQ(store.ReadJob("20261212000002")->StatusTime, 46002.25);
  // The owner comes back as the pair (user, company).
  EXPECT_EQ(store.JobOwner("20261213000001"), std::make_pair(std::string("U001"), std::string("DEMO")));

  // Each malformed or unknown identifier is a plain miss, not an error: the empty text, a bare
  // day, a non-digit tail, a number never issued, a negative form, and a quoted SQL fragment.
  for (const char* unknown : {"", "20261212", "2026121200000x", "20261212000009", "-2026121200001", "x' OR '1'='1"}) {
    EXPECT_FALSE(store.ReadJob(unknown)) << unknown;
    EXPECT_FALSE(store.UpdateJobStatus(unknown, "x", 1)) << unknown;
    EXPECT_FALSE(store.JobOwner(unknown)) << unknown;
  }
  // Any day text that is not exactly eight digits is refused before a number is drawn.
  for (const char* badDay : {"", "2026121", "2026-12-1", "202612120"})
    EXPECT_THROW(store.AddJob(badDay, Job()), std::invalid_argument) << badDay;
}

// The day's numbers have six digits: a millionth job is refused, not given another day's number.
TEST_F(PgCompanyStoreTest, DayWithoutNumbersLeftRefusesTheJob) {
  AddJobOwners();
  TPgCompanyStore store(Conninfo());
  store.AddJob("20261212", Job());
  // Each day draws from its own sequence, named kw_job_seq_<day>. Setting it to 999998 makes the
  // next draw 999999, the last number with six digits.
  PgConnection(Conninfo()).Run("SELECT setval($1::text::regclass, 999998)", PgParams().Text("kw_job_seq_20261212"));
  EXPECT_EQ(store.AddJob("20261212", Job()), "20261212999999");
  // The next draw would need seven digits. The job is refused and nothing is stored, so the count
  // stays at 2: job 000001 plus job 999999.
  EXPECT_THROW(store.AddJob("20261212", Job()), std::runtime_error);
  EXPECT_EQ(store.JobCount(), 2);
  // Another day's sequence is untouched by the exhausted one.
  EXPECT_EQ(store.AddJob("20261213", Job()), "20261213000001");
}

// A repeated (user, key) pair answers the first job's id on any day. The same key from another
// user makes a new job. The empty key never matches, so the two empty-key submissions get two
// numbers. The total is first, U002's and the two empty-key jobs, which makes 4.
TEST_F(PgCompanyStoreTest, RequestKeyAnswersTheFirstSubmissionOfTheSameUser) {
  AddJobOwners();
  TPgCompanyStore store(Conninfo());
  std::string first = store.AddJob("20261212", Job("U001", "key-1"));
  EXPECT_EQ(store.AddJob("20261212", Job("U001", "key-1")), first);
  EXPECT_EQ(store.AddJob("20261213", Job("U001", "key-1")), first);  // a resend after midnight too
  EXPECT_NE(store.AddJob("20261212", Job("U002", "key-1")), first);
  EXPECT_NE(store.AddJob("20261212", Job("U001", "")), store.AddJob("20261212", Job("U001", "")));
  EXPECT_EQ(store.JobCount(), 4);
  EXPECT_EQ(store.ReadJob(first)->RequestKey, "key-1");
}

TEST_F(PgCompanyStoreTest, SchemesAreKeptByExactNamePerUserAndProgram) {
  TPgCompanyStore store(Conninfo());
  // Each record's DateRules text is built from its values, so later checks can tell which write
  // won. Fields carries a control byte that must survive storage.
  auto scheme = [](const std::string& name, const std::string& values, const std::string& creator = "U001") {
    TPgCompanyStore::SchemeRecord s;
    s.Name = name;
    s.Creator = creator;
    s.Programme = "ZELR07";
    s.Fields = "TD001\x03TD002";
    s.Values = values;
    s.CreateDate = "20261212";
    s.DateRules = "rules of " + values;
    return s;
  };
  // These names differ only by case, hold a quote and SQL text, or mix UTF-8 with a backslash.
  // Each must be stored as a distinct name.
  for (const char* name : {"a", "A", "b'; DROP TABLE CONDITION_SCHEMES; --", "月报\\x", "B"})
    store.InsertScheme(scheme(name, name));
  // A second "a" for the same user and program is refused, but the same name for U002 is accepted.
  // The name is therefore unique per user and program.
  EXPECT_THROW(store.InsertScheme(scheme("a", "again")), EPgError);
  store.InsertScheme(scheme("a", "", "U002"));

  std::vector<std::string> names;
  for (const auto& s : store.Schemes("U001", "ZELR07")) names.push_back(s.Name);
  // Names come back in byte order. Upper-case ASCII letters come before lower-case ones, and the
  // multi-byte UTF-8 name comes after every ASCII name. So index 2 is "a".
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "a", "b'; DROP TABLE CONDITION_SCHEMES; --", "月报\\x"}));
  EXPECT_EQ(store.Schemes("U001", "ZELR07")[2].Values, "a");
  EXPECT_EQ(store.Schemes("U001", "ZELR07")[2].Fields, "TD001\x03TD002");

  // ReplaceScheme overwrites "a" and adds "new" when it is absent.
  store.ReplaceScheme(scheme("a", "replaced"));
  store.ReplaceScheme(scheme("new", "added"));
  EXPECT_EQ(store.Schemes("U001", "ZELR07")[2].Values, "replaced");
  EXPECT_EQ(store.Schemes("U001", "ZELR07")[2].DateRules, "rules of replaced");
  EXPECT_TRUE(store.SchemeExists("U001", "ZELR07", "new"));
  // The program is matched case-sensitively here.
  EXPECT_FALSE(store.SchemeExists("U001", "zelr07", "new"));

  // A rename onto a taken name throws. A rename from a name that no longer exists answers false
  // instead.
  EXPECT_THROW(store.RenameScheme("U001", "ZELR07", "new", "a"), EPgError);  // the name is taken
  EXPECT_TRUE(store.RenameScheme("U001", "ZELR07", "new", "renamed"));
  EXPECT_FALSE(store.RenameScheme("U001", "ZELR07", "new", "other"));
  EXPECT_TRUE(store.DeleteScheme("U001", "ZELR07", "renamed"));
  EXPECT_FALSE(store.DeleteScheme("U001", "ZELR07", "renamed"));
  EXPECT_TRUE(store.SchemeExists("U002", "ZELR07", "a"));
  // GENES kind 01 looks a scheme up by name, creator and program and answers those three plus
  // CreateDate. Scheme "a" of U001 survives the replace, the rename and the delete above.
  EXPECT_EQ(store.MasterRow("GENES", "01", {"a", "U001", "ZELR07"}), (Row{"a", "U001", "ZELR07", "20261212"}));
}

TEST_F(PgCompanyStoreTest, LoginsNeedAUserAndRightsMatchTheProgramInUpperCase) {
  TPgCompanyStore store(Conninfo());
  store.AddCompany("DEMO", "Demo company", "DEMODB");
  store.AddUser({"U001", "Wang", "138", "w@x", "D1"});
  store.SetPasswordHash("U001", "$argon2id$first");
  // The second hash replaces the first.
  store.SetPasswordHash("U001", "$argon2id$second");
  store.SetPasswordHash("GHOST", "$argon2id$ghost");
  EXPECT_EQ(store.PasswordHash("U001"), "$argon2id$second");
  // A hash can be set for an id that is not in the user table without an error, but PasswordHash
  // still answers nothing for it.
  EXPECT_FALSE(store.PasswordHash("GHOST"));  // a log-in without a user of the user table
  EXPECT_TRUE(store.UserExists("U001"));
  // User ids are matched case-sensitively.
  EXPECT_FALSE(store.UserExists("u001"));
  EXPECT_TRUE(store.CompanyExists("DEMO"));
  EXPECT_FALSE(store.CompanyExists("OTHER"));
  EXPECT_EQ(store.CompanyDatabaseName("DEMO"), "DEMODB");
  EXPECT_FALSE(store.CompanyDatabaseName("OTHER"));

  store.SetRights({"U001", "ZELR07", "admin", "Y", "N", "YYNNYYNN", "D1", "note", "L2", "L3", "TD010='01'",
                   {"TD011='Y'", "TD012<>''"}});
  // Rights are found for the lower-case program id. The record carries the id as it was asked, not
  // as stored.
  std::optional<TPgCompanyStore::RightsRecord> rights = store.Rights("U001", "zelr07");
  ASSERT_TRUE(rights);
  EXPECT_EQ(rights->ProgramId, "zelr07");
  EXPECT_EQ(rights->Role, "admin");
  EXPECT_EQ(rights->Rights, "YYNNYYNN");
  EXPECT_EQ(rights->BaseLimited, "TD010='01'");
  EXPECT_EQ(rights->Limits, (std::vector<std::string>{"TD011='Y'", "TD012<>''"}));
  EXPECT_FALSE(store.Rights("U002", "ZELR07"));
  // A user record with fewer fields than the five used above is refused.
  EXPECT_THROW(store.AddUser({"U9", "too few"}), std::invalid_argument);
}

TEST_F(PgCompanyStoreTest, MasterRowsAndLookupsAnswerTheirColumnsInPosition) {
  TPgCompanyStore store(Conninfo());
  store.AddProgram({"ZELR07", "组装单", "BOM", "R", "Y", "1.0", "組裝單", "Assembly", "N"});
  store.AddReportDefaults({"ZELR07", "F1", "Y", "N", "f1", "f2", "f3", "S1", "N", "Y", "s1", "s2", "s3"});
  store.AddNote({"1", "F1", "footer", "l1", "l2", "l3"});
  store.AddNote({"1", "F0", "first", "", "", ""});
  store.SetSiteSetting("02", "http://reports", "site");
  store.AddUser({"U002", "Li", "139", "l@x", "D2"});
  store.AddUser({"U001", "Wang", "138", "w@x", "D1"});
  store.AddAssemblyOrder({"5101", "20261200001", "20261201", "20261202", "P1", "Gear", 2, 1.5, 3, "W1", "Y", "U001", ""});
  store.AddAssemblyOrder({"abcd", "20261200002", "20261203", "20261204", "P2", "Axle", 1, 1, 1, "W1", "N", "U001", ""});

  struct Case {
    const char* Table;
    const char* Kind;
    std::vector<std::string> Params;
    std::optional<Row> Expected;
  };
  // Kind 01 of ADMMB needs the program id's exact case, while kind 11 matches any case and answers
  // other columns. Columns come in each question's fixed order, not the order of the Add call: for
  // example "1.0" comes before "Y". CMSMA kind 02 ignores its parameter.
  const Case cases[] = {
      {"ADMMB", "01", {"ZELR07"}, Row{"组装单", "BOM", "R", "1.0", "Y", "組裝單", "ZELR07", "Assembly"}},
      {"ADMMB", "01", {"zelr07"}, std::nullopt},
      {"ADMMB", "11", {"zelr07"}, Row{"ZELR07", "组装单", "R", "N"}},
      {"CMSMT", "01", {"ZELR07"}, Row{"F1", "Y", "N", "f1", "f2", "f3", "S1", "N", "Y", "s1", "s2", "s3"}},
      {"CMSMS", "01", {"1", "F1"}, Row{"F1", "l1", "l2", "l3", "footer"}},
      {"CMSMS", "01", {"2", "F1"}, std::nullopt},
      {"CMSMA", "02", {"anything"}, Row{"http://reports", "site"}},
      {"KWTMA", "01", {"U002"}, Row{"U002", "Li", "139", "l@x"}},
      {"BOMTD", "01", {"5101", "20261200001"}, Row{"5101", "20261200001", "20261201", "20261202", "Gear", "Y"}},
      {"BOMTD", "01", {"5101"}, std::nullopt},  // a missing parameter is the empty text
  };
  for (const Case& c : cases) EXPECT_EQ(store.MasterRow(c.Table, c.Kind, c.Params), c.Expected) << c.Table << c.Kind;
  // An unknown kind throws rather than answering nothing.
  EXPECT_THROW(store.MasterRow("ADMMB", "99", {}), std::invalid_argument);
  // LookupRows refuses KWTMA kind 01, although MasterRow answers it.
  EXPECT_THROW(store.LookupRows("KWTMA", "01", {}), std::invalid_argument);

  // Note rows come sorted by id, F0 before F1. The lookup puts the description second, whereas the
  // master row puts it last.
  EXPECT_EQ(store.LookupRows("CMSMS", "01", {"1"}),
            (std::vector<Row>{{"F0", "first", "", "", ""}, {"F1", "footer", "l1", "l2", "l3"}}));
  // Users come sorted by id, so U001 leads although it was added after U002.
  EXPECT_EQ(store.LookupRows("KWTMA", "04", {}).front(), (Row{"U001", "Wang", "138", "w@x"}));
  auto orderNumbers = [&](const std::string& type, const std::string& number) {
    std::vector<std::string> found;
    for (const Row& row : store.LookupRows("BOMTD", "01", {type, number})) found.push_back(row[0]);
    return found;
  };
  EXPECT_EQ(orderNumbers("", ""), (std::vector<std::string>{"5101", "abcd"}));
  // Spaces around a filter are dropped, and the filter matches part of the value.
  EXPECT_EQ(orderNumbers(" 51 ", "2026"), std::vector<std::string>{"5101"});
  EXPECT_EQ(orderNumbers("ABC", ""), std::vector<std::string>{"abcd"});  // ASCII letters in either case
  // Characters with a meaning in LIKE patterns, and a quote, must not break the query.
  for (const char* odd : {"\\", "%", "5\\", "'"}) EXPECT_NO_THROW(orderNumbers(odd, "")) << odd;
  // No order type holds a backslash, so the empty answer shows the backslash is matched as itself.
  EXPECT_EQ(orderNumbers("\\", ""), std::vector<std::string>{});
}

TEST_F(PgCompanyStoreTest, BomLookupStopsAtFiveHundredRows) {
  TPgCompanyStore store(Conninfo());
  // The 510 inserts run inside one bulk transaction that CommitBulk makes visible.
  store.BeginBulk();
  for (int i = 0; i < 510; ++i) {
    char number[16];
    // %07d zero-pads each number, so text order equals numeric order. Index 499 gives
    // "20260000499".
    std::snprintf(number, sizeof number, "2026%07d", i);
    store.AddAssemblyOrder({"5101", number, "20261201", "20261201", "P", "N", 1, 1, 1, "W", "N", "U", ""});
  }
  store.CommitBulk();
  std::vector<Row> rows = store.LookupRows("BOMTD", "01", {"5101", ""});
  // The cap is 500 rows even though 510 match. The last row is the 500th number in order.
  ASSERT_EQ(rows.size(), 500u);
  EXPECT_EQ(rows.back()[1], "20260000499");
}

TEST_F(PgCompanyStoreTest, MessagesSystemInformationAndSettings) {
  TPgCompanyStore store(Conninfo());
  store.AddMessage({"E", "000013", "简体 %s", "繁體 %s", "English %s"});
  store.SetSysInfo("DEMO", "Sys002", "/");
  store.SetSysInfo("DEMO", "KWT002", "Demo");
  store.SetSysInfo("DEMO", "Sys002", "-");
  store.SetSysInfo("OTHER", "Sys001", "1");
  store.SetSystemSetting("StartupPortal", "portal", "Y");
  // Code page 936 picks the first text and 950 the second. Any other code page, such as 437, gets
  // the third.
  EXPECT_EQ(store.Message("E", "000013", 936), "简体 %s");
  EXPECT_EQ(store.Message("E", "000013", 950), "繁體 %s");
  EXPECT_EQ(store.Message("E", "000013", 437), "English %s");
  EXPECT_FALSE(store.Message("W", "000013", 936));
  // Sys002's second value replaced its first. Names come sorted "KWT002" before "Sys002", and the
  // OTHER company's entry is excluded.
  EXPECT_EQ(store.SysInfo("DEMO"),
            (std::vector<std::pair<std::string, std::string>>{{"KWT002", "Demo"}, {"Sys002", "-"}}));
  EXPECT_EQ(store.SystemSetting("StartupPortal"), "Y");
  EXPECT_FALSE(store.SystemSetting("Portal WS"));
}

TEST_F(PgCompanyStoreTest, BulkWritesAreSeenInsideAndVanishWithoutCommit) {
  {
    TPgCompanyStore store(Conninfo());
    // CommitBulk without BeginBulk is a logic error.
    EXPECT_THROW(store.CommitBulk(), std::logic_error);
    store.BeginBulk();
    store.AddUser({"U001", "Wang", "", "", ""});
    // A read inside the bulk sees its own uncommitted write.
    EXPECT_TRUE(store.UserExists("U001"));
    // Bulks do not nest.
    EXPECT_THROW(store.BeginBulk(), std::logic_error);
  }
  TPgCompanyStore store(Conninfo());
  // The first store ended without committing, so its user is gone.
  EXPECT_FALSE(store.UserExists("U001"));
  store.BeginBulk();
  store.AddUser({"U001", "Wang", "", "", ""});
  store.CommitBulk();
  EXPECT_TRUE(TPgCompanyStore(Conninfo()).UserExists("U001"));
}

// The database's texts cannot hold a NUL character: such a value is refused, never cut short.
TEST_F(PgCompanyStoreTest, TextHoldingNulIsRefusedNotCut) {
  AddJobOwners();
  TPgCompanyStore store(Conninfo());
  // The explicit length of 4 keeps the NUL inside the text.
  std::string withNul("U0\0X", 4);
  EXPECT_THROW(store.AddUser({withNul, "", "", "", ""}), std::invalid_argument);
  // The refused id was not stored in shortened form as "U0".
  EXPECT_FALSE(store.UserExists("U0"));
  TPgCompanyStore::JobRecord job = Job();
  job.MessageLog = withNul;
  EXPECT_THROW(store.AddJob("20261212", job), std::invalid_argument);
  EXPECT_EQ(store.JobCount(), 0);
  // The refused job consumed no number, so the first stored job still gets 000001.
  EXPECT_EQ(store.AddJob("20261212", Job()), "20261212000001");
}

TEST_F(PgCompanyStoreTest, ReopeningKeepsTheDataAndTheDaysNumbering) {
  AddJobOwners();
  {
    TPgCompanyStore store(Conninfo());
    store.AddUser({"U001", "Wang", "", "", ""});
    store.AddJob("20261212", Job());
  }
  TPgCompanyStore store(Conninfo());
  EXPECT_TRUE(store.UserExists("U001"));
  // Reopening keeps the day's counter, so numbering continues at 000002.
  EXPECT_EQ(store.AddJob("20261212", Job()), "20261212000002");
}

}  // namespace
