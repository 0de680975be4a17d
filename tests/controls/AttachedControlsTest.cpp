// The lookup button and the label that attach themselves to a control.

#include "ControlsFixture.h"
#include "TDBLabel.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TEdit.h"
#include "TF2Button.h"
#include "TKwDBEdit.h"
#include "TPanel.h"
#include "TStringField.h"

namespace {

class AttachedTest : public ControlsTest {
 protected:
  // Adds an edit to the fixture's form and places it at the given bounds.
  TEdit* AddEdit(const std::string& name, TRect bounds) {
    auto* edit = Add<TEdit>(name);
    edit->SetBoundsRect(bounds);
    return edit;
  }
};

struct F2Case {
  int Gap;
  TRect Edit;
  TRect Button;
};

class F2PlacementTest : public AttachedTest, public ::testing::WithParamInterface<F2Case> {};

// The button sits at the edit's right edge plus the gap, at the same top, as a square of the
// edit's height. For example, 100 + 85 + 2 = 187, with a size of 21.
TEST_P(F2PlacementTest, TheButtonIsASquareRightOfTheEdit) {
  const F2Case& c = GetParam();
  auto* button = Add<TF2Button>("btnF2");
  button->SetGap(c.Gap);
  button->SetF2Control(AddEdit("edCode", c.Edit));
  EXPECT_EQ(button->BoundsRect(), c.Button);
}

// The third case shows a large gap is limited: 0 + 10 + 300 would be 310, but the button lands at
// 265.
INSTANTIATE_TEST_SUITE_P(Gaps, F2PlacementTest,
                         ::testing::Values(F2Case{2, Bounds(100, 8, 85, 21), Bounds(187, 8, 21, 21)},
                                           F2Case{0, Bounds(10, 30, 50, 24), Bounds(60, 30, 24, 24)},
                                           F2Case{300, Bounds(0, 0, 10, 10), Bounds(265, 0, 10, 10)}));

// Moving the edit to 0 leaves the button at 187. SetGap(4) then re-places it at 0 + 85 + 4 = 89.
// With AutoAlign off, a gap change no longer moves it. Freeing the edit clears the link, so a
// click asks for no lookup.
TEST_F(AttachedTest, TheButtonFollowsItsEditOnlyWhenToldAndForgetsAFreedEdit) {
  auto* button = Add<TF2Button>("btnF2");
  TEdit* edit = AddEdit("edCode", Bounds(100, 8, 85, 21));
  button->SetF2Control(edit);
  edit->SetLeft(0);
  EXPECT_EQ(button->GetLeft(), 187) << "no following of later moves";
  button->SetGap(4);
  EXPECT_EQ(button->GetLeft(), 89);
  button->SetAutoAlign(false);
  button->SetGap(10);
  EXPECT_EQ(button->GetLeft(), 89);
  edit->Free();
  EXPECT_EQ(button->GetF2Control(), nullptr);
  ClickControl(button);
  EXPECT_TRUE(FForm->Lookups.empty());
}

// The refused button stays unlinked and keeps its left of 300. Linking the first button again to
// the edit it already serves logs nothing.
TEST_F(AttachedTest, ASecondButtonForTheSameEditIsRefusedWithTheErrorBox) {
  AnswerDialogsWithOk();
  TEdit* edit = AddEdit("edCode", Bounds(100, 8, 85, 21));
  auto* first = Add<TF2Button>("btnFirst");
  auto* second = Add<TF2Button>("btnSecond");
  first->SetF2Control(edit);
  second->SetLeft(300);
  second->SetF2Control(edit);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"dialog 不能同时有两个 F2Button 指到同一个 Edit."});
  EXPECT_EQ(first->GetF2Control(), edit);
  EXPECT_EQ(second->GetF2Control(), nullptr);
  EXPECT_EQ(second->GetLeft(), 300);
  first->SetF2Control(edit);
  EXPECT_TRUE(TakeLog().empty()) << "serving the edit already is refused silently";
}

// The duplicate check also finds a button placed inside a panel rather than directly on the form.
TEST_F(AttachedTest, AButtonOnAnotherPanelOfTheSameOwnerIsRefusedToo) {
  AnswerDialogsWithOk();
  auto* panel = Add<TPanel>("pnlButtons");
  TEdit* edit = AddEdit("edCode", Bounds(100, 8, 85, 21));
  Add<TF2Button>("btnFirst")->SetF2Control(edit);
  auto* second = Add<TF2Button>("btnSecond", panel);
  second->SetF2Control(edit);
  EXPECT_EQ(TakeLog().size(), 1u);
  EXPECT_EQ(second->GetF2Control(), nullptr);
}

struct ClickCase {
  const char* Name;
  bool EditEnabled;
  bool ParentEnabled;
  bool Sent;
};

class F2ClickTest : public AttachedTest, public ::testing::WithParamInterface<ClickCase> {};

// The click handler runs whatever the state. The lookup is asked for, and the edit focused, only
// when both the edit and its parent are enabled.
TEST_P(F2ClickTest, AClickAsksTheFormForTheLookupOnlyWhenTheEditTakesTheFocus) {
  const ClickCase& c = GetParam();
  auto* panel = Add<TPanel>("pnlEdit");
  auto* edit = Add<TEdit>("edCode", panel);
  auto* button = Add<TF2Button>("btnF2");
  button->SetF2Control(edit);
  button->OnClick = Logger("click");
  edit->SetEnabled(c.EditEnabled);
  panel->SetEnabled(c.ParentEnabled);
  ClickControl(button);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"click btnF2"}) << "the click event fires first in any case";
  EXPECT_EQ(FForm->Lookups, c.Sent ? std::vector<TObject*>{edit} : std::vector<TObject*>{});
  EXPECT_EQ(edit->Focused(), c.Sent);
}

