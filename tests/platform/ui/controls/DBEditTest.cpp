/*
 * Checks a TDBEdit bound to a client data set: field text events shape what the edit shows and
 * stores, and keys typed into it edit the current record. The DataSetTest fixture builds a
 * provider-backed set with a three-field index in SetUp. AddBoundEdit then attaches an edit
 * through a new data source. Each test opens the set and then positions it with FindKey.
 */
#include "ControlFixture.h"
#include "TClientDataSet.h"
#include "TDBEdit.h"
#include "TDataSource.h"
#include "TField.h"
#include "TestProvider.h"
#include "TwwClientDataSet.h"

namespace {

// A data-aware edit on a client data set over the scheme table.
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
  // An edit named edName bound to NCONDITION through a new data source.
  TDBEdit* AddBoundEdit() {
    auto* source = new TDataSource(FForm);
    source->SetDataSet(FData);
    auto* edit = Add<TDBEdit>("edName");
    edit->SetDataSource(source);
    edit->SetDataField("NCONDITION");
    return edit;
  }
  TTestServer* FServer = nullptr;
  TClientDataSet* FData = nullptr;
};

TEST_F(DataSetTest, DataAwareEditShowsAndWritesItsFieldThroughTheTextEvents) {
  TDBEdit* edit = AddBoundEdit();
  FData->Open();
  TField* field = FData->FieldByName("NCONDITION");
  // The display handler wraps the value in angle brackets and the set handler strips off the first
  // and last character. Text and value therefore round-trip: monthly shows as <monthly>.
  field->OnGetText = TFieldGetTextEvent([](TField* sender, std::string& text, bool) { text = "<" + sender->GetAsString() + ">"; });
  field->OnSetText = TFieldSetTextEvent([](TField* sender, const std::string& text) {
    sender->SetAsString(text.substr(1, text.size() - 2));
  });
  ASSERT_TRUE(FData->FindKey({"monthly"}));
  EXPECT_EQ(edit->GetText(), "<monthly>");

  FForm->Show();
  edit->SetFocus();
  // "<monthly>" has length 9, so position 8 puts the caret before the closing bracket. Typing !
  // yields "<monthly!>", which is stored as monthly! and puts the set into edit state.
  edit->SetSelStart(edit->TextLength() - 1);
  FUi.Type("frmHost.edName", "!");
  EXPECT_EQ(FData->State(), dsEdit);
  FData->Post();
  EXPECT_EQ(field->GetAsString(), "monthly!");
  // With no label assigned, the display label reads as the field name.
  EXPECT_EQ(field->GetDisplayLabel(), "NCONDITION");
}

TEST_F(DataSetTest, DeletingInADataAwareEditIsStoredUnlessTheFieldIsReadOnly) {
  TDBEdit* edit = AddBoundEdit();
  FData->Open();
  FForm->Show();
  struct Case {
    uint16_t Key;
    bool ReadOnly;
    const char* Stored;
  };
  const Case cases[] = {
      {VK_BACK, false, "monthl"},
      {VK_DELETE, false, "onthly"},
      {VK_BACK, true, "monthly"},
      {VK_DELETE, true, "monthly"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.Key == VK_BACK ? "Backspace" : "Delete") + (c.ReadOnly ? " read-only" : "");
    ASSERT_TRUE(FData->FindKey({"monthly"}));
    FData->FieldByName("NCONDITION")->SetReadOnly(c.ReadOnly);
    edit->SetFocus();
    // Backspace with the caret at the end removes the last letter, and Delete at 0 removes the
    // first. A read-only field keeps monthly in both the edit and the record.
    edit->SetSelStart(c.Key == VK_BACK ? edit->TextLength() : 0);
    FUi.PressKey(c.Key);
    EXPECT_EQ(edit->GetText(), c.Stored) << what;
    FData->Post();
    EXPECT_EQ(FData->FieldByName("NCONDITION")->GetAsString(), c.Stored) << what;
    // Writable cases restore monthly so that the next case's FindKey still finds the record.
    if (!c.ReadOnly) {
      FData->Edit();
      FData->FieldByName("NCONDITION")->SetAsString("monthly");
      FData->Post();
    }
  }
}

}  // namespace
