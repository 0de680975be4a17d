/*
 * Tests TwwClientDataSet reading a packet from TTestServer's Provider. The fixture fixes the index
 * Index1 over NCONDITION, CREATOR and PROGRAMME, so records come in that order. The tests cover
 * opening and closing, FindKey, posting edits into index order, Bof and Eof, refused index
 * changes, failed posts, persistent fields, malformed packets and listener removal. Each test
 * swaps in its own packet through FServer->Server and must set the index before Open when that
 * packet lacks the index fields.
 */
#include <gtest/gtest.h>

#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TStringField.h"
#include "TestProvider.h"
#include "TwwClientDataSet.h"

namespace {

// FOwner owns the server, the data set and any fields or sources made in a test, and frees them
// all at the end. FServer and FData do not own anything.
class DataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FServer = new TTestServer(FOwner.get());
    FServer->Server = std::make_shared<Provider>(SchemePacket());
    FData = new TwwClientDataSet(FOwner.get());
    FData->SetName("ClientDataSet1");
    FData->SetRemoteServer(FServer);
    FData->SetProviderName("pvdConSave");
    // Records sort by NCONDITION first, then CREATOR, then PROGRAMME.
    FData->GetIndexDefs()->Add("Index1", "NCONDITION;CREATOR;PROGRAMME");
    FData->SetIndexName("Index1");
  }
  // Walks from First to Eof and so leaves the cursor at Eof; tests call it only where the position
  // no longer matters.
  std::vector<std::string> Column(const std::string& field) {
    std::vector<std::string> values;
    for (FData->First(); !FData->Eof(); FData->Next()) values.push_back(FData->FieldByName(field)->GetAsString());
    return values;
  }
  TObjectPtr<TComponent> FOwner{new TComponent(nullptr)};
  TTestServer* FServer = nullptr;
  TClientDataSet* FData = nullptr;
};

TEST_F(DataSetTest, OpensTheProvidersRowsInIndexOrder) {
  FData->Open();
  EXPECT_TRUE(FServer->GetConnected());
  // Asked lists each provider name requested, so one open makes exactly one request.
  EXPECT_EQ(FServer->Server->Asked, (std::vector<std::string>{"pvdConSave"}));
  EXPECT_EQ(FData->RecordCount(), 4);
  EXPECT_EQ(FData->FieldCount(), 4);
  // Field names are looked up without regard to case.
  EXPECT_TRUE(FData->FieldByName("ncondition")->InheritsFrom(TStringField::StaticClass()));
  // The dates follow index order: "Daily", then "daily"/u1 and "daily"/u2, then "monthly".
  // Uppercase sorts before lowercase.
  EXPECT_EQ(Column("CREATE_DATE"), (std::vector<std::string>{"20050105", "20050103", "20050104", "20050102"}));
  EXPECT_THROW(FData->FieldByName("MISSING"), EDatabaseError);
  FData->Close();
  // Closing drops the dynamic fields and leaves the set at Eof.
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
  // A failed FindKey leaves the cursor where it was. After {"Daily"} moves it to 20050105, the two
  // failures that follow still stand there.
  const Case cases[] = {
      {{"daily", "u2", "ZELR07"}, true, "20050104"},
      {{"daily", "u1", "ZELR07"}, true, "20050103"},
      {{"Daily"}, true, "20050105"},                   // fewer values compare fewer fields
      {{"DAILY", "u1", "ZELR07"}, false, "20050105"},  // letter case counts; the record stays
      {{"weekly"}, false, "20050105"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FData->FindKey(c.Key), c.Found) << c.Key[0].ToString();
    EXPECT_EQ(FData->FieldByName("CREATE_DATE")->GetAsString(), c.Date) << c.Key[0].ToString();
  }
  FData->SetIndexName("");
  // With no index there are no key fields, so no key matches.
  EXPECT_FALSE(FData->FindKey({"daily"})) << "no index, no key";
}

