// The save-scheme dialog: the date conditions it lists, its rule editor, the name check with the
// replacement question, and a scheme saved through it and opened on a later day.

#include <gtest/gtest.h>

#include <functional>

#include "DateRuleEntry.h"
#include "SchemeFixture.h"
#include "TBitBtn.h"
#include "TBitCheckBox.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TKwSpinEdit.h"
#include "TPanel.h"
#include "TfrmGeneCondition.h"
#include "Text.h"

namespace {

using TDialogStep = std::function<void(TfrmGeneCondition&)>;

// Every form shown modally during a test comes through one step installed in SetUp. A save-scheme
// dialog takes the next step from Steps, and any other form is treated as a message box. Its text
// goes into Dialogs and it is answered from Answers. A test fills Steps, and Answers if needed,
// before calling Execute.
class GeneConditionTest : public SchemeFixture {
 protected:
  // The language tests pass their own code page through this constructor; everywhere else the
  // dialog runs with 936.
  explicit GeneConditionTest(std::string uiCodePage = "936") : SchemeFixture(false, std::move(uiCodePage)) {}

  void SetUp() override {
    SchemeFixture::SetUp();
    // Installed after the base SetUp, so the step is in place before a test opens a form or runs
    // Execute.
    FUi.SetModalStep([this](TForm& form) {
      if (auto* dialog = dynamic_cast<TfrmGeneCondition*>(&form)) {
        // When the steps run out the dialog is cancelled rather than left waiting. This is how the
        // "empty, then cancelled" case ends with an empty name.
        if (Steps.empty()) {
          dialog->SetModalResult(mrCancel);
          return;
        }
        // The step is copied off the queue before popping, so popping cannot destroy the callable
        // that is about to run. A step may itself bring up a message box, which is answered from
        // Answers.
        TDialogStep step = Steps.front();
        Steps.pop_front();
        step(*dialog);
        return;
      }
      // The recorded text is the trimmed caption of a child named "Message" when there is one,
      // otherwise the form's own caption. Tests compare it with the exact prompt strings.
      TComponent* message = form.FindComponent("Message");
      Dialogs.push_back(Trim(message ? static_cast<TControl*>(message)->GetCaption() : form.GetCaption()));
      // Answers are taken front first. Once none are queued, every further message is answered
      // with mrOk.
      const int answer = Answers.empty() ? mrOk : Answers.front();
      if (!Answers.empty()) Answers.pop_front();
      form.SetModalResult(answer);
    });
  }

  // A dialog prepared for the form as the option layer prepares it, not shown.
  TfrmGeneCondition* PreparedDialog(TfrmSchemeGene* form, int trailingCount = 1) {
    // The test code calls Free on each prepared dialog itself. Prepare fills the condition list
    // from form->DateFields. With "edDate,spDates,edPrintDate", a trailingCount of 1 lists two
    // conditions and a trailingCount of 3 lists none.
    auto* dialog = CreateObject<TfrmGeneCondition>(form);
    dialog->Prepare(*form, form->DateFields, trailingCount);
    return dialog;
  }

  // The step types the name and presses OK. If OK is refused (blank name, or the replacement
  // declined), the next queued step gets the same dialog.
  static TDialogStep Name(const std::string& name) {
    return [name](TfrmGeneCondition& dialog) {
      dialog.edConName->SetText(name);
      dialog.btnOk->Click();
    };
  }

