/*
 * Tests that a TAppServerListener serving TdmReportCounter over sockets binds each caller to the
 * user and company of its session. SetUp seeds a demo company database in a temporary folder and
 * stores a scheme and a job of U002 through an in-process TdmReportCounter. Serve starts a
 * listener whose factory builds one TdmReportCounter per caller, and Connection or LoggedIn open
 * client connections that the fixture keeps until the test ends. Further tests drive TSessionTable
 * directly for the per-address log-in limit, and also cover request keys, idle connections and
 * TPasswordHash.
 */
#include <gtest/gtest.h>

#include <asio.hpp>

#include <atomic>
#include <functional>
#include <thread>

#include "TAppServerListener.h"
#include "TCompanyStore.h"
#include "TDemoCompany.h"
#include "TPasswordHash.h"
#include "TSampleJob.h"
#include "TSessionTable.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "TempFolder.h"

using namespace std::chrono_literals;

namespace {

const char* const Program = "ZELR07";

// Every array argument of a server call in these tests is built with this.
Variant Texts(std::vector<Variant> items) { return Variant::ArrayOf(std::move(items)); }

Variant Scheme(const std::string& name, const std::string& user) {
  // Seven elements: name, owning user, a fixed text, the program, a style list, the values "1;"
  // and false last; the overwrite case below sends the same layout with true in the last place.
  return Texts({Variant(name), Variant(user), "20261211", Program, "sp01.style;", "1;", Variant(false)});
}

Variant JobOf(const std::string& user, const std::string& company) {
  TSampleJob::Options options;
  options.UserId = user;
  options.CompanyId = company;
  // Only the user and company are chosen; every other field keeps TSampleJob's defaults.
  return TSampleJob::Build(options);
}

// The demo company behind a daemon that knows its callers.
class Sessions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The database sits in the fixture's TempFolder, so each test starts from a fresh file that is
    // removed with the folder.
    FDatabase = FFolder / "company.db";
    {
      // The store is scoped so it is closed before the TdmReportCounter below opens the same file.
      TCompanyStore store(FDatabase, true);
      TDemoCompany::Options demo;
      demo.Orders = 5;
      TDemoCompany(demo).Fill(store);
    }
    // U002 owns a scheme and a job that U001 must not reach.
    TdmReportCounter trusted(FDatabase);
    // InsertConTable answers an empty string on success; the ASSERT ends SetUp otherwise.
    ASSERT_EQ(trusted.InsertConTable(Scheme("U002-plan", "U002")), "");
    // The identifier of U002's job is kept for the log-rewrite case and is counted among the
    // stored jobs in later tests.
    FOtherJob = trusted.Request(JobOf("U002", "KWT01")).ToString();
    ASSERT_NE(FOtherJob, "ERROR") << trusted.ErrorDescript();
  }

  // Must run before any Connection call, since Connection reads FListener's port.
  void Serve(TAppServerListener::TAuth auth = TAppServerListener::TAuth::Required,
             TSessionTable::TLoginLimit loginLimit = {}) {
    TAppServerListener::Options options;
    // Port 0 lets the listener pick a free port, which Connection reads back through Port().
    options.Port = 0;
    options.Auth = auth;
    options.Sessions = std::make_shared<TSessionTable>(FDatabase);
    options.Sessions->SetLoginLimit(loginLimit);
    // Kept short so AConnectionThatOpensNoSessionIsClosedSoon sees the idle socket closed well
    // inside its 3 s bound.
    options.LoginTimeout = 500ms;
    // The path is captured by value so the factory holds no reference into the fixture.
    std::string database = FDatabase;
    FListener = std::make_unique<TAppServerListener>(options, [database](const std::string& name, const TCaller& caller) {
      // Only TdmReportCounter's ProgId yields a server object, built with the caller the listener
      // passes; any other name gets nullptr.
      return name == TdmReportCounter::ProgId ? std::make_shared<TdmReportCounter>(database, caller) : nullptr;
    });
    FListener->Start();
  }

  std::shared_ptr<TSocketConnection> Connection() {
    auto connection = std::make_shared<TSocketConnection>();
    connection->SetAddress("127.0.0.1");
    connection->SetPort(FListener->Port());
    connection->SetServerName(TdmReportCounter::ProgId);
    connection->SetCallTimeout(10s);
    // Held by the fixture so each connection stays open for the whole test even after the caller
    // drops its pointer.
    FConnections.push_back(connection);
    return connection;
  }

  // The server object of a session of U001 in KWT01.
  DispatchPtr LoggedIn() {
    auto connection = Connection();
    // The password the demo company gives U001, as the log-in tests below confirm.
    connection->OpenSession("U001", "KWT01", "demo-u001");
    return connection->AppServer();
  }

  TempFolder FFolder;
  std::string FDatabase;
  std::string FOtherJob;
  std::unique_ptr<TAppServerListener> FListener;
  std::vector<std::shared_ptr<TSocketConnection>> FConnections;
};

