/*
 * Tests a client data set that fetches its rows from a scripted provider through a test remote
 * server. Provider answers AS_GetRecords with a fixed packet: a header row of field names, then an
 * array of value rows. It also records each provider name it is asked for. Opening the set
 * connects the server, calls the provider, and builds fields and rows ordered by the
 * NCONDITION;CREATOR;PROGRAMME index set up in the fixture. The tests then cover key lookup, local
 * edits, malformed packets and a bound edit.
 */
#include "ControlFixture.h"
#include "DispatchObject.h"
#include "TClientDataSet.h"
#include "TDBEdit.h"
#include "TDataSource.h"
#include "TField.h"
#include "TStringField.h"
#include "TwwClientDataSet.h"

namespace {

// The provider side: answers AS_GetRecords with a packet built by the test.
class Provider : public DispatchObject {
 public:
  explicit Provider(Variant packet) : FPacket(std::move(packet)) {
    // Argument 0 is the provider name; recording it lets tests check which provider the set asked
    // for.
    Method("AS_GetRecords", [this](std::span<Variant> args) {
      Asked.push_back(Arg(args, 0).ToString());
      return FPacket;
    });
  }
  std::vector<std::string> Asked;

 private:
  Variant FPacket;
};

class TTestServer : public TCustomRemoteServer {
 public:
  explicit TTestServer(TComponent* owner) : TCustomRemoteServer(owner) {}
  // The server hands out the provider only while connected, so the set must connect before it can
  // fetch.
  DispatchPtr GetAppServer() override { return GetConnected() ? Server : nullptr; }
  std::shared_ptr<Provider> Server;
};

Variant Row(std::vector<Variant> values) { return Variant::ArrayOf(std::move(values)); }

// The packet has a header of four names and four rows. Two rows differ only in the letter case of
// NCONDITION, which the index orders apart.
Variant SchemePacket() {
  return Variant::ArrayOf({Row({"NCONDITION", "CREATOR", "PROGRAMME", "CREATE_DATE"}),
                           Variant::ArrayOf({Row({"monthly", "u1", "ZELR07", "20050102"}),
                                             Row({"daily", "u1", "ZELR07", "20050103"}),
                                             Row({"daily", "u2", "ZELR07", "20050104"}),
                                             Row({"Daily", "u1", "ZELR08", "20050105"})})});
}

class DataSetTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    FServer = new TTestServer(FForm);
    FServer->Server = std::make_shared<Provider>(SchemePacket());
    FData = new TwwClientDataSet(FForm);
    FData->SetName("ClientDataSet1");
    FData->SetRemoteServer(FServer);
    FData->SetProviderName("pvdConSave");
    FData->GetIndexDefs()->Add("Index1", "NCONDITION;CREATOR;PROGRAMME");
    FData->SetIndexName("Index1");
  }
  // The walk runs from First to Eof, so it leaves the cursor past the last record.
  std::vector<std::string> Column(const std::string& field) {
    std::vector<std::string> values;
    for (FData->First(); !FData->Eof(); FData->Next()) values.push_back(FData->FieldByName(field)->GetAsString());
    return values;
  }
  TTestServer* FServer = nullptr;
  TClientDataSet* FData = nullptr;
};

TEST_F(DataSetTest, OpensTheProvidersRowsInIndexOrder) {
  FData->Open();
  EXPECT_TRUE(FServer->GetConnected());
  EXPECT_EQ(FServer->Server->Asked, (std::vector<std::string>{"pvdConSave"}));
  EXPECT_EQ(FData->RecordCount(), 4);
  EXPECT_EQ(FData->FieldCount(), 4);
  // Field lookup by name ignores letter case.
  EXPECT_TRUE(FData->FieldByName("ncondition")->InheritsFrom(TStringField::StaticClass()));
  // Index order compares letter case, with capitals first: Daily, then daily u1, daily u2, then
  // monthly. The packet's first and last rows swap places.
  EXPECT_EQ(Column("CREATE_DATE"), (std::vector<std::string>{"20050105", "20050103", "20050104", "20050102"}));
  EXPECT_THROW(FData->FieldByName("MISSING"), EDatabaseError);
  FData->Close();
  EXPECT_EQ(FData->FieldCount(), 0);
  EXPECT_TRUE(FData->Eof());
}