  // Consumed front first by the modal step. Each test assigns the whole sequence before Execute
  // runs.
  std::deque<TDialogStep> Steps;
};

// Decodes the stored entry so that a test compares rule fields rather than encoded text.
TDateRuleEntry EntryAt(TfrmSchemeGene* form, int index) {
  return DecodeDateRuleEntry(form->SchemeDateEntries.Get(index));
}

TEST_F(GeneConditionTest, ListsTheReportsDateConditionsWithFreshRules) {
  TfrmSchemeGene* form = OpenForm();
  ASSERT_EQ(form->DateFields, "edDate,spDates,edPrintDate");
  TfrmGeneCondition* dialog = PreparedDialog(form);
  EXPECT_EQ(dialog->GetCaption(), form->GetCaption());
  ASSERT_EQ(dialog->cbodatecondition->GetItems()->Count(), 2);
  EXPECT_EQ(dialog->cbodatecondition->GetItems()->Get(0), "Assembly day");
  EXPECT_EQ(dialog->cbodatecondition->GetItems()->Get(1), "Assembly date");
  // Preparing writes a fresh entry for each listed field into form->SchemeDateEntries. edDate's
  // flags are (false, false) and spDates' are (true, false).
  EXPECT_EQ(form->SchemeDateEntries.Get(0), EncodeDateRuleEntry(NewDateRuleEntry("edDate", false, false)));
  EXPECT_EQ(form->SchemeDateEntries.Get(1), EncodeDateRuleEntry(NewDateRuleEntry("spDates", true, false)));
  EXPECT_TRUE(dialog->gbDateFields->GetEnabled());
  // The first condition is a single edit, so the single-date panel shows and the range panel stays
  // hidden.
  EXPECT_TRUE(dialog->pnEdit->GetVisible());
  EXPECT_FALSE(dialog->pnSp->GetVisible());
  EXPECT_FALSE(dialog->chkDatesFollow->GetChecked());
  dialog->Free();

  TfrmGeneCondition* none = PreparedDialog(form, 3);
  EXPECT_EQ(none->cbodatecondition->GetItems()->Count(), 0);
  EXPECT_FALSE(none->gbDateFields->GetEnabled());
  none->Free();
}

TEST_F(GeneConditionTest, EditorWritesTheSelectedRuleAndShowsItAgain) {
  TfrmSchemeGene* form = OpenForm();
  TfrmGeneCondition* dialog = PreparedDialog(form);
  // Each selection is followed by an explicit call to the change handler. The test relies on that
  // call, not on SetItemIndex, to switch panels and load the rule.
  dialog->cbodatecondition->SetItemIndex(1);
  dialog->cbodateconditionChange(dialog->cbodatecondition);
  EXPECT_TRUE(dialog->pnSp->GetVisible());
  EXPECT_FALSE(dialog->seSetDay_E1->GetEnabled());

  dialog->spDate_E->Click();
  EXPECT_TRUE(dialog->seSetDay_E1->GetEnabled());
  // The shared Enter handler is given the E1 control, so the edits that follow go to the end rule
  // of the selected condition.
  dialog->seSetDay_B1Enter(dialog->seSetDay_E1);
  dialog->seSetDay_E1->SetText("-1");
  dialog->cboSetDay_E1->SetItemIndex(1);
  // The end rule becomes offset -1, unit index 1 (Month) and mode index 2 (LastDay). That mode
  // disables seSetDay_E2.
  dialog->seSetDay_B1Change(dialog->cboSetDay_E1);
  dialog->cboSetDay_E2->SetItemIndex(2);
  dialog->cboSetDay_E2Change(dialog->cboSetDay_E2);
  EXPECT_FALSE(dialog->seSetDay_E2->GetEnabled());

  TDateRuleEntry expected = NewDateRuleEntry("spDates", true, false);
  expected.End = TDateRule{true, -1, TDateRuleUnit::Month, TDateRuleMode::LastDay, 0};
  // Only End changes in the spDates entry; the edDate entry at index 0 keeps its fresh value.
  EXPECT_EQ(EntryAt(form, 1), expected);
  EXPECT_EQ(EntryAt(form, 0), NewDateRuleEntry("edDate", false, false));

  // Switching to the other condition and back reloads the controls from the stored entry. This
  // shows the rule survives the round trip unchanged.
  dialog->cbodatecondition->SetItemIndex(0);
  dialog->cbodateconditionChange(dialog->cbodatecondition);
  dialog->cbodatecondition->SetItemIndex(1);
  dialog->cbodateconditionChange(dialog->cbodatecondition);
  EXPECT_TRUE(dialog->spDate_E->GetChecked());
  EXPECT_EQ(dialog->seSetDay_E1->GetText(), "-1");
  EXPECT_EQ(dialog->cboSetDay_E2->GetItemIndex(), 2);
  EXPECT_EQ(EntryAt(form, 1), expected);

  // Leaving the offset edit turns non-numeric text, empty text and "0" all into "0".
  for (const char* text : {"abc", "", "0"}) {
    dialog->seSetDay_B1->SetText(text);
    dialog->seSetDay_B1Exit(dialog->seSetDay_B1);
    EXPECT_EQ(dialog->seSetDay_B1->GetText(), "0") << text;
  }
  dialog->Free();
}

TEST_F(GeneConditionTest, NameIsRequiredAndAnExistingOneMayBeReplaced) {
  TfrmSchemeGene* form = OpenForm();
  // "alpha" is stored first so that the name cases have an existing scheme to collide with.
  ASSERT_TRUE(form->StoreScheme("alpha", false));
  struct Case {
    const char* Name;
    std::vector<TDialogStep> Steps;
    std::vector<int> Answers;
    std::string Result;
    bool Replace;
    std::vector<std::string> Dialogs;
  };
  const std::string empty = "方案名不可空白!";
  const std::string replace = "此方案名已存在！是否将原来的方案替换为此方案?";
  // A name of blanks only counts as empty. "alpha " with a trailing blank is a different name, so
  // no replacement question appears. Declining the replacement keeps the dialog open for a new
  // name.
  const Case cases[] = {
      {"empty, then cancelled", {Name("")}, {}, "", false, {empty}},
      {"blanks only, then a new name", {Name("   "), Name("beta")}, {}, "beta", false, {empty}},
      {"a new name", {Name("beta")}, {}, "beta", false, {}},
      {"existing, replaced", {Name("alpha")}, {mrOk}, "alpha", true, {replace}},
      {"existing, not replaced, renamed", {Name("alpha"), Name("gamma")}, {mrCancel}, "gamma", false, {replace}},
      {"trailing blank is another name", {Name("alpha ")}, {}, "alpha ", false, {}},
  };
  for (const Case& c : cases) {
    Steps.assign(c.Steps.begin(), c.Steps.end());
    Answers.assign(c.Answers.begin(), c.Answers.end());
    Dialogs.clear();
    // Execute answers an array: [0] the name, [1] the date fields (empty when cancelled) and [2]
    // whether to replace. [3], the following flag, is used by the later tests.
    const Variant result = TfrmGeneCondition::Execute(*form, form->DateFields, 1);
    EXPECT_EQ(VarToStr(result[0]), c.Result) << c.Name;
    EXPECT_EQ(VarToStr(result[1]), c.Result.empty() ? "" : form->DateFields) << c.Name;
    EXPECT_EQ(result[2].ToBool(), c.Replace) << c.Name;
    EXPECT_EQ(Dialogs, c.Dialogs) << c.Name;
  }
}

TEST_F(GeneConditionTest, NameTakesAtMostTwentyCharacters) {
  TfrmSchemeGene* form = OpenForm();
  // FUi.Type enters the text as typed input, and the edit keeps only 20 of the 21 characters. The
  // SetText calls elsewhere go around that limit.
  Steps = {[this](TfrmGeneCondition& dialog) {
    FUi.Type("@.edConName", std::string(21, 'n'));
    dialog.btnOk->Click();
  }};
  const Variant result = TfrmGeneCondition::Execute(*form, form->DateFields, 1);
  EXPECT_EQ(VarToStr(result[0]), std::string(20, 'n'));
}

// The scheme is saved on 2024/01/15 and opened on 2024/03/20 with the following flag off. The
// dates therefore come from the saving day. The edDate rule is offset -1, unit index 1, mode index
// 1, which turns 2024/01/15 into 2023/12/01. The end of spDates becomes 2024/01/14 and its begin
// stays empty.
TEST_F(GeneConditionTest, RuledSchemeOpensOnALaterDayWithTheDatesOfSaving) {
  TfrmSchemeGene* form = OpenForm();
  form->edDate->SetText("2024/01/15");
  form->spDates->BeginEdit()->SetText("");
  form->spDates->EndEdit()->SetText("2024/01/15");
  Steps = {[](TfrmGeneCondition& dialog) {
    dialog.edConName->SetText("last month");
    dialog.edSetDate->Click();
    dialog.seSetDay1Enter(dialog.seSetDay1);
    dialog.seSetDay1->SetText("-1");
    dialog.cboSetDay1->SetItemIndex(1);
    dialog.cboSetDay1Change(dialog.cboSetDay1);
    dialog.cboSetDay2->SetItemIndex(1);
    dialog.cboSetDay2Change(dialog.cboSetDay2);
    dialog.cbodatecondition->SetItemIndex(1);
    dialog.cbodateconditionChange(dialog.cbodatecondition);
    dialog.spDate_B->Click();
    dialog.spDate_E->Click();
    // The Enter handler is given cboSetDay_E2 so that the next change goes to the end rule.
    dialog.seSetDay_B1Enter(dialog.cboSetDay_E2);
    dialog.cboSetDay_E2->SetItemIndex(1);
    dialog.cboSetDay_E2Change(dialog.cboSetDay_E2);
    dialog.btnOk->Click();
  }};
  const Variant result = TfrmGeneCondition::Execute(*form, form->DateFields, 1);
  ASSERT_EQ(VarToStr(result[0]), "last month");
  EXPECT_FALSE(result[3].ToBool());
  // The three results are passed on exactly as Execute answered them. A failure prints the form's
  // SchemeError.
  ASSERT_TRUE(form->StoreScheme(VarToStr(result[0]), result[2].ToBool(), result[3].ToBool())) << form->SchemeError;

  TfrmSchemeGene* later = OpenForm();
  later->Day = EncodeDate(2024, 3, 20);
  OpenScheme(later, "last month");
  EXPECT_EQ(later->edDate->GetText(), "2023/12/01");
  EXPECT_EQ(later->ToStorageDate(later->spDates->BeginEdit()->GetText()), "");
  EXPECT_EQ(later->spDates->EndEdit()->GetText(), "2024/01/14");
}

// The edDate rule here uses mode index 2 with the following flag checked, so result[3] is true.
// Opened on 2024/03/20, the rule is computed from that day and gives 2024/03/23, not a date
// derived from 2024/01/15.
TEST_F(GeneConditionTest, KeptRulesMoveWithTheDayOfOpening) {
  TfrmSchemeGene* form = OpenForm();
  form->edDate->SetText("2024/01/15");
  Steps = {[](TfrmGeneCondition& dialog) {
    dialog.edConName->SetText("rolling");
    dialog.edSetDate->Click();
    dialog.seSetDay1Enter(dialog.seSetDay1);
    dialog.cboSetDay2->SetItemIndex(2);
    dialog.cboSetDay2Change(dialog.cboSetDay2);
    dialog.chkDatesFollow->SetChecked(true);
    dialog.btnOk->Click();
  }};
  const Variant result = TfrmGeneCondition::Execute(*form, form->DateFields, 1);
  ASSERT_TRUE(result[3].ToBool());
  ASSERT_TRUE(form->StoreScheme(VarToStr(result[0]), result[2].ToBool(), result[3].ToBool())) << form->SchemeError;

  TfrmSchemeGene* later = OpenForm();
  later->Day = EncodeDate(2024, 3, 20);
  OpenScheme(later, "rolling");
  EXPECT_EQ(later->edDate->GetText(), "2024/03/23");
}

// A UI code page, the language folder under MultiLanguage and the caption expected for
// chkDatesFollow in that language.
struct ShippedLanguage {
  const char* UICodePage;
  const char* Folder;
  const char* FollowCaption;
};

class GeneConditionLanguageTest : public GeneConditionTest, public ::testing::WithParamInterface<ShippedLanguage> {
 protected:
  // GetParam can be called in the constructor, so each instance starts the base fixture in its
  // language's code page.
  GeneConditionLanguageTest() : GeneConditionTest(GetParam().UICodePage) {}
};

// Each instance is named after its folder, CHT or ENG.
INSTANTIATE_TEST_SUITE_P(Shipped, GeneConditionLanguageTest,
                         ::testing::Values(ShippedLanguage{"950", "CHT", "日期隨開啟方案的當天變動"},
                                           ShippedLanguage{"437", "ENG", "Dates follow the day the scheme is opened"}),
                         [](const auto& info) { return std::string(info.param.Folder); });

TEST_P(GeneConditionLanguageTest, FollowingDatesCheckBoxIsTranslatedAndOffAtFirst) {
  const std::string file = std::string("MultiLanguage/") + GetParam().Folder + "/TfrmGeneCondition.Lng";
  // The shipped .Lng file is copied from the source tree under KW_SOURCE_DIR into the
  // installation, so the dialog reads the real translation.
  FDir.Write("inst/" + file, ReadFileText(std::string(std::getenv("KW_SOURCE_DIR")) + "/language/" + file));
  TfrmSchemeGene* form = OpenForm();
  std::string caption;
  // Starts as true so that a step that never runs makes the EXPECT_FALSE below fail.
  bool checked = true;
  Steps = {[&](TfrmGeneCondition& dialog) {
    caption = dialog.chkDatesFollow->GetCaption();
    checked = dialog.chkDatesFollow->GetChecked();
    dialog.SetModalResult(mrCancel);
  }};
  TfrmGeneCondition::Execute(*form, form->DateFields, 1);
  EXPECT_EQ(caption, GetParam().FollowCaption);
  EXPECT_FALSE(checked);
}

}  // namespace