// Returns the message of an EOleException raised by call, or an empty string when call returns
// normally; other exceptions propagate.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EOleException& e) {
    return e.what();
  }
  return {};
}

}  // namespace

TEST_F(Sessions, ACallerOfASessionReachesOnlyItsOwnUserAndCompany) {
  Serve();
  DispatchPtr server = LoggedIn();
  // What U001 may do, first: its own job, rights and schemes.
  EXPECT_NE(server->Call("Request", {JobOf("U001", "KWT01")}).ToString(), "ERROR")
      << server->Call("ErrorDescript").ToString();
  // The first element of GetPower's answer is expected to echo the program when the rights are
  // granted.
  EXPECT_EQ(server->Call("GetPower", {Texts({"KWTDEMO", "U001", Program, ""})}).At(0).ToString(), Program);
  EXPECT_EQ(server->Call("InsertConTable", {Scheme("mine", "U001")}).ToString(), "");

  // A case passes when its refusal text mentions "session"; an empty text means the call was
  // served and fails the case.
  struct Case {
    const char* Name;
    std::function<std::string()> Refusal;  // the refusal's text; empty when the call went through
  };
  // For methods that report a refusal in their string answer.
  auto answer = [&](const char* method, std::vector<Variant> args) {
    return [=] { return server->Call(method, args).ToString(); };
  };
  // For methods that refuse by raising; a normal return gives an empty text.
  auto raised = [&](const char* method, std::vector<Variant> args) {
    return [=] { return ErrorOf([&] { server->Call(method, args); }); };
  };
  // Request answers "ERROR" on refusal and the reason comes from ErrorDescript; any other answer
  // means the job was stored.
  auto jobRefusal = [&](Variant job) {
    return [=] {
      if (server->Call("Request", {job}).ToString() != "ERROR") return std::string();
      return server->Call("ErrorDescript").ToString();
    };
  };
  const Case cases[] = {
      {"a job as another user", jobRefusal(JobOf("U002", "KWT01"))},
      {"a job for another company", jobRefusal(JobOf("U001", "KWT02"))},
      {"a job for an unknown company", jobRefusal(JobOf("U001", "NOPE"))},
      {"another user's rights", raised("GetPower", {Texts({"KWTDEMO", "U002", Program, ""})})},
      {"another company's rights", raised("GetPower", {Texts({"KWTDEMO2", "U001", Program, ""})})},
      {"another user's scheme list", raised("LoadTable", {Texts({"U002", Program})})},
      {"saving a scheme as another user", answer("InsertConTable", {Scheme("forged", "U002")})},
      {"overwriting another user's scheme", answer("InsertConTable", {Texts({"U002-plan", "U002", "20261211", Program, "", "", Variant(true)})})},
      {"deleting another user's scheme", answer("DeleteConTable", {Texts({"U002-plan", "U002", Program})})},
      {"renaming another user's scheme",
       answer("ChangeConName", {Texts({"U002-plan", "U002", Program}), Texts({"taken", "U002", Program})})},
      {"rewriting another user's job log", raised("UpdateStatus1", {Variant(FOtherJob), "forged", Variant::Date(1.0)})},
      {"rewriting the log of no job", raised("UpdateStatus1", {"20990101000001", "forged", Variant::Date(1.0)})},
  };
  // On failure gtest evaluates the streamed message, so Refusal runs a second time and the server
  // is called again.
  for (const Case& c : cases) EXPECT_NE(c.Refusal().find("session"), std::string::npos) << c.Name << ": " << c.Refusal();

  // None of the refusals may have touched U002's data: one scheme still named U002-plan with
  // values "1;", an empty message log, and two jobs, U002's from SetUp and U001's accepted one.
  TCompanyStore store(FDatabase, false);
  ASSERT_EQ(store.Schemes("U002", Program).size(), 1u);
  EXPECT_EQ(store.Schemes("U002", Program)[0].Name, "U002-plan");
  EXPECT_EQ(store.Schemes("U002", Program)[0].Values, "1;");
  EXPECT_EQ(store.ReadJob(FOtherJob)->MessageLog, "");
  EXPECT_EQ(store.JobCount(), 2);
}

