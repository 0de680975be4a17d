// Start-up of the condition form: identity from the host's array and the library file name,
// services, program master, the in-process server, and the refusals with their messages.

#include "FormFixture.h"

namespace {

class InitializeTest : public FormFixture {};

TEST_F(InitializeTest, TakesIdentityServicesAndTheInProcessServer) {
  ASSERT_TRUE(InitializeForm());
  EXPECT_EQ(Form->UserID, "user1");
  EXPECT_EQ(Form->CompanyID, "C01");
  EXPECT_EQ(Form->DatabaseName, "demo.db");
  EXPECT_EQ(Form->ProgramID, "ZELX01");
  EXPECT_EQ(Form->ServerClassName, "ZELX01S.Class1");
  EXPECT_EQ(Form->ProgramTitle, "Test report");
  EXPECT_TRUE(Form->WantLog);
  EXPECT_EQ(Form->CompanyTitle, "Demo Company");
  EXPECT_EQ(Form->ProductID, 7);
  EXPECT_EQ(Form->EnvCount, 9);
  EXPECT_EQ(Form->OptionCount, 4);
  EXPECT_TRUE(Form->LocalServer);
  EXPECT_TRUE(Form->ServerObject.IsDispatch());
  EXPECT_EQ(Form->DateFields, "edDate,edPrintDate");
  EXPECT_EQ(Form->MessageCodes, "");
  EXPECT_TRUE(Dialogs.empty());
  EXPECT_FALSE(FormClosedItself());
}

TEST_F(InitializeTest, SecondCallChangesNothing) {
  ASSERT_TRUE(InitializeForm());
  Variant other = HostParams();
  other[0] = Variant("user2");
  EXPECT_FALSE(Form->Initialize(other));
  EXPECT_EQ(Form->UserID, "user1");
}

// The logged E000038 refuses the connection, which shows the log again and then E000006.
TEST_F(InitializeTest, ShortHostArrayShowsE000038AndClosesTheForm) {
  Host->Messages["E000038"] = "Incomplete parameters";
  Host->Messages["E000006"] = "No server";
  EXPECT_FALSE(InitializeForm(4));
  EXPECT_EQ(Dialogs, (std::vector<std::string>{"Incomplete parameters", "Incomplete parameters", "No server"}));
  EXPECT_EQ(Form->HostWindow, 0);
  EXPECT_TRUE(FormClosedItself());
}

TEST_F(InitializeTest, LibraryOfAnotherProgramShowsE000036AndClosesTheForm) {
  Form->SetModuleFileName("/opt/kw/ABCR15C.so");
  Host->Messages["E000036"] = "Wrong program";
  EXPECT_TRUE(InitializeForm());
  EXPECT_EQ(Dialogs, std::vector<std::string>{"Wrong program"});
  EXPECT_TRUE(FormClosedItself());
}

TEST_F(InitializeTest, NoServerObjectShowsE000006AndFails) {
  TfrmTestGene::ServerName = "KwTest.NoSuchServer";
  Host->Messages["E000006"] = "No server";
  const bool result = InitializeForm();
  TfrmTestGene::ServerName = "KwTest.ReportServer";
  EXPECT_FALSE(result);
  EXPECT_EQ(Dialogs, std::vector<std::string>{"No server"});
  EXPECT_EQ(Form->MessageCodes.substr(0, 6), "E;-1; ");
  EXPECT_TRUE(FormClosedItself());
}

TEST_F(InitializeTest, HostWithoutProductIdGivesProductThreeAndMissingMasterGivesTheId) {
  Host->ProductID = -1;
  Host->Validator->Rows.clear();
  ASSERT_TRUE(InitializeForm());
  EXPECT_EQ(Form->ProductID, 3);
  EXPECT_EQ(Form->ProgramTitle, "ZELX01");
  EXPECT_FALSE(Form->WantLog);
}

}  // namespace

namespace {

// Any address other than exactly 127.0.0.1 is a remote server; only the first one listed is used.
class RemoteInitializeTest : public FormFixture {
 protected:
  RemoteInitializeTest() : FormFixture("936", "127.0.0.2;127.0.0.3") {}
};

TEST_F(RemoteInitializeTest, UnreachableServerShowsE000006) {
  Host->Messages["E000006"] = "No server";
  EXPECT_FALSE(InitializeForm());
  EXPECT_EQ(Form->MainMidas->Address(), "127.0.0.2");
  EXPECT_EQ(Form->MainMidas->Port(), 211);
  EXPECT_FALSE(Form->LocalServer);
  EXPECT_EQ(Dialogs, std::vector<std::string>{"No server"});
  EXPECT_TRUE(FormClosedItself());
}

// Without a host object there is no session token to present: the connection is tried without
// one instead of calling through nothing.
TEST_F(RemoteInitializeTest, NoHostObjectConnectsWithoutAToken) {
  Form->HostObject = Variant();
  EXPECT_FALSE(InitializeForm());
  EXPECT_EQ(Form->MainMidas->Address(), "127.0.0.2");
  EXPECT_TRUE(FormClosedItself());
}

}  // namespace
