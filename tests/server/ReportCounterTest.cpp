/*
 * Runs every case twice through a parameterized fixture: once on a TdmReportCounter made in this
 * process, and once through a TSocketConnection to a TAppServerListener whose factory makes a new
 * object on each call. Each case starts from a fresh demo company database and calls the object's
 * methods by name. Request and Request1 store jobs, which are read back through TCompanyStore and
 * decoded with WireCodec; UpdateStatus1 logs a run; GetPower answers rights. InsertConTable,
 * LoadTable, AS_GetRecords, DeleteConTable and ChangeConName manage condition schemes, which a
 * TClientDataSet also reads through the pvdConSave provider. Refusals come back as text, and
 * ErrorDescript repeats the last one.
 */
#include <gtest/gtest.h>


#include "DateTime.h"
#include "PropByName.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TAppServerListener.h"
#include "TCompanyStore.h"
#include "TDemoCompany.h"
#include "TSampleJob.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "TempFolder.h"
#include "WireCodec.h"

using namespace std::chrono_literals;

namespace {

enum class Path { InProcess, Tcp };

// Today's date, in the form the cases compare with the first eight characters of a job identifier.
std::string Today() { return DateToYMDStr(Now()); }

// The name, owner and program that identify one scheme for DeleteConTable and ChangeConName.
Variant Key(const std::string& name, const std::string& user, const std::string& program = "ZELR07") {
  return Variant::ArrayOf({Variant(name), Variant(user), Variant(program)});
}

// Builds the seven elements InsertConTable takes: name, owner, creation date, program, control
// list, values and the replace flag. LoadTable's rows order them differently: the control list is
// at column 3, the values at 4 and the date at 5.
Variant NewScheme(const std::string& name, const std::string& user, const std::string& values, bool replace,
                  const std::string& program = "ZELR07") {
  return Variant::ArrayOf({Variant(name), Variant(user), "20261211", Variant(program), "sp01.style;chk04.checked;",
                           Variant(values), Variant(replace)});
}

// The same calls, made on an object in this process and on one served over TCP.
class ReportCounter : public ::testing::TestWithParam<Path> {
 protected:
  void SetUp() override {
    FDatabase = FFolder / "company.db";
    {
      TCompanyStore store(FDatabase, true);
      TDemoCompany::Options demo;
      demo.Orders = 20;
      TDemoCompany(demo).Fill(store);
    }
    if (GetParam() == Path::InProcess) {
      FServer = std::make_shared<TdmReportCounter>(FDatabase);
      return;
    }
    TAppServerListener::Options options;
    // Port 0 leaves the choice of a free port to the system; Connect reads it back through Port().
    options.Port = 0;
    std::string database = FDatabase;
    // The factory copies the path instead of capturing this. It makes a new object on each call
    // for the report ProgId and answers nullptr for any other name.
    FListener = std::make_unique<TAppServerListener>(options, [database](const std::string& name, const TCaller&) -> DispatchPtr {
      return name == TdmReportCounter::ProgId ? std::make_shared<TdmReportCounter>(database) : nullptr;
    });
    FListener->Start();
    FServer = Connect();
  }

  // Each call gives an independent client: a new object in process, or a new connection whose
  // object the listener makes. Connections are kept in FConnections so they outlive this call.
  DispatchPtr Connect() {
    if (GetParam() == Path::InProcess) return std::make_shared<TdmReportCounter>(FDatabase);
    auto connection = std::make_shared<TSocketConnection>();
    connection->SetAddress("127.0.0.1");
    connection->SetPort(FListener->Port());
    connection->SetServerName(TdmReportCounter::ProgId);
    connection->SetCallTimeout(10s);
    connection->Open();
    FConnections.push_back(connection);
    return connection->AppServer();
  }

  // Reads the stored bytes directly, bypassing the server, and decodes them so a case can compare
  // them with the variant it sent.
  Variant StoredJob(const std::string& jobId) {
    TCompanyStore store(FDatabase, false);
    auto job = store.ReadJob(jobId);
    if (!job) throw std::runtime_error("job " + jobId + " not stored");
    return WireCodec().DecodeValue(job->JobData);
  }