TEST_F(Sessions, WithoutASessionOnlyTheLogInIsServed) {
  Serve();
  auto anonymous = Connection();
  // Open without OpenSession connects but sets up no session.
  anonymous->Open();
  EXPECT_NE(ErrorOf([&] { anonymous->AppServer()->Call("SQLType"); }).find("log in first"), std::string::npos);

  struct Case {
    const char* User;
    const char* Company;
    const char* Password;
  };
  // Wrong password, unknown company, unknown user and empty password must all give the same
  // "Log-in refused" text.
  for (Case c : {Case{"U001", "KWT01", "wrong"}, Case{"U001", "NOPE", "demo-u001"}, Case{"NOBODY", "KWT01", "demo-u001"},
                 Case{"U001", "KWT01", ""}}) {
    // Each attempt uses a fresh connection.
    std::string refusal = ErrorOf([&] { Connection()->OpenSession(c.User, c.Company, c.Password); });
    EXPECT_NE(refusal.find("Log-in refused"), std::string::npos) << c.User << "/" << c.Company << "/" << c.Password;
  }

  auto forged = Connection();
  // A 64-character token that no log-in issued: the connection opens, but calls are refused as
  // "not open".
  forged->SetSessionToken(std::string(64, 'a'));
  forged->Open();
  EXPECT_NE(ErrorOf([&] { forged->AppServer()->Call("SQLType"); }).find("not open"), std::string::npos);

  DispatchPtr server = LoggedIn();
  EXPECT_EQ(server->Call("SQLType").ToInt(), TdmReportCounter::SqlTypeSqlite);
  // Only SetUp's job is stored, so none of the refused connections stored a job.
  EXPECT_EQ(TCompanyStore(FDatabase, false).JobCount(), 1);
}

TEST_F(Sessions, TrustingLoopbackServesLocalCallersWithoutASession) {
  Serve(TAppServerListener::TAuth::TrustedLoopback);
  auto local = Connection();
  local->Open();
  EXPECT_NE(local->AppServer()->Call("Request", {JobOf("U003", "KWT02")}).ToString(), "ERROR");
  // A session still binds its caller.
  DispatchPtr server = LoggedIn();
  EXPECT_EQ(server->Call("Request", {JobOf("U003", "KWT02")}).ToString(), "ERROR");
}

