// Commands of the host: the control check of the conditions, automatic confirmation, actions
// handed to the lower layers; also help keys and the parsing of the user's rights.

#include "FormFixture.h"

namespace {

class HostCommandTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    ASSERT_TRUE(InitializeForm());
  }
  // Builds [mode, [true, [[pair per name of caption and control name], []]]], the shape
  // ExecuteHostCommand takes apart.
  static Variant Command(int mode, const std::vector<std::string>& names) {
    std::vector<Variant> captions;
    for (const std::string& name : names) captions.push_back(Variant::ArrayOf({Variant("caption"), Variant(name)}));
    Variant conditions = Variant::ArrayOf({Variant::ArrayOf(captions), Variant::ArrayOf({})});
    return Variant::ArrayOf({Variant(mode), Variant::ArrayOf({Variant(true), conditions})});
  }
};

struct CommandCase {
  int Mode;
  std::vector<std::string> Names;
  int OkClicks;
  std::vector<int> Actions;
  bool Warned;
  bool ShowInfo;
};

// Only the last name of a condition is looked up. "edMissing, edName" passes, but "edName,
// edMissing" warns, and so does a label, which has no value. Mode 2 clicks OK, mode 1 also sets
// ShowInfoMessages, mode 0 only sets ShowInfoMessages, and mode 3 passes action 3 to HostAction.
// Every case sets Converted.
TEST_F(HostCommandTest, ConditionsAreCheckedByTheirLastControl) {
  const CommandCase cases[] = {
      {2, {"edMissing", "edName"}, 1, {}, false, false},
      {1, {"edName", "chkFlag", "meNotes"}, 1, {}, false, true},
      {0, {"edName"}, 0, {}, false, true},
      {2, {"edName", "lblToday"}, 0, {}, true, false},  // a label has no value property
      {2, {"edName", "edMissing"}, 0, {}, true, false},
      {3, {"edDate"}, 0, {3}, false, false},
      {4, {"edMissing"}, 0, {}, true, false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    Form->OkClicks = 0;
    Form->HostActions.clear();
    Dialogs.clear();
    Form->ExecuteHostCommand(Command(c.Mode, c.Names));
    EXPECT_EQ(Form->OkClicks, c.OkClicks);
    EXPECT_EQ(Form->HostActions, c.Actions);
    EXPECT_EQ(!Dialogs.empty(), c.Warned);
    EXPECT_EQ(Form->ShowInfoMessages, c.ShowInfo);
    EXPECT_TRUE(Form->Converted);
  }
}

// A null, a scalar, an empty array, a single mode, or a second element that is not an array gives
// no conditions. The command is only stored in LastHostCommand.
TEST_F(HostCommandTest, CommandsWithoutConditionsOnlyAreRemembered) {
  for (const Variant& command : {Variant::Null(), Variant(5), Variant::ArrayOf({}), Variant::ArrayOf({Variant(2)}),
                                 Variant::ArrayOf({Variant(2), Variant("x")})}) {
    Form->ExecuteHostCommand(command);
    EXPECT_EQ(Form->LastHostCommand, command);
    EXPECT_EQ(Form->OkClicks, 0);
    EXPECT_FALSE(Form->AutoConfirm);
  }
}

// The first three characters go to the host as they are, and the rest sets the key. For example,
// "ABCR15" gives "12" for R, then "15" and "0000", while "ABCAR2" gives "62" followed by "R2". An
// unknown letter such as X makes no help call.
TEST_F(HostCommandTest, HelpKeyFollowsTheProgramId) {
  const std::pair<const char*, const char*> cases[] = {
      {"ABCR15", "12150000"}, {"ABCB07", "13070000"}, {"ABCAR2", "62R20000"}, {"ABCMB3", "83B30000"}, {"ABCX15", nullptr},
  };
  for (const auto& [id, key] : cases) {
    SCOPED_TRACE(id);
    Host->HelpCalls.clear();
    Form->ProgramID = id;
    uint16_t f1 = VK_F1;
    Form->FormKeyDown(Form, f1, NoShift);
    if (!key) {
      EXPECT_TRUE(Host->HelpCalls.empty());
      continue;
    }
    ASSERT_EQ(Host->HelpCalls.size(), 1u);
    EXPECT_EQ(Host->HelpCalls[0], Variant::ArrayOf({Variant("ABC"), Variant(key)}));
  }
}

// Item 1 is split at commas. Characters 7 and 8 of the fourth token, 'N' and 'Y' here, set the two
// flags, and a fourth token that is too short clears both. BaseLimited joins item 4 with each
// element of item 5, each followed by \x03.
TEST_F(HostCommandTest, RightsReplyIsSplitAndSerialised) {
  Variant reply = Variant::ArrayOf({Variant(0), Variant("a,Y,N,YYYYYYNY,e,f"), Variant("r2"), Variant("r3"),
                                    Variant("lim"), Variant::ArrayOf({Variant(2), Variant("x"), Variant("y")})});
  Form->ParseProgramRights(reply);
  EXPECT_EQ(Form->RightsTokens, (std::vector<std::string>{"a", "Y", "N", "YYYYYYNY", "e", "f"}));
  EXPECT_EQ(Form->RightsItem2, "r2");
  EXPECT_FALSE(Form->RightCharSeven);
  EXPECT_TRUE(Form->RightCharEight);
  EXPECT_EQ(Form->BaseLimited, "lim\x03" "2\x03x\x03y\x03");
  reply[1] = Variant("a,Y,N,YY");
  Form->ParseProgramRights(reply);
  EXPECT_FALSE(Form->RightCharSeven);
  EXPECT_FALSE(Form->RightCharEight);
}

// With OptionCount at 0, a count of 0 takes BaseOptionCount, 4. A count of 6 is then added to make
// 10, and a second 6 replaces the total with 6.
TEST_F(HostCommandTest, OptionCountsOfTheLayers) {
  Form->OptionCount = 0;
  Form->BaseOptionCount = 4;
  Form->SetOptionCount(0);
  EXPECT_EQ(Form->OptionCount, 4);
  Form->SetOptionCount(6);
  EXPECT_EQ(Form->OptionCount, 10);
  Form->SetOptionCount(6);
  EXPECT_EQ(Form->OptionCount, 6);
}

// The directory, a "lib" prefix and the extension are removed, a trailing C is dropped and the
// rest is upper-cased. "AB.dll" has no such form and is only upper-cased.
TEST_F(HostCommandTest, ProgramIdComesFromTheLibraryFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/kw/ZELR07C.dll", "ZELR07"}, {"/opt/kw/libZELR07C.so", "ZELR07"}, {"AB.dll", "AB.DLL"}, {"zelr07c", "ZELR07"},
  };
  for (const auto& [file, id] : cases) {
    Form->SetModuleFileName(file);
    Form->SetupProgram();
    EXPECT_EQ(Form->ProgramID, id) << file;
  }
}

}  // namespace