TEST_F(DataSetTest, LocalEditsArePostedIntoIndexOrderOrCancelled) {
  FData->Open();
  ASSERT_TRUE(FData->FindKey({"monthly"}));
  // Writing a field outside Edit or Insert raises.
  EXPECT_THROW(FData->FieldByName("NCONDITION")->SetAsString("x"), EDatabaseError);
  FData->Edit();
  FData->FieldByName("NCONDITION")->SetAsString("annual");
  FData->Post();
  EXPECT_EQ(FData->FieldByName("NCONDITION")->GetAsString(), "annual");
  // "annual" sorts after "Daily" ('D' < 'a') and before "daily", so the record moves from 4 to
  // position 2 and stays current.
  EXPECT_EQ(FData->GetRecNo(), 2) << "the record moved to its place in the index and stays current";
  FData->Edit();
  FData->FieldByName("NCONDITION")->SetAsString("zzz");
  FData->Cancel();
  EXPECT_EQ(FData->FieldByName("NCONDITION")->GetAsString(), "annual");
  // Delete removes the current record only.
  FData->Delete();
  EXPECT_EQ(FData->RecordCount(), 3);
}

TEST_F(DataSetTest, BofAndEofMarkTheEndsOfTheRecords) {
  FData->Open();
  EXPECT_TRUE(FData->Bof()) << "a set is opened at its beginning";
  EXPECT_FALSE(FData->Eof());
  FData->Next();
  EXPECT_FALSE(FData->Bof());
  FData->First();
  EXPECT_TRUE(FData->Bof());
  EXPECT_EQ(FData->GetRecNo(), 1);
  FData->Close();
  // A header row naming one field "A", followed by an empty rows array. The index is dropped
  // because this packet has none of its fields.
  FServer->Server = std::make_shared<Provider>(Variant::ArrayOf({Row({"A"}), Variant::ArrayOf({})}));
  FData->SetIndexName("");
  FData->Open();
  EXPECT_TRUE(FData->Bof() && FData->Eof()) << "an empty set is at both ends";
}

TEST_F(DataSetTest, AnIndexThatCannotBeUsedIsRefusedAndTheOldOneStays) {
  FData->Open();
  // The set is left in dsInsert with an unposted record, which each refused index change must not
  // disturb.
  FData->Append();
  FData->FieldByName("NCONDITION")->SetAsString("Aaa");
  struct Case {
    const char* FieldNames;
    const char* IndexName;
  };
  const Case cases[] = {{"MISSING", nullptr}, {"NCONDITION;MISSING", nullptr}, {nullptr, "NoSuchIndex"}};
  for (const Case& c : cases) {
    const std::string what = c.FieldNames ? c.FieldNames : c.IndexName;
    if (c.FieldNames) {
      EXPECT_THROW(FData->SetIndexFieldNames(c.FieldNames), EDatabaseError) << what;
    } else {
      EXPECT_THROW(FData->SetIndexName(c.IndexName), EDatabaseError) << what;
    }
    EXPECT_EQ(FData->GetIndexName(), "Index1") << what;
    // Index1 was chosen by name, so the field-name setting stays empty.
    EXPECT_EQ(FData->GetIndexFieldNames(), "") << what;
    EXPECT_EQ(FData->State(), dsInsert) << what << ": the new record is still being edited";
  }
  FData->Post();
  EXPECT_EQ(FData->RecordCount(), 5);
  // "Aaa" sorts before "Daily", so the record is posted at position 1.
  EXPECT_EQ(FData->GetRecNo(), 1) << "posted into the order of the index kept";
}

TEST_F(DataSetTest, APostWhoseSortingFailsLeavesTheRecordsAsTheyWere) {
  FData->Open();
  const std::vector<std::string> before = Column("NCONDITION");
  // IndexName still says Index1, but no such definition exists any more, so the re-sort done by
  // Post fails.
  FData->GetIndexDefs()->Clear();  // the index in force can no longer be found
  for (const bool insert : {true, false}) {
    if (insert) {
      FData->Append();
    } else {
      FData->Edit();
    }
    FData->FieldByName("NCONDITION")->SetAsString("changed");
    EXPECT_THROW(FData->Post(), EDatabaseError) << insert;
    // The set stays in the same state with the typed value intact. Cancel then brings the records
    // back unchanged.
    EXPECT_EQ(FData->State(), insert ? dsInsert : dsEdit);
    EXPECT_EQ(FData->FieldByName("NCONDITION")->GetAsString(), "changed") << "the edits are kept for a retry";
    FData->Cancel();
    EXPECT_EQ(Column("NCONDITION"), before) << insert;
  }
}