// Uses TdmReportCounter in-process with no caller; Request must still reject an unknown company or
// user, with these exact ErrorDescript texts.
TEST_F(Sessions, JobsOfAnUnknownCompanyOrUserAreRefusedEvenInProcess) {
  TdmReportCounter trusted(FDatabase);
  struct Case {
    const char* User;
    const char* Company;
    const char* Fault;
  };
  for (Case c : {Case{"U001", "NOPE", "Unknown company NOPE"}, Case{"NOBODY", "KWT01", "Unknown user NOBODY"}}) {
    EXPECT_EQ(trusted.Request(JobOf(c.User, c.Company)).ToString(), "ERROR");
    EXPECT_EQ(trusted.ErrorDescript(), c.Fault);
  }
}

// A raw socket connects and sends nothing; the read blocks until the server closes it, and 3 s
// leaves room over the 500 ms log-in timeout.
TEST_F(Sessions, AConnectionThatOpensNoSessionIsClosedSoon) {
  Serve();
  asio::io_context io;
  asio::ip::tcp::socket idle(io);
  idle.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(FListener->Port())));
  auto started = std::chrono::steady_clock::now();
  char byte;
  asio::error_code error;
  asio::read(idle, asio::buffer(&byte, 1), error);  // returns when the server closes
  EXPECT_TRUE(error);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

// A repeated key of the same user answers the first job's identifier, through Request1 with its
// extra argument too, while key-2 stores a new job.
TEST_F(Sessions, ARepeatedRequestKeyAnswersTheFirstJob) {
  Serve();
  DispatchPtr server = LoggedIn();
  Variant job = JobOf("U001", "KWT01");
  std::string first = server->Call("Request", {job, "key-1"}).ToString();
  ASSERT_NE(first, "ERROR");
  EXPECT_EQ(server->Call("Request", {job, "key-1"}).ToString(), first);
  EXPECT_EQ(server->Call("Request1", {job, "PC-01", "key-1"}).ToString(), first);
  std::string second = server->Call("Request", {job, "key-2"}).ToString();
  EXPECT_NE(second, first);
  // Another user's identical key is another submission.
  TdmReportCounter trusted(FDatabase);
  // The same key from U002 gives a new job, so keys are kept per user.
  std::string others = trusted.Request(JobOf("U002", "KWT01"), Variant("key-1")).ToString();
  EXPECT_NE(others, first);
  // A key of 65 characters is refused outright.
  EXPECT_EQ(server->Call("Request", {job, std::string(65, 'k')}).ToString(), "ERROR");
  // SetUp's job, key-1, key-2 and U002's key-1; the repeats and the over-long key stored nothing.
  EXPECT_EQ(TCompanyStore(FDatabase, false).JobCount(), 4);  // with U002's job of the fixture
}

// Tells a lock-out refusal from a plain wrong-password refusal.
bool LockedOut(const std::string& refusal) { return refusal.find("too many failed log-ins") != std::string::npos; }

TEST_F(Sessions, AnAddressWithTooManyFailedLogInsIsShutOutForAWhile) {
  // As both limit tests use it: three failures within one minute shut the address out for one
  // second.
  Serve(TAppServerListener::TAuth::Required, {3, 1min, 1s});
  for (int i = 0; i < 3; ++i) {
    std::string refusal = ErrorOf([&] { Connection()->OpenSession("U001", "KWT01", "wrong"); });
    EXPECT_NE(refusal.find("wrong password"), std::string::npos) << refusal;
  }
  // Even the right password is refused now, with a text that says why.
  EXPECT_TRUE(LockedOut(ErrorOf([&] { LoggedIn(); })));
  // 1200 ms outlasts the 1 s lock-out, so the right password opens a session again.
  std::this_thread::sleep_for(1200ms);
  EXPECT_EQ(LoggedIn()->Call("SQLType").ToInt(), TdmReportCounter::SqlTypeSqlite);
}