  // Members are destroyed in reverse order, so the folder goes last, after the server, the
  // connections and the listener that work on the database inside it.
  TempFolder FFolder;
  std::string FDatabase;
  std::unique_ptr<TAppServerListener> FListener;
  std::vector<std::shared_ptr<TSocketConnection>> FConnections;
  DispatchPtr FServer;
};

}  // namespace

TEST_P(ReportCounter, JobsAreStoredIntactAndAnsweredWithDatedIdentifiers) {
  TSampleJob::Options periodic;
  periodic.Periodic = true;
  periodic.AnsiTexts = true;
  const Variant jobs[] = {TSampleJob::Build({}), TSampleJob::Build(periodic)};
  std::string previous;
  for (const Variant& job : jobs) {
    // Taking the date both before and after the call lets a case that crosses midnight accept
    // either day.
    std::string before = Today();
    std::string jobId = FServer->Call("Request", {job}).ToString();
    ASSERT_EQ(jobId.size(), 14u) << jobId << " " << FServer->Call("ErrorDescript").ToString();
    EXPECT_TRUE(jobId.substr(0, 8) == before || jobId.substr(0, 8) == Today()) << jobId;
    // Identifiers have equal length and start with the date, so as text a later job must sort
    // higher.
    EXPECT_GT(jobId, previous);
    previous = jobId;
    Variant stored = StoredJob(jobId);
    EXPECT_TRUE(stored == job);
    EXPECT_EQ(stored.HighBound(1), job.HighBound(1));
  }
  // Texts keep their kind: the periodic job's captions were 8-bit strings in code page 936.
  Variant caption = StoredJob(previous).At(1).At(1).At(0);
  ASSERT_TRUE(caption.IsAnsiString());
  EXPECT_EQ(caption.AsAnsi().CodePage, 936);
  EXPECT_EQ(caption.ToString(), "组合单号");

  TCompanyStore store(FDatabase, false);
  auto record = store.ReadJob(previous);
  EXPECT_EQ(record->Source, "Request");
  EXPECT_EQ(record->Status, "queued");
  EXPECT_EQ(record->ProgramId, "ZELR07");
  EXPECT_EQ(record->RunMode, 2);
  EXPECT_TRUE(record->Periodic);
}

TEST_P(ReportCounter, MalformedJobsAnswerErrorWithTheReason) {
  Variant shortEnvironment = TSampleJob::Build({});
  // Lowers the environment's high bound to 8, below the EnvCount the sample gives (14).
  shortEnvironment.At(0).Redim(8);
  const Variant bad[] = {Variant(), Variant("job"), Variant::ArrayOf({int32_t{1}}), shortEnvironment};
  for (const Variant& job : bad) {
    EXPECT_EQ(FServer->Call("Request", {job}).ToString(), "ERROR");
    EXPECT_FALSE(FServer->Call("ErrorDescript").ToString().empty());
  }
  EXPECT_EQ(FServer->Call("Request1", {Variant("job"), "PC-01"}).ToString(), "ERROR");
  if (GetParam() == Path::InProcess) {
    // A job too large to read back is refused rather than stored unreadable (over TCP the
    // client cannot even send it).
    Variant huge = TSampleJob::Build({});
    // 70,000 order texts of 16 characters each (the 5-character prefix plus 11 digits) replace
    // element 1 of the values array.
    Variant orders = Variant::Array(0, 69999);
    for (int i = 0; i <= 69999; ++i) orders.Put(i, "5101-" + std::to_string(20250000000 + i));
    huge.At(2).Put(1, orders);
    EXPECT_EQ(FServer->Call("Request", {huge}).ToString(), "ERROR");
    EXPECT_NE(FServer->Call("ErrorDescript").ToString().find("cannot be stored"), std::string::npos)
        << FServer->Call("ErrorDescript").ToString();
  }
  // After the refusals, a valid job is accepted and ErrorDescript is empty again, so an old error
  // does not linger; a JobCount of 1 shows that no refused job left a row.
  EXPECT_NE(FServer->Call("Request", {TSampleJob::Build({})}).ToString(), "ERROR");
  EXPECT_EQ(FServer->Call("ErrorDescript").ToString(), "");
  TCompanyStore store(FDatabase, false);
  EXPECT_EQ(store.JobCount(), 1);
}