INSTANTIATE_TEST_SUITE_P(States, F2ClickTest,
                         ::testing::Values(ClickCase{"enabled", true, true, true},
                                           ClickCase{"disabled edit", false, true, false},
                                           ClickCase{"disabled parent", true, false, false}),
                         [](const auto& info) {
                           // Spaces become underscores, because test parameter names may hold only
                           // letters, digits and underscores.
                           std::string name = info.param.Name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

struct LabelCase {
  TPos Pos;
  TRect Control;
  TSize Label;
  int Gap;
  TPoint Expected;
};

class LabelPlacementTest : public AttachedTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelPlacementTest, TheLabelSitsOnItsSideOfTheControl) {
  const LabelCase& c = GetParam();
  auto* label = Add<TDBLabel>("lblCode");
  label->SetAutoSize(false);
  label->SetBounds(0, 0, c.Label.cx, c.Label.cy);
  label->SetPos(c.Pos);
  label->SetGap(c.Gap);
  label->SetFocusControl(AddEdit("edCode", c.Control));
  EXPECT_EQ((TPoint{label->GetLeft(), label->GetTop()}), c.Expected);
  EXPECT_EQ((TSize{label->GetWidth(), label->GetHeight()}), c.Label) << "the label keeps its size";
}

// Left: 100 - 40 - 4 = 56. Right: 100 + 85 + 4 = 189. Top: 30 - 13 - 4 = 13. Bottom: 30 + 21 + 4 =
// 55. The last two cases would give -12 and -34, and both are clamped to 0.
INSTANTIATE_TEST_SUITE_P(
    Sides, LabelPlacementTest,
    ::testing::Values(LabelCase{psLeft, Bounds(100, 8, 85, 21), {40, 13}, 4, {56, 12}},  // 8 + 10 - 6
                      LabelCase{psLeft, Bounds(100, 8, 85, 13), {40, 13}, 4, {56, 8}},   // same height
                      LabelCase{psRight, Bounds(100, 8, 85, 21), {40, 13}, 4, {189, 12}},
                      LabelCase{psTop, Bounds(100, 30, 85, 21), {40, 13}, 4, {100, 13}},
                      LabelCase{psBottom, Bounds(100, 30, 85, 21), {40, 13}, 4, {100, 55}},
                      LabelCase{psTop, Bounds(100, 5, 85, 21), {40, 13}, 4, {100, 0}},   // never above 0
                      LabelCase{psLeft, Bounds(10, 8, 85, 21), {40, 13}, 4, {0, 12}}));  // nor left of it

// The refused label stays unlinked and shows the caption expected below, not one from the control.
TEST_F(AttachedTest, ASecondLabelForTheSameControlIsRefusedWithTheErrorBox) {
  AnswerDialogsWithOk();
  TEdit* edit = AddEdit("edCode", Bounds(100, 8, 85, 21));
  auto* first = Add<TDBLabel>("lblFirst");
  auto* second = Add<TDBLabel>("lblSecond");
  first->SetFocusControl(edit);
  second->SetFocusControl(edit);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"dialog 不能同时有两个 DBLabel 指到同一个 Control."});
  EXPECT_EQ(first->GetFocusControl(), edit);
  EXPECT_EQ(second->GetFocusControl(), nullptr);
  EXPECT_EQ(second->GetCaption(), "挂靠标签");
}

// The label's caption comes from the field's display label. Its left is computed from that
// caption's width of 4 × 11. A missing field leaves a set caption alone. With AutoCaption off,
// neither a field change nor a gap change touches the caption.
TEST_F(AttachedTest, TheLabelTakesTheDisplayLabelOfTheDataField) {
  auto* dataSet = new TDataSet(FForm);
  auto* field = new TStringField(FForm);
  field->SetFieldName("NBOMNO");
  field->SetDisplayLabel("组合单号");
  field->SetDataSet(dataSet);
  auto* source = new TDataSource(FForm);
  source->SetDataSet(dataSet);
  auto* edit = Add<TKwDBEdit>("edOrder");
  edit->SetDataSource(source);
  edit->SetDataField("NBOMNO");
  edit->SetBounds(100, 8, 85, 21);

  auto* label = Add<TDBLabel>("lblOrder");
  label->SetFocusControl(edit);
  EXPECT_EQ(label->GetCaption(), "组合单号");
  EXPECT_EQ(label->GetLeft(), 100 - 4 * 11 - 4) << "aligned with the new caption's width";

  edit->SetDataField("NOSUCHFIELD");
  label->SetCaption("kept");
  label->SetAutoCaption(true);
  EXPECT_EQ(label->GetCaption(), "kept") << "a missing field leaves the caption";
  label->SetAutoCaption(false);
  edit->SetDataField("NBOMNO");
  label->SetGap(5);
  EXPECT_EQ(label->GetCaption(), "kept");
}

// The "&" marks C as the accelerator, so Alt+C moves the focus to the linked edit.
TEST_F(AttachedTest, TheLabelsAcceleratorFocusesItsControl) {
  TEdit* edit = AddEdit("edCode", Bounds(100, 8, 85, 21));
  auto* label = Add<TDBLabel>("lblCode");
  label->SetCaption("&Code");
  label->SetFocusControl(edit);
  FUi.PressKey('C', SetOf(ssAlt));
  EXPECT_TRUE(edit->Focused());
}

}  // namespace