TEST_F(DataSetTest, FindKeyMatchesTheIndexFieldsExactly) {
  FData->Open();
  struct Case {
    std::vector<Variant> Key;
    bool Found;
    const char* Date;  // of the record it stands on afterwards
  };
  const Case cases[] = {
      {{"daily", "u2", "ZELR07"}, true, "20050104"},
      {{"daily", "u1", "ZELR07"}, true, "20050103"},
      {{"Daily"}, true, "20050105"},                   // fewer values compare fewer fields
      {{"DAILY", "u1", "ZELR07"}, false, "20050105"},  // letter case counts; the record stays
      {{"weekly"}, false, "20050105"},
  };
  for (const Case& c : cases) {
    // A failed lookup leaves the cursor where the previous case put it, which is why the last two
    // cases expect the Daily row.
    EXPECT_EQ(FData->FindKey(c.Key), c.Found) << c.Key[0].ToString();
    EXPECT_EQ(FData->FieldByName("CREATE_DATE")->GetAsString(), c.Date) << c.Key[0].ToString();
  }
  FData->SetIndexName("");
  EXPECT_FALSE(FData->FindKey({"daily"})) << "no index, no key";
}

TEST_F(DataSetTest, LocalEditsArePostedIntoIndexOrderOrCancelled) {
  FData->Open();
  ASSERT_TRUE(FData->FindKey({"monthly"}));
  // Assigning to a field before Edit raises.
  EXPECT_THROW(FData->FieldByName("NCONDITION")->SetAsString("x"), EDatabaseError);
  FData->Edit();
  FData->FieldByName("NCONDITION")->SetAsString("annual");
  // Posting re-sorts the set into Daily, annual, daily, daily, since capitals sort before
  // lowercase letters. That makes annual record 2.
  FData->Post();
  EXPECT_EQ(FData->FieldByName("NCONDITION")->GetAsString(), "annual");
  EXPECT_EQ(FData->GetRecNo(), 2) << "the record moved to its place in the index and stays current";
  FData->Edit();
  FData->FieldByName("NCONDITION")->SetAsString("zzz");
  FData->Cancel();
  EXPECT_EQ(FData->FieldByName("NCONDITION")->GetAsString(), "annual");
  FData->Delete();
  EXPECT_EQ(FData->RecordCount(), 3);
}

TEST_F(DataSetTest, MalformedPacketsAndMissingSettingsRaiseAndLeaveTheSetClosed) {
  // The bad packets are a plain string, a header with no row array, a row shorter than the header,
  // and rows that are not an array.
  const Variant bad[] = {
      Variant("not an array"),
      Variant::ArrayOf({Row({"A"})}),
      Variant::ArrayOf({Row({"A", "B"}), Variant::ArrayOf({Row({"1"})})}),
      Variant::ArrayOf({Row({"A"}), Variant("rows")}),
  };
  for (const Variant& packet : bad) {
    FServer->Server = std::make_shared<Provider>(packet);
    EXPECT_THROW(FData->Open(), EDatabaseError);
    EXPECT_FALSE(FData->GetActive());
    EXPECT_EQ(FData->FieldCount(), 0);
  }
  // An empty provider name also makes Open raise.
  FData->SetProviderName("");
  EXPECT_THROW(FData->Open(), EDatabaseError);
}

TEST_F(DataSetTest, DataAwareEditShowsAndWritesItsFieldThroughTheTextEvents) {
  auto* source = new TDataSource(FForm);
  source->SetDataSet(FData);
  auto* edit = Add<TDBEdit>("edName");
  edit->SetDataSource(source);
  edit->SetDataField("NCONDITION");
  FData->Open();
  TField* field = FData->FieldByName("NCONDITION");
  field->OnGetText = TFieldGetTextEvent([](TField* sender, std::string& text, bool) { text = "<" + sender->GetAsString() + ">"; });
  field->OnSetText = TFieldSetTextEvent([](TField* sender, const std::string& text) {
    sender->SetAsString(text.substr(1, text.size() - 2));
  });
  ASSERT_TRUE(FData->FindKey({"monthly"}));
  EXPECT_EQ(edit->GetText(), "<monthly>");

  FForm->Show();
  edit->SetFocus();
  edit->SetSelStart(edit->TextLength() - 1);
  FUi.Type("frmHost.edName", "!");
  EXPECT_EQ(FData->State(), dsEdit);
  FData->Post();
  EXPECT_EQ(field->GetAsString(), "monthly!");
  EXPECT_EQ(field->GetDisplayLabel(), "NCONDITION");
}

}  // namespace