TEST_P(ReportCounter, LoggedRunsKeepTheComputerAndTheStatusReport) {
  // Request1's second argument is stored as the job's computer name.
  std::string jobId = FServer->Call("Request1", {TSampleJob::Build({}), "PC-07"}).ToString();
  ASSERT_NE(jobId, "ERROR");
  Variant id = Variant(jobId);
  // The identifier goes by reference and must come back unchanged; the third argument is a date
  // variant, stored as the status time.
  Variant args[] = {Variant::ByRef(id), Variant("E;000013; 生成失败; "), Variant::Date(EncodeDate(2026, 12, 11))};
  FServer->Invoke("UpdateStatus1", InvokeKind::Method, args);
  EXPECT_EQ(id.ToString(), jobId);
  TCompanyStore store(FDatabase, false);
  auto record = store.ReadJob(jobId);
  EXPECT_EQ(record->Source, "Request1");
  EXPECT_EQ(record->Status, "logged");
  EXPECT_EQ(record->ComputerName, "PC-07");
  EXPECT_EQ(record->MessageLog, "E;000013; 生成失败; ");
  EXPECT_EQ(record->StatusTime, EncodeDate(2026, 12, 11));
  // An identifier of ERROR, as a refused Request answers, must not make UpdateStatus1 throw.
  EXPECT_NO_THROW(FServer->Call("UpdateStatus1", {"ERROR", "", Variant::Date(1.0)}));
}

TEST_P(ReportCounter, RightsReplyHasTheLayoutTheFormParses) {
  EXPECT_EQ(FServer->Call("SQLType").ToInt(), TdmReportCounter::SqlTypeSqlite);
  struct Case {
    const char* User;
    const char* Tokens;
    int Limits;
  };
  // Tokens are element 1 of the reply. Element 5 starts with the count of limits, and its high
  // bound equals that count, so for U003 it holds entries 0 to 2 with "2" first.
  const Case cases[] = {
      {"U001", "admin,Y,Y,YYYYYYYY,ADM,", 0},   // administration: cost amounts and all departments
      {"U003", "user,Y,N,YYYYYYNN,PRD,", 2},    // production: neither
      {"U999", "none,N,N,NNNNNNNN,,", 0},       // no rights at all
  };
  for (const Case& c : cases) {
    // The program ID is sent in lower case, and the rights are still found.
    Variant reply = FServer->Call("GetPower", {Variant::ArrayOf({"KWTDEMO", Variant(c.User), "zelr07", ""})});
    ASSERT_TRUE(reply.IsArray());
    EXPECT_EQ(reply.LowBound(1), 0);
    EXPECT_EQ(reply.HighBound(1), 5);
    EXPECT_EQ(reply.At(1).ToString(), c.Tokens) << c.User;
    EXPECT_EQ(reply.At(5).At(0).ToString(), std::to_string(c.Limits));
    EXPECT_EQ(reply.At(5).HighBound(1), c.Limits);
  }
  // A text in place of the four-element array throws, unlike Request, which answers ERROR.
  EXPECT_THROW(FServer->Call("GetPower", {"U001"}), EOleException);
}