// How failed log-ins add up, address by address.
TEST_F(Sessions, FailedLogInsCountPerAddressWithinTheWindow) {
  // Peer is the address passed to TSessionTable::Open; an empty peer stands for an unknown
  // address.
  struct Attempt {
    const char* Peer;
    const char* Password;
    int PauseMs;  // before the attempt
  };
  struct Case {
    const char* Name;
    std::vector<Attempt> Attempts;
    bool LastLockedOut;
  };
  const Attempt wrong{"10.0.0.1", "wrong", 0};
  // With a 500 ms window, the 700 ms pause in the fourth case moves the first two failures out of
  // it before the third, so the count stays below three.
  const Case cases[] = {
      {"the limit reached", {wrong, wrong, wrong, {"10.0.0.1", "demo-u001", 0}}, true},
      {"another address is not shut out", {wrong, wrong, wrong, {"10.0.0.2", "demo-u001", 0}}, false},
      {"a log-in in between starts the count anew",
       {wrong, wrong, {"10.0.0.1", "demo-u001", 0}, wrong, wrong, {"10.0.0.1", "demo-u001", 0}}, false},
      {"failures further apart than the window", {wrong, wrong, {"10.0.0.1", "wrong", 700}, {"10.0.0.1", "demo-u001", 0}}, false},
      {"an unknown address is not limited", {{"", "wrong", 0}, {"", "wrong", 0}, {"", "wrong", 0}, {"", "demo-u001", 0}}, false},
  };
  for (const Case& c : cases) {
    // A fresh table per case, so failures do not carry over from one case to the next.
    TSessionTable table(FDatabase);
    table.SetLoginLimit({3, 500ms, 1min});
    std::string refusal;
    for (const Attempt& a : c.Attempts) {
      std::this_thread::sleep_for(std::chrono::milliseconds(a.PauseMs));
      // Only the outcome of the last attempt is judged.
      refusal.clear();
      try {
        table.Open("U001", "KWT01", a.Password, a.Peer);
      } catch (const ESessionRefused& e) {
        refusal = e.what();
      }
    }
    EXPECT_EQ(LockedOut(refusal), c.LastLockedOut) << c.Name << ": " << refusal;
    // A case that is not shut out must end in a successful log-in.
    if (!c.LastLockedOut) EXPECT_EQ(refusal, "") << c.Name;
  }
}

// Attempts checked side by side cannot get past the limit together: no more passwords are tried
// than the limit allows.
TEST_F(Sessions, ConcurrentLogInsOfAnAddressStayWithinTheLimit) {
  TSessionTable table(FDatabase);
  table.SetLoginLimit({4, 1min, 1min});
  std::atomic<int> tried{0}, shutOut{0};
  std::vector<std::thread> threads;
  // Twelve threads try a wrong password at the same moment against a limit of four.
  for (int i = 0; i < 12; ++i)
    threads.emplace_back([&] {
      try {
        table.Open("U001", "KWT01", "wrong", "10.0.0.9");
      } catch (const ESessionRefused& e) {
        // Every attempt is refused; the text decides which counter grows.
        ++(LockedOut(e.what()) ? shutOut : tried);
      }
    });
  for (auto& t : threads) t.join();
  // At most four passwords were checked; the rest were shut out.
  EXPECT_LE(tried.load(), 4);
  EXPECT_EQ(tried + shutOut, 12);
  // The one-minute lock-out still holds, so even the right password is refused.
  EXPECT_THROW(table.Open("U001", "KWT01", "demo-u001", "10.0.0.9"), ESessionRefused);
}

TEST(PasswordHash, VerifiesAtWhateverCostItWasMade) {
  for (TPasswordHash::TCost cost : {TPasswordHash::TCost::Minimum, TPasswordHash::TCost::Interactive}) {
    // Non-ASCII text checks that multi-byte UTF-8 passwords hash and verify.
    std::string hash = TPasswordHash::Make("密码 secret", cost);
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_TRUE(TPasswordHash::Verify(hash, "密码 secret"));
    EXPECT_FALSE(TPasswordHash::Verify(hash, "密码 secreT"));
  }
  // Empty or non-hash input verifies false rather than raising.
  EXPECT_FALSE(TPasswordHash::Verify("", ""));
  EXPECT_FALSE(TPasswordHash::Verify("plain text", "plain text"));
}
