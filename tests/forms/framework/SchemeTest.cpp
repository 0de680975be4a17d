// Saved condition schemes against the real report object: saving and opening every kind of
// condition, date rules, the schemes of one user and program, renaming and deleting, values that
// no longer fit the form, and the view styles of the list.

#include <gtest/gtest.h>

#include "DateRuleEntry.h"
#include "TField.h"
#include "TwwClientDataSet.h"
#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TListItem.h"
#include "TMenuItem.h"
#include "TToolButton.h"
#include "SchemeFixture.h"

namespace {

// Gives every kind of condition control a non-default value: plain, date and month edits, both
// ends of the range panel, two list rows, the user-choice panel with its own range, a combo and a
// radio index, two check boxes and a note.
void FillAllKinds(TfrmSchemeGene* form) {
  form->edName->SetText("A-100");
  form->edDate->SetText("2024/01/15");
  form->edMonth->SetText("2023/11");
  form->spDates->BeginEdit()->SetText("2024/01/01");
  form->spDates->EndEdit()->SetText("2024/01/31");
  form->spList->GetItems()->Clear();
  form->spList->ListView()->AddRow({"A001", "Widget"});
  form->spList->ListView()->AddRow({"A002", "Gear"});
  form->spChoice->SetUserChoice(true);
  form->spChoice->BeginEdit()->SetText("P1");
  form->spChoice->EndEdit()->SetText("P9");
  form->cboSort->SetItemIndex(2);
  form->rgStatus->SetItemIndex(1);
  form->chkFlag->SetChecked(true);
  form->chkCost->SetChecked(true);
  form->edNote1->SetText("Checked by");
}

// Undoes every value FillAllKinds sets, so a reopened scheme has to restore each control itself
// rather than find it already set.
void ClearAllKinds(TfrmSchemeGene* form) {
  form->edName->SetText("");
  form->edDate->SetText("");
  form->edMonth->SetText("");
  form->spDates->BeginEdit()->SetText("");
  form->spDates->EndEdit()->SetText("");
  form->spList->GetItems()->Clear();
  form->spChoice->SetUserChoice(false);
  form->spChoice->BeginEdit()->SetText("");
  form->spChoice->EndEdit()->SetText("");
  form->cboSort->SetItemIndex(0);
  form->rgStatus->SetItemIndex(0);
  form->chkFlag->SetChecked(false);
  form->chkCost->SetChecked(false);
  form->edNote1->SetText("");
}

// Flattens a panel's list into one string per row, the caption followed by each sub-item after a
// bar. For example, caption A001 with sub-item Widget gives "A001|Widget", so whole rows compare
// in one expectation.
std::vector<std::string> Rows(const TSelectPanel* panel) {
  std::vector<std::string> rows;
  for (int r = 0; r < panel->GetItems()->Count(); ++r) {
    const TListItem* item = panel->GetItems()->Item(r);
    std::string row = item->GetCaption();
    for (int c = 0; c < item->SubItems()->Count(); ++c) row += "|" + item->SubItems()->Get(c);
    rows.push_back(row);
  }
  return rows;
}

// Encodes a date rule entry for the named control with the given begin and end rules. The third
// argument of NewDateRuleEntry is false in every call here, and an omitted end is a default
// TDateRule.
std::string Entry(const std::string& name, bool range, TDateRule begin, TDateRule end = {}) {
  TDateRuleEntry entry = NewDateRuleEntry(name, range, false);
  entry.Begin = begin;
  entry.End = end;
  return EncodeDateRuleEntry(entry);
}

// Builds a rule with its first member set, which a default TDateRule{} leaves unset. In these
// tests, for example, Follow(-1, Month, FirstDay) turns a January date into the first of the month
// before.
TDateRule Follow(int count, TDateRuleUnit unit, TDateRuleMode mode, int days = 0) {
  return TDateRule{true, count, unit, mode, days};
}

// Each TEST_P runs twice, with false and with true handed to the fixture, and the naming lambda
// labels the two runs InProcess and OverTcp.
class SchemeTest : public SchemeFixture, public ::testing::WithParamInterface<bool> {
 protected:
  SchemeTest() : SchemeFixture(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Server, SchemeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OverTcp" : "InProcess"; });

TEST_P(SchemeTest, SavedSchemeReopensEveryKindOfCondition) {
  TfrmSchemeGene* form = OpenForm();
  FillAllKinds(form);
  // The false second argument refuses an existing name; the refused-save test passes true to
  // replace it.
  ASSERT_TRUE(form->StoreScheme("monthly", false)) << form->SchemeError;
  ASSERT_EQ(Listed(form), std::vector<std::string>{"monthly"});
  EXPECT_EQ(ItemNamed(form, "monthly")->SubItems()->Get(0), "2024/01/15");

  // A second form opened from scratch stands for a later session; it sees the scheme only through
  // the server.
  TfrmSchemeGene* later = OpenForm();
  ClearAllKinds(later);
  OpenScheme(later, "monthly");
  EXPECT_TRUE(Dialogs.empty()) << Dialogs.front();
  EXPECT_EQ(later->edName->GetText(), "A-100");
  EXPECT_EQ(later->edDate->GetText(), "2024/01/15");
  EXPECT_EQ(later->edMonth->GetText(), "2023/11");
  EXPECT_EQ(later->spDates->BeginEdit()->GetText(), "2024/01/01");
  EXPECT_EQ(later->spDates->EndEdit()->GetText(), "2024/01/31");
  EXPECT_EQ(Rows(later->spList), (std::vector<std::string>{"A001|Widget", "A002|Gear"}));
  EXPECT_TRUE(later->spChoice->GetUserChoice());
  EXPECT_EQ(later->spChoice->BeginEdit()->GetText(), "P1");
  EXPECT_EQ(later->spChoice->EndEdit()->GetText(), "P9");
  EXPECT_EQ(later->cboSort->GetItemIndex(), 2);
  EXPECT_EQ(later->rgStatus->GetItemIndex(), 1);
  EXPECT_TRUE(later->chkFlag->GetChecked());
  EXPECT_TRUE(later->chkCost->GetChecked());
  EXPECT_EQ(later->edNote1->GetText(), "Checked by");
}

TEST_P(SchemeTest, TheListCarriesNoTextsAndOpeningReadsTheSchemeAsStoredNow) {
  TfrmSchemeGene* writer = OpenForm();
  FillAllKinds(writer);
  ASSERT_TRUE(writer->StoreScheme("monthly", false)) << writer->SchemeError;
  TfrmSchemeGene* reader = OpenForm();
  ASSERT_EQ(Listed(reader), std::vector<std::string>{"monthly"});
  // The listing carries none of the condition columns, so opening a scheme has to fetch it.
  for (const char* field : {"SCONDITION", "VCONDITION", "DCONDITION"})
    EXPECT_EQ(reader->ClientDataSet1->FindField(field), nullptr) << field;

  // Changed after the reader listed it: opening restores what the server holds now.
  writer->edName->SetText("B-200");
  // Replaces the scheme under the same name; the reader's list still holds the entry it listed
  // before.
  ASSERT_TRUE(writer->StoreScheme("monthly", true)) << writer->SchemeError;
  ClearAllKinds(reader);
  OpenScheme(reader, "monthly");
  EXPECT_TRUE(Dialogs.empty()) << Dialogs.front();
  EXPECT_EQ(reader->edName->GetText(), "B-200");
  EXPECT_EQ(reader->spDates->EndEdit()->GetText(), "2024/01/31");
  EXPECT_EQ(Rows(reader->spList), (std::vector<std::string>{"A001|Widget", "A002|Gear"}));

  // Deleted after the reader listed it: opening says so and leaves the conditions alone.
  writer->lstCondition->SetSelected(ItemNamed(writer, "monthly"));
  // The scripted answer to the delete confirmation.
  Answers = {mrYes};
  writer->btnDeleteClick(writer->btnDelete);
  // Clears the confirmation question so that only the reader's message is left to compare.
  Dialogs.clear();
  // A marker value that opening a missing scheme must not overwrite.
  reader->edName->SetText("kept");
  OpenScheme(reader, "monthly");
  EXPECT_EQ(Dialogs, std::vector<std::string>{"No scheme named monthly"});
  EXPECT_EQ(reader->edName->GetText(), "kept");
}

TEST_P(SchemeTest, SchemesBelongToOneUserAndProgram) {
  // The first argument is the user. The second, where given, is the program, so each OpenForm
  // stands for one user in one program.
  TfrmSchemeGene* owner = OpenForm("user1");
  ASSERT_TRUE(owner->StoreScheme("mine", false)) << owner->SchemeError;
  EXPECT_TRUE(Listed(OpenForm("user2")).empty());
  // Same user but another program: the scheme saved under the default program is not listed.
  EXPECT_TRUE(Listed(OpenForm("user1", "/opt/kw/ZELX03C.so")).empty());

  TfrmSchemeGene* other = OpenForm("user2");
  // A second user may save the same name, since names only clash within one user and program.
  ASSERT_TRUE(other->StoreScheme("mine", false)) << other->SchemeError;
  EXPECT_EQ(Listed(OpenForm("user1")), std::vector<std::string>{"mine"});
  EXPECT_EQ(Listed(other), std::vector<std::string>{"mine"});
}

TEST_P(SchemeTest, RefusedSaveShowsTheServersReasonAndKeepsTheList) {
  TfrmSchemeGene* form = OpenForm();
  ASSERT_TRUE(form->StoreScheme("monthly", false)) << form->SchemeError;
  // A fake row that a reload would drop. Its survival proves a refused save leaves the list
  // untouched.
  form->lstCondition->GetItems()->Add()->SetCaption("not reloaded");

  EXPECT_FALSE(form->StoreScheme("monthly", false));
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_NE(Dialogs[0].find("already exists"), std::string::npos) << Dialogs[0];
  EXPECT_NE(ItemNamed(form, "not reloaded"), nullptr);

  // Replacing is accepted, and the reload it triggers shows only the real scheme, without the fake
  // row.
  EXPECT_TRUE(form->StoreScheme("monthly", true)) << form->SchemeError;
  EXPECT_EQ(Listed(form), std::vector<std::string>{"monthly"});
}

using SchemeFormTest = SchemeFixture;

TEST_F(SchemeFormTest, DatesOpenInTheDisplayTypeOfTheUserWhoOpens) {
  TfrmSchemeGene* form = OpenForm();
  FillAllKinds(form);
  // The scheme is stored once, under the default display type; each case below only reopens it.
  ASSERT_TRUE(form->StoreScheme("dates", false)) << form->SchemeError;
  struct Case {
    const char* Type;
    const char* Separator;
    const char* Date;
    const char* Month;
    const char* RangeEnd;
  };
  // Each case pairs a display type and separator with the texts the same stored dates must show.
  // Type 3, for example, puts the day first and uses dots: 15.01.2024.
  const Case cases[] = {{"2", "-", "01-15-2024", "11-2023", "01-31-2024"},
                        {"3", ".", "15.01.2024", "11.2023", "31.01.2024"},
                        {"5", "/", "113/01/15", "112/11", "113/01/31"}};
  for (const Case& c : cases) {
    // Set on the shared counter before OpenForm, so the new reader reads these values when it
    // starts.
    Host->Counter->SysInfo["Sys001"] = c.Type;
    Host->Counter->SysInfo["Sys002"] = c.Separator;
    TfrmSchemeGene* reader = OpenForm();
    OpenScheme(reader, "dates");
    EXPECT_EQ(reader->edDate->GetText(), c.Date) << c.Type;
    EXPECT_EQ(reader->edMonth->GetText(), c.Month) << c.Type;
    EXPECT_EQ(reader->spDates->EndEdit()->GetText(), c.RangeEnd) << c.Type;
  }
}

TEST_F(SchemeFormTest, ControlsLockedByRightsOrDefaultsKeepTheirValues) {
  TfrmSchemeGene* form = OpenForm();
  FillAllKinds(form);
  ASSERT_TRUE(form->StoreScheme("all", false)) << form->SchemeError;

  // A form whose cost box is disabled and whose note is read-only stands for limits set by rights
  // or defaults.
  TfrmSchemeGene* restricted = OpenForm();
  restricted->chkCost->SetChecked(false);
  restricted->chkCost->SetEnabled(false);
  restricted->edNote1->SetText("Default note");
  restricted->edNote1->SetReadOnly(true);
  OpenScheme(restricted, "all");
  // The scheme holds checked and "Checked by", yet the locked controls keep their own values,
  // while the free controls beside them are restored.
  EXPECT_FALSE(restricted->chkCost->GetChecked());
  EXPECT_EQ(restricted->edNote1->GetText(), "Default note");
  EXPECT_TRUE(restricted->chkFlag->GetChecked());
  EXPECT_EQ(restricted->edName->GetText(), "A-100");
}

TEST_F(SchemeFormTest, DateRulesApplyWhenSavingAndTheSchemeOpensUnchangedLater) {
  TfrmSchemeGene* form = OpenForm();
  form->edDate->SetText("2024/01/15");
  // An empty begin stays empty even though a rule is attached to it.
  form->spDates->BeginEdit()->SetText("");
  form->spDates->EndEdit()->SetText("2024/01/10");
  // One month back to the first day turns 2024/01/15 into 2023/12/01 when saving. The range's end,
  // 2024/01/10, moves to the last day of its own month, 2024/01/31.
  form->SchemeDateEntries.Add(Entry("edDate", false, Follow(-1, TDateRuleUnit::Month, TDateRuleMode::FirstDay)));
  form->SchemeDateEntries.Add(Entry("spDates", true, Follow(1, TDateRuleUnit::Week, TDateRuleMode::FirstDay),
                                    Follow(0, TDateRuleUnit::Month, TDateRuleMode::LastDay)));
  // The save has no third argument, so the rules are applied once and the results are stored as
  // plain dates.
  ASSERT_TRUE(form->StoreScheme("last month", false)) << form->SchemeError;

  TfrmSchemeGene* later = OpenForm();
  // A later Day must not move dates that were fixed when the scheme was saved.
  later->Day = EncodeDate(2024, 6, 10);
  OpenScheme(later, "last month");
  EXPECT_EQ(later->edDate->GetText(), "2023/12/01");
  EXPECT_EQ(later->ToStorageDate(later->spDates->BeginEdit()->GetText()), "");
  EXPECT_EQ(later->spDates->EndEdit()->GetText(), "2024/01/31");
}

TEST_F(SchemeFormTest, KeptRulesFollowTheDayTheSchemeIsOpened) {
  TfrmSchemeGene* form = OpenForm();
  form->edDate->SetText("2024/01/15");
  form->spDates->BeginEdit()->SetText("2024/01/02");
  form->spDates->EndEdit()->SetText("2024/01/10");
  // The same one-month-back rule as before, but kept with the scheme. Opened on 2024/06/10 it
  // gives 2024/05/01, not 2023/12/01.
  form->SchemeDateEntries.Add(Entry("edDate", false, Follow(-1, TDateRuleUnit::Month, TDateRuleMode::FirstDay)));
  form->SchemeDateEntries.Add(
      Entry("spDates", true, TDateRule{}, Follow(0, TDateRuleUnit::Month, TDateRuleMode::LastDay)));
  // The third argument keeps the rules with the scheme, so they are worked out again each time it
  // is opened.
  ASSERT_TRUE(form->StoreScheme("rolling", false, true)) << form->SchemeError;

  TfrmSchemeGene* later = OpenForm();
  later->Day = EncodeDate(2024, 6, 10);
  OpenScheme(later, "rolling");
  EXPECT_EQ(later->edDate->GetText(), "2024/05/01");
  EXPECT_EQ(later->spDates->BeginEdit()->GetText(), "2024/01/02");
  EXPECT_EQ(later->spDates->EndEdit()->GetText(), "2024/06/30");
}

// A report object of an older server: it keeps no date rules (its rows end at the creation date),
// reads no scheme name from LoadTable and knows only the provider of whole schemes.
class TOlderServer : public DispatchObject {
 public:
  explicit TOlderServer(const std::string& path) : FServer(std::make_shared<TdmReportCounter>(path)) {
    for (const char* name : {"InsertConTable", "DeleteConTable", "ChangeConName"})
      Method(name, [this, name](std::span<Variant> args) { return FServer->Invoke(name, InvokeKind::Method, args); });
    Method("LoadTable", [this](std::span<Variant> args) {
      const Variant& params = Arg(args, 0).Deref();
      // Only the first two parameters reach the real LoadTable, so anything the form sends after
      // them is dropped.
      FServer->LoadTable(Variant::ArrayOf({params.At(0), params.At(1)}));
      return Variant();
    });
    Method("AS_GetRecords", [this](std::span<Variant> args) {
      const std::string provider = VarToStr(Arg(args, 0));
      Providers.push_back(provider);
      // Every provider except the one that returns whole schemes fails, so a form asking for the
      // light list has to fall back to it.
      if (provider != "pvdConSave") throw EOleException("Unknown provider: " + provider);
      Variant packet = FServer->Invoke("AS_GetRecords", InvokeKind::Method, args);
      // Cuts packet[0] and every row of packet[1] to the same bound, so the form gets no column
      // past it.
      packet[0].Redim(5);
      for (int i = 0; i <= packet[1].HighBound(); ++i) packet[1][i].Redim(5);
      return packet;
    });
  }
  // The providers asked for, in order, including the refused ones.
  std::vector<std::string> Providers;  // the providers asked, in order

 private:
  std::shared_ptr<TdmReportCounter> FServer;
};

TEST_F(SchemeFormTest, ServerWithoutKeptRulesOpensTheStoredDates) {
  const std::string path = DatabasePath();
  // Registering under the form's server name makes every OpenForm in this test talk to
  // TOlderServer.
  ClassRegistry::Register(TfrmSchemeGene::ServerName, [path] { return std::make_shared<TOlderServer>(path); });
  TfrmSchemeGene* form = OpenForm();
  form->edDate->SetText("2024/01/15");
  form->SchemeDateEntries.Add(Entry("edDate", false, Follow(-1, TDateRuleUnit::Month, TDateRuleMode::FirstDay)));
  ASSERT_TRUE(form->StoreScheme("rolling", false, true)) << form->SchemeError;

  TfrmSchemeGene* later = OpenForm();
  // The cut packet has no column for kept rules.
  ASSERT_EQ(later->ClientDataSet1->FindField("DCONDITION"), nullptr);
  later->Day = EncodeDate(2024, 6, 10);
  OpenScheme(later, "rolling");
  // With no kept rule, the date saved when storing comes back, not one worked out from Day
  // 2024/06/10, which would be 2024/05/01.
  EXPECT_EQ(later->edDate->GetText(), "2023/12/01");
}

TEST_F(SchemeFormTest, AgainstAnOlderServerTheListIsReadWholeAndEveryActionWorks) {
  const std::string path = DatabasePath();
  std::shared_ptr<TOlderServer> older;
  // older is captured by reference and keeps the last server object created, which the provider
  // checks below read.
  ClassRegistry::Register(TfrmSchemeGene::ServerName, [path, &older] { return older = std::make_shared<TOlderServer>(path); });
  TfrmSchemeGene* form = OpenForm();
  FillAllKinds(form);
  ASSERT_TRUE(form->StoreScheme("first", false)) << form->SchemeError;
  form->edName->SetText("B-200");
  ASSERT_TRUE(form->StoreScheme("second", false)) << form->SchemeError;
  EXPECT_EQ(Listed(form), (std::vector<std::string>{"first", "second"}));
  EXPECT_NE(form->ClientDataSet1->FindField("VCONDITION"), nullptr);
  ASSERT_FALSE(older->Providers.empty());
  // The list provider was tried first and refused, and whole schemes were read last, which is why
  // the condition columns are present.
  EXPECT_EQ(older->Providers.front(), "pvdConList");
  EXPECT_EQ(older->Providers.back(), "pvdConSave");

  ClearAllKinds(form);
  OpenScheme(form, "first");
  EXPECT_TRUE(Dialogs.empty()) << Dialogs.front();
  EXPECT_EQ(form->edName->GetText(), "A-100");
  EXPECT_EQ(Rows(form->spList), (std::vector<std::string>{"A001|Widget", "A002|Gear"}));
  OpenScheme(form, "second");
  EXPECT_EQ(form->edName->GetText(), "B-200");

  // Renaming and deleting below go through the forwarded methods, so they work against this server
  // too.
  form->lstCondition->EditItemCaption(ItemNamed(form, "second"), "renamed");
  EXPECT_TRUE(Dialogs.empty()) << Dialogs.front();
  form->lstCondition->SetSelected(ItemNamed(form, "first"));
  Answers = {mrYes};
  form->btnDeleteClick(form->btnDelete);
  EXPECT_EQ(Listed(form), std::vector<std::string>{"renamed"});
  OpenScheme(form, "renamed");
  EXPECT_EQ(form->edName->GetText(), "B-200");
}

TEST_F(SchemeFormTest, RenamingChecksTheNewName) {
  struct Case {
    const char* Name;
    std::string NewName;
    const char* Refusal;  // nullptr: accepted
  };
  // The cases show the rules the name check follows. A name of only blanks counts as empty, but a
  // trailing blank is kept. Up to 20 characters are allowed. The clash test is case-sensitive, so
  // beta sits beside Beta. Renaming to the same name is accepted silently.
  const Case cases[] = {
      {"empty", "", "方案名不可空白!"},
      {"blanks", "   ", "方案名不可空白!"},
      {"21 characters", std::string(21, 'x'), "方案名长度不可大于20!"},
      {"another scheme's", "Beta", "此方案名称已经存在！"},
      {"differs in case only", "beta", nullptr},
      {"20 characters", std::string(20, 'y'), nullptr},
      {"trailing blank", "alpha ", nullptr},
      {"the same", "alpha", nullptr},
  };
  int user = 0;
  for (const Case& c : cases) {
    Dialogs.clear();
    // A fresh user for each case, so every case starts with just alpha and Beta and no earlier
    // rename can clash.
    TfrmSchemeGene* form = OpenForm("renamer" + std::to_string(++user));
    ASSERT_TRUE(form->StoreScheme("alpha", false));
    ASSERT_TRUE(form->StoreScheme("Beta", false));
    form->lstCondition->EditItemCaption(ItemNamed(form, "alpha"), c.NewName);
    // A refused rename must leave the old caption in place; an accepted one shows the new name.
    const std::string expected = c.Refusal ? "alpha" : c.NewName;
    EXPECT_NE(ItemNamed(form, expected), nullptr) << c.Name;
    if (c.Refusal) {
      ASSERT_EQ(Dialogs.size(), 1u) << c.Name;
      EXPECT_EQ(Dialogs[0], c.Refusal) << c.Name;
    } else {
      EXPECT_TRUE(Dialogs.empty()) << c.Name;
    }
    // Reloading from the server checks that the server holds the same name the list shows.
    form->LoadSchemeList();
    EXPECT_NE(ItemNamed(form, expected), nullptr) << c.Name << ": the server keeps " << expected;
  }
}

TEST_F(SchemeFormTest, RenameRefusedByTheServerKeepsTheOldName) {
  TfrmSchemeGene* form = OpenForm();
  ASSERT_TRUE(form->StoreScheme("alpha", false));
  TfrmSchemeGene* other = OpenForm();
  ASSERT_TRUE(other->StoreScheme("gamma", false));
  // The form's own check passes, because its list holds no gamma, so the refusal comes from the
  // server.
  form->lstCondition->EditItemCaption(ItemNamed(form, "alpha"), "gamma");
  EXPECT_NE(ItemNamed(form, "alpha"), nullptr);
  ASSERT_EQ(Dialogs.size(), 1u);
  // rfind with a start position of 0 succeeds only on a prefix, so the message must begin with the
  // rename-failed text and then carry the server's reason.
  EXPECT_EQ(Dialogs[0].rfind("更改方案名失败!", 0), 0u) << Dialogs[0];
  EXPECT_NE(Dialogs[0].find("already exists"), std::string::npos) << Dialogs[0];
}

TEST_F(SchemeFormTest, DeletingAsksAndShowsTheServersRefusal) {
  TfrmSchemeGene* form = OpenForm();
  ASSERT_TRUE(form->StoreScheme("old", false));
  // Opened while old still exists, so its list keeps old after the first form deletes it.
  TfrmSchemeGene* stale = OpenForm();
  form->lstCondition->SetSelected(ItemNamed(form, "old"));

  Answers = {mrNo};
  form->btnDeleteClick(form->btnDelete);
  // The question names the scheme, and answering no deletes nothing.
  EXPECT_EQ(Dialogs, std::vector<std::string>{"确实要删除此方案吗？old"});
  EXPECT_EQ(Listed(form), std::vector<std::string>{"old"});

  Answers = {mrYes};
  form->btnDeleteClick(form->btnDelete);
  EXPECT_TRUE(Listed(form).empty());

  Dialogs.clear();
  Answers = {mrYes};
  stale->lstCondition->SetSelected(ItemNamed(stale, "old"));
  stale->btnDeleteClick(stale->btnDelete);
  // The confirmation comes first, then the refusal, which carries the server's reason; the stale
  // list keeps its row.
  ASSERT_EQ(Dialogs.size(), 2u);
  EXPECT_NE(Dialogs[1].find("No scheme named old"), std::string::npos) << Dialogs[1];
  EXPECT_EQ(Listed(stale), std::vector<std::string>{"old"});
}

TEST_F(SchemeFormTest, ValuesThatNoLongerFitRestoreWhatTheyCan) {
  TfrmSchemeGene* form = OpenForm();
  struct Case {
    const char* Name;
    std::string Fields;
    std::string Values;
    bool Restored;
    std::string Name_;  // edName afterwards
  };
  // Fields are control.property items joined by semicolons, and values are lines ending in CRLF,
  // taken in the same order. Restored reports whether the whole scheme read. The cases show that
  // an extra line, a missing control or an item without a property is skipped, while its line is
  // still used up. A short line or an out-of-range index leaves that control alone. A check box
  // with no line, an index that is not a number or a list row that does not read stops the
  // restore, leaving the controls before it set.
  const Case cases[] = {
      {"truncated panel line", "spDates.style;edName.text;", "sp_Range\x03" "2024", true, ""},
      {"line missing for a check box", "edName.text;chkFlag.checked;", "abc\r\n", false, "abc"},
      {"extra line", "edName.text;", "abc\r\nxyz\r\n", true, "abc"},
      {"control no longer on the form", "edGone.text;edName.text;", "x\r\nabc\r\n", true, "abc"},
      {"item without a property", "edName;edNote1.text;edName.text;", "x\r\nnote\r\nabc\r\n", true, "abc"},
      {"unknown panel style", "spList.style;edName.text;", "sp_Bogus\x03Z9\x04\r\nabc\r\n", true, "abc"},
      {"date that no longer reads", "edDate.text;edName.text;", "20241399\r\nabc\r\n", true, "abc"},
      {"combo index out of range", "cboSort.itemindex;edName.text;", "7\r\nabc\r\n", true, "abc"},
      {"combo index not a number", "edName.text;cboSort.itemindex;chkFlag.checked;", "abc\r\nx\r\nTrue\r\n", false, "abc"},
      {"list row that does not read", "edName.text;spList.style;", "abc\r\nsp_Discrete\x03Z1\x04\x04Z2\x04\r\n", false, "abc"},
  };
  for (const Case& c : cases) {
    // Known values before each case, so the checks after it show which controls the restore
    // touched.
    form->edName->SetText("before");
    form->edDate->SetText("2024/02/02");
    form->cboSort->SetItemIndex(1);
    form->chkFlag->SetChecked(false);
    form->spList->GetItems()->Clear();
    form->spList->ListView()->AddRow({"A001"});
    EXPECT_EQ(form->RestoreScheme(c.Fields, c.Values), c.Restored) << c.Name;
    EXPECT_EQ(form->edName->GetText(), c.Name_) << c.Name;
    // chkFlag and cboSort must never change: in these cases they are either skipped or the restore
    // stops before them.
    EXPECT_FALSE(form->chkFlag->GetChecked()) << c.Name;
    EXPECT_EQ(form->cboSort->GetItemIndex(), 1) << c.Name;
  }
  form->spList->GetItems()->Clear();
  form->spList->ListView()->AddRow({"A001"});
  // An unknown panel style leaves the existing rows in place.
  EXPECT_TRUE(form->RestoreScheme("spList.style;", "sp_Bogus\x03Z9\x04\r\n"));
  EXPECT_EQ(Rows(form->spList), std::vector<std::string>{"A001"});
  // A date that no longer reads still counts as restored, but the edit ends up with no storable
  // date.
  EXPECT_TRUE(form->RestoreScheme("edDate.text;", "20241399\r\n"));
  EXPECT_EQ(form->ToStorageDate(form->edDate->GetText()), "");
}

TEST_F(SchemeFormTest, UnreadableSchemeShowsItsMessageAfterRestoringTheFieldsBefore) {
  TCompanyStore store(DatabasePath(), false);
  TCompanyStore::SchemeRecord record;
  record.Name = "broken";
  record.Creator = "user1";
  record.Programme = "ZELX02";
  record.Fields = "edName.text;cboSort.itemindex;";
  // The second line is not a valid combo index, so reading stops after edName is set.
  record.Values = "abc\r\nx\r\n";
  record.CreateDate = "20240115";
  store.ReplaceScheme(record);
  TfrmSchemeGene* reader = OpenForm();
  OpenScheme(reader, "broken");
  EXPECT_EQ(reader->edName->GetText(), "abc");
  // R200235 is not in the host's message table, so the test host answers its "message " fallback.
  EXPECT_EQ(Dialogs, std::vector<std::string>{"message R200235"});
}

TEST_F(SchemeFormTest, ViewStyleButtonCyclesWhileTheMenuSetsTheStyle) {
  TfrmSchemeGene* form = OpenForm();
  // N7 is the menu item checked when the form opens.
  EXPECT_TRUE(form->N7->GetChecked());
  form->ToolButton1->Click();
  EXPECT_EQ(form->lstCondition->GetViewStyle(), vsSmallIcon);
  // The menu's check mark follows the button, moving from N7 to N8.
  EXPECT_TRUE(form->N8->GetChecked());
  EXPECT_FALSE(form->N7->GetChecked());
  form->N10->Click();
  // The menu sets a style directly, and the button cycles on from whatever style is current.
  EXPECT_EQ(form->lstCondition->GetViewStyle(), vsReport);
  form->ToolButton1->Click();
  EXPECT_EQ(form->lstCondition->GetViewStyle(), vsList);
  form->ToolButton1->Click();
  form->ToolButton1->Click();
  EXPECT_EQ(form->lstCondition->GetViewStyle(), vsIcon);
}

TEST_F(SchemeFormTest, NoServerObjectLeavesTheListEmpty) {
  TfrmSchemeGene* form = OpenForm();
  // An empty Variant stands for a form with no server object.
  form->ServerObject = Variant();
  form->lstCondition->GetItems()->Add()->SetCaption("kept");
  // Loading fails and leaves the rows already shown rather than clearing them.
  EXPECT_FALSE(form->LoadSchemeList());
  EXPECT_EQ(Listed(form), std::vector<std::string>{"kept"});
}

}  // namespace