TEST_P(ReportCounter, SchemesBelongToTheirUserAndProgram) {
  // The three schemes share a name but differ in owner or program, so none of them clashes; an
  // empty answer means success.
  ASSERT_EQ(FServer->Call("InsertConTable", {NewScheme("月报", "U001", "a\r\nY\r\n", false)}).ToString(), "");
  ASSERT_EQ(FServer->Call("InsertConTable", {NewScheme("月报", "U002", "b\r\nN\r\n", false)}).ToString(), "");
  ASSERT_EQ(FServer->Call("InsertConTable", {NewScheme("月报", "U001", "c\r\n", false, "ZELR08")}).ToString(), "");

  FServer->Call("LoadTable", {Variant::ArrayOf({"U001", "ZELR07"})});
  // The reply holds the field names at element 0 and the rows at element 1; a high bound of six
  // for the fields means seven fields.
  Variant records = FServer->Call("AS_GetRecords", {"pvdConSave"});
  ASSERT_EQ(records.HighBound(1), 1);
  Variant fields = records.At(0);
  ASSERT_EQ(fields.HighBound(1), 6);
  EXPECT_EQ(fields.At(0).ToString(), "NCONDITION");
  EXPECT_EQ(fields.At(5).ToString(), "CREATE_DATE");
  Variant rows = records.At(1);
  ASSERT_EQ(rows.HighBound(1), 0);
  EXPECT_EQ(rows.At(0).At(0).ToString(), "月报");
  EXPECT_EQ(rows.At(0).At(1).ToString(), "U001");
  EXPECT_EQ(rows.At(0).At(3).ToString(), "sp01.style;chk04.checked;");
  EXPECT_EQ(rows.At(0).At(4).ToString(), "a\r\nY\r\n");
  EXPECT_EQ(rows.At(0).At(5).ToString(), "20261211");

  // Another user's client sees only that user's scheme; a fresh client sees nothing before LoadTable.
  DispatchPtr other = Connect();
  // A high bound of -1 means an empty rows array.
  EXPECT_EQ(other->Call("AS_GetRecords", {"pvdConSave"}).At(1).HighBound(1), -1);
  other->Call("LoadTable", {Variant::ArrayOf({"U002", "ZELR07"})});
  Variant otherRows = other->Call("AS_GetRecords", {"pvdConSave"}).At(1);
  ASSERT_EQ(otherRows.HighBound(1), 0);
  EXPECT_EQ(otherRows.At(0).At(4).ToString(), "b\r\nN\r\n");

  // Deleting one user's scheme leaves the same name of another user and program alone.
  EXPECT_EQ(other->Call("DeleteConTable", {Key("月报", "U002")}).ToString(), "");
  // Deleting the same key again answers an error, since nothing is left to delete.
  EXPECT_NE(other->Call("DeleteConTable", {Key("月报", "U002")}).ToString(), "");
  EXPECT_EQ(FServer->Call("AS_GetRecords", {"pvdConSave"}).At(1).HighBound(1), 0);
  // An unknown provider name throws rather than answering an empty result.
  EXPECT_THROW(FServer->Call("AS_GetRecords", {"pvdOther"}), EOleException);
}

TEST_P(ReportCounter, SaveReplacesOnlyWhenAsked) {
  ASSERT_EQ(FServer->Call("InsertConTable", {NewScheme("季报", "U001", "first", false)}).ToString(), "");
  // The same key is refused without the replace flag and overwritten with it; LoadTable then shows
  // only the third values.
  EXPECT_NE(FServer->Call("InsertConTable", {NewScheme("季报", "U001", "second", false)}).ToString(), "");
  EXPECT_EQ(FServer->Call("InsertConTable", {NewScheme("季报", "U001", "third", true)}).ToString(), "");
  FServer->Call("LoadTable", {Variant::ArrayOf({"U001", "ZELR07"})});
  Variant rows = FServer->Call("AS_GetRecords", {"pvdConSave"}).At(1);
  ASSERT_EQ(rows.HighBound(1), 0);
  EXPECT_EQ(rows.At(0).At(4).ToString(), "third");

  struct Case {
    const char* Name;
    Variant Params;
  };
  // Two spaces count as an empty name. The limit is 20 characters: the 21 here are refused, while
  // the 20 at the end are accepted.
  const Case refused[] = {
      {"empty name", NewScheme("  ", "U001", "x", false)},
      {"21 characters", NewScheme("一二三四五六七八九十一二三四五六七八九十一", "U001", "x", false)},
      {"no owner", NewScheme("ok", "", "x", false)},
      {"no program", NewScheme("ok", "U001", "x", false, "")},
      {"too few elements", Variant::ArrayOf({"name", "U001"})},
      {"not an array", Variant("name")},
  };
  for (const Case& c : refused) {
    std::string answer = FServer->Call("InsertConTable", {c.Params}).ToString();
    EXPECT_FALSE(answer.empty()) << c.Name;
    // ErrorDescript repeats each refusal word for word.
    EXPECT_EQ(FServer->Call("ErrorDescript").ToString(), answer) << c.Name;
  }
  EXPECT_EQ(FServer->Call("InsertConTable", {NewScheme("一二三四五六七八九十一二三四五六七八九十", "U001", "x", false)}).ToString(), "");
}