TEST_F(DataSetTest, EachFieldReadsItsOwnColumn) {
  // Persistent fields: one the packet has, one it lacks.
  auto* creator = new TStringField(FOwner.get());
  creator->SetFieldName("CREATOR");
  creator->SetDataSet(FData);
  auto* extra = new TStringField(FOwner.get());
  extra->SetFieldName("EXTRA");
  extra->SetDataSet(FData);
  FData->Open();
  ASSERT_TRUE(FData->FindKey({"monthly"}));
  EXPECT_EQ(creator->GetAsString(), "u1");
  EXPECT_EQ(FData->FieldByName("PROGRAMME")->GetAsString(), "ZELR07");
  // A field without a column reads null, cannot serve as an index field and cannot be written.
  EXPECT_TRUE(extra->IsNull());
  EXPECT_THROW(FData->SetIndexFieldNames("EXTRA"), EDatabaseError) << "the records have no column for it";
  FData->Edit();
  EXPECT_THROW(extra->SetAsString("x"), EDatabaseError);
  FData->Cancel();

  // Reopened on records without CREATOR, the field no longer reads a column of another field.
  FData->Close();
  FData->SetIndexName("");
  // Records holding only NCONDITION; CREATOR keeps its persistent field but has no column.
  const Variant withoutCreator = Variant::ArrayOf({Row({"NCONDITION"}), Variant::ArrayOf({Row({"daily"})})});
  FServer->Server = std::make_shared<Provider>(withoutCreator);
  FData->Open();
  EXPECT_EQ(FData->FieldByName("NCONDITION")->GetAsString(), "daily");
  // Null here shows the field was unbound on reopening rather than reading whichever column now
  // sits at its old place.
  EXPECT_TRUE(creator->IsNull());
}

TEST_F(DataSetTest, MalformedPacketsAndMissingSettingsRaiseAndLeaveTheSetClosed) {
  // In order: not an array, no rows array, a row with fewer values than names, rows that are not
  // an array, a duplicate field name, and two names equal apart from case.
  const Variant bad[] = {
      Variant("not an array"),
      Variant::ArrayOf({Row({"A"})}),
      Variant::ArrayOf({Row({"A", "B"}), Variant::ArrayOf({Row({"1"})})}),
      Variant::ArrayOf({Row({"A"}), Variant("rows")}),
      Variant::ArrayOf({Row({"A", "A", "B"}), Variant::ArrayOf({Row({"1", "2", "3"})})}),
      Variant::ArrayOf({Row({"A", "a"}), Variant::ArrayOf({})}),
  };
  FData->SetIndexName("");  // no index to fail on: each packet fails by itself
  for (const Variant& packet : bad) {
    FServer->Server = std::make_shared<Provider>(packet);
    EXPECT_THROW(FData->Open(), EDatabaseError);
    // Each failed Open leaves the set inactive with no fields.
    EXPECT_FALSE(FData->GetActive());
    EXPECT_EQ(FData->FieldCount(), 0);
  }
  // Without a provider name there is nothing to request, so Open raises.
  FData->SetProviderName("");
  EXPECT_THROW(FData->Open(), EDatabaseError);
}

TEST_F(DataSetTest, AListenerRemovedDuringAnEventIsNotCalled) {
  auto* source = new TDataSource(FOwner.get());
  source->SetDataSet(FData);
  std::vector<std::string> heard;
  int second = 0;
  // The first listener stands for a control whose handler frees another bound control.
  source->AddListener([&](TDataEvent, TField*) {
    heard.push_back("first");
    source->RemoveListener(second);
  });
  second = source->AddListener([&](TDataEvent, TField*) { heard.push_back("second"); });
  FData->Open();
  // Every entry is "first", so the removed listener was never called, even during the event that
  // removed it.
  EXPECT_EQ(heard, std::vector<std::string>(heard.size(), "first"));
  EXPECT_FALSE(heard.empty());
}

}  // namespace