// A scheme's date rules travel as an optional last element and come back as the provider's last
// field; a client that sends none stores an empty text, and replacing a scheme replaces its rules.
TEST_P(ReportCounter, SchemesKeepTheirDateRules) {
  auto withRules = [](const std::string& name, const std::string& rules, bool replace) {
    return Variant::ArrayOf({Variant(name), "U001", "20261211", "ZELR07", "sp02;", "a\r\n", Variant(replace),
                             Variant(rules)});
  };
  const std::string rule = "0\x03sp02\x03Y\x03-1\x031\x031\x030\x03Y\x03-1\x031\x032\x030\x03D";
  ASSERT_EQ(FServer->Call("InsertConTable", {NewScheme("A none", "U001", "x", false)}).ToString(), "");
  ASSERT_EQ(FServer->Call("InsertConTable", {withRules("B rules", rule, false)}).ToString(), "");
  ASSERT_EQ(FServer->Call("InsertConTable", {withRules("C replaced", rule, false)}).ToString(), "");
  // Replacing a scheme with empty rules clears the rules stored before.
  ASSERT_EQ(FServer->Call("InsertConTable", {withRules("C replaced", "", true)}).ToString(), "");

  FServer->Call("LoadTable", {Variant::ArrayOf({"U001", "ZELR07"})});
  Variant records = FServer->Call("AS_GetRecords", {"pvdConSave"});
  ASSERT_EQ(records.At(0).HighBound(1), 6);
  EXPECT_EQ(records.At(0).At(6).ToString(), "DCONDITION");
  Variant rows = records.At(1);
  // The test expects the rows in name order, so A none, B rules and C replaced sit at 0, 1 and 2.
  ASSERT_EQ(rows.HighBound(1), 2);
  EXPECT_EQ(rows.At(0).At(6).ToString(), "");
  EXPECT_EQ(rows.At(1).At(6).ToString(), rule);
  EXPECT_EQ(rows.At(2).At(6).ToString(), "");
}

TEST_P(ReportCounter, RenameRules) {
  for (const char* name : {"A", "B"})
    ASSERT_EQ(FServer->Call("InsertConTable", {NewScheme(name, "U001", name, false)}).ToString(), "");
  ASSERT_EQ(FServer->Call("InsertConTable", {NewScheme("C", "U002", "C", false)}).ToString(), "");
  struct Case {
    const char* Name;
    Variant From, To;
    bool Accepted;
  };
  // The cases run in order on the same rows, and renames compare names case-sensitively: after the
  // last case, A has become b, which holds A's values beside B.
  const Case cases[] = {
      {"to a taken name", Key("A", "U001"), Key("B", "U001"), false},
      {"to the same name", Key("A", "U001"), Key("A", "U001"), true},
      {"to another user", Key("A", "U001"), Key("A2", "U002"), false},
      {"to another program", Key("A", "U001"), Key("A2", "U001", "ZELR08"), false},
      {"another user's scheme", Key("C", "U001"), Key("C2", "U001"), false},
      {"to an empty name", Key("A", "U001"), Key("", "U001"), false},
      {"differing only in case", Key("A", "U001"), Key("b", "U001"), true},
  };
  for (const Case& c : cases) {
    std::string answer = FServer->Call("ChangeConName", {c.From, c.To}).ToString();
    EXPECT_EQ(answer.empty(), c.Accepted) << c.Name << ": " << answer;
  }
  FServer->Call("LoadTable", {Variant::ArrayOf({"U001", "ZELR07"})});
  Variant rows = FServer->Call("AS_GetRecords", {"pvdConSave"}).At(1);
  ASSERT_EQ(rows.HighBound(1), 1);
  EXPECT_EQ(rows.At(0).At(0).ToString(), "B");
  // Upper-case B sorts before lower-case b.
  EXPECT_EQ(rows.At(1).At(0).ToString(), "b");
  EXPECT_EQ(rows.At(1).At(4).ToString(), "A");
}

TEST_P(ReportCounter, AClientDataSetReadsTheSchemesThroughTheConnection) {
  for (const char* name : {"月报 B", "月报 A"})
    ASSERT_EQ(FServer->Call("InsertConTable", {NewScheme(name, "U001", name, false)}).ToString(), "");
  FServer->Call("LoadTable", {Variant::ArrayOf({"U001", "ZELR07"})});
  // On the in-process path a connection is handed the object directly, so the dataset takes the
  // same route in both runs.
  TSocketConnection inProcess;
  inProcess.SetAppServer(FServer);
  TSocketConnection* connection = GetParam() == Path::InProcess ? &inProcess : FConnections.front().get();

  TObjectPtr<TClientDataSet> data(CreateObject<TClientDataSet>(nullptr));
  data->SetRemoteServer(connection);
  data->SetProviderName("pvdConSave");
  // The index sorts on the client: the schemes were inserted as B then A and are read as A then B.
  data->SetIndexFieldNames("NCONDITION");
  data->Open();
  std::vector<std::string> names;
  for (data->First(); !data->Eof(); data->Next()) names.push_back(data->FieldByName("NCONDITION")->GetAsString());
  EXPECT_EQ(names, (std::vector<std::string>{"月报 A", "月报 B"}));
  // After the loop, the cursor rests on the last record.
  EXPECT_EQ(data->FieldByName("CREATOR")->GetAsString(), "U001");
  EXPECT_TRUE(connection->GetConnected());
}

TEST_P(ReportCounter, AClientDataSetConnectsAConnectionDescribedByItsProperties) {
  // This case needs the listener's port, which exists only on the TCP path.
  if (GetParam() == Path::InProcess) GTEST_SKIP() << "a connection over TCP only";
  TSocketConnection connection;
  // The connection is set through property names rather than setters, so it is described only by
  // its properties.
  SetStrPropByName(&connection, "Address", "127.0.0.1");
  SetOrdPropByName(&connection, "Port", FListener->Port());
  SetStrPropByName(&connection, "ServerName", TdmReportCounter::ProgId);
  TObjectPtr<TClientDataSet> data(CreateObject<TClientDataSet>(nullptr));
  data->SetRemoteServer(&connection);
  data->SetProviderName("pvdConSave");
  // Nothing opened the connection, so opening the dataset connects it.
  data->Open();
  EXPECT_TRUE(connection.Connected());
  EXPECT_EQ(data->FieldCount(), 7);
  EXPECT_TRUE(data->IsEmpty());  // a new server object has loaded no user's schemes

  data->Close();
  // Disconnecting drops the server object.
  connection.SetConnected(false);
  EXPECT_FALSE(connection.Connected());
  EXPECT_EQ(connection.AppServer(), nullptr);
}

// Names each instantiation InProcess or Tcp instead of by its index.
INSTANTIATE_TEST_SUITE_P(BothPaths, ReportCounter, ::testing::Values(Path::InProcess, Path::Tcp),
                         [](const auto& info) { return info.param == Path::InProcess ? "InProcess" : "Tcp"; });
