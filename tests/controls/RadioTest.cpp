// Radio buttons with repainted captions and the radio group made of them.

#include "ControlsFixture.h"
#include "TKwRadioGroup.h"
#include "TPanel.h"
#include "TRadioButton.h"

namespace {

// Base fixture for the radio tests; CaptionOffsetTest and ArrangeTest derive from it.
class RadioTest : public ControlsTest {};

// Two TKwRadioButton and one platform TRadioButton share pnlMode, and a fourth TKwRadioButton sits
// on the form. Checking one TKwRadioButton unchecks only the other TKwRadioButton on the same
// parent, and the tab stop moves to the checked one.
TEST_F(RadioTest, CheckingOneUnchecksOnlyItsOwnKindOnTheSameParent) {
  auto* panel = Add<TPanel>("pnlMode");
  auto* queue = Add<TKwRadioButton>("rbQueue", panel);
  auto* atOnce = Add<TKwRadioButton>("rbAtOnce", panel);
  auto* platform = Add<TRadioButton>("rbPlain", panel);
  auto* elsewhere = Add<TKwRadioButton>("rbElsewhere");
  platform->SetChecked(true);
  elsewhere->SetChecked(true);
  queue->SetChecked(true);
  // The handler is set after the setup checks, so only the click below is logged.
  atOnce->OnClick = Logger("click");
  ClickControl(atOnce);
  EXPECT_TRUE(atOnce->GetChecked());
  EXPECT_TRUE(atOnce->GetTabStop());
  EXPECT_FALSE(queue->GetChecked());
  EXPECT_FALSE(queue->GetTabStop());
  EXPECT_TRUE(platform->GetChecked()) << "another class beside them is left alone";
  EXPECT_TRUE(elsewhere->GetChecked()) << "another parent is left alone";
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"click rbAtOnce"});
  // Unchecking in code, and checking while clicks are disabled, both leave the log empty; only a
  // check with clicks enabled fires OnClick.
  atOnce->SetChecked(false);
  EXPECT_TRUE(TakeLog().empty()) << "unchecking fires nothing";
  atOnce->SetClicksDisabled(true);
  atOnce->SetChecked(true);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(RadioTest, ADoubleClickFiresOnDblClickAndTheAcceleratorFocuses) {
  auto* button = Add<TKwRadioButton>("rbDaily");
  button->SetCaption("&Daily");
  button->OnDblClick = Logger("double");
  // The default size is 113 x 17, and the caption test below centres its text in the same 17
  // pixels.
  EXPECT_EQ(button->BoundsRect(), Bounds(0, 0, 113, 17));
  FUi.DoubleClick("frmHost.rbDaily");
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"double rbDaily"});
  // Clearing the active control leaves Alt+D, the letter marked by & in the caption, as the only
  // way the button can get focus.
  FForm->SetActiveControl(nullptr);
  FUi.PressKey('D', SetOf(ssAlt));
  EXPECT_TRUE(button->Focused());
}

// The font size in points, and the x where the caption text starts.
struct OffsetCase {
  int Points;
  int Offset;
};

class CaptionOffsetTest : public RadioTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(CaptionOffsetTest, TheCaptionStartsWhereTheFontSizeLeavesRoom) {
  auto* button = Add<TKwRadioButton>("rbCaption");
  button->SetCaption("&Run");
  button->GetFont()->SetSize(GetParam().Points);
  button->SetColor(clYellow);
  // The button is redrawn after the size and colour change, so the canvas log holds just this
  // paint.
  button->Redraw();
  const auto& texts = button->GetCanvas()->TextDraws();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].X, GetParam().Offset);
  // The & is removed from the drawn text.
  EXPECT_EQ(texts[0].Text, "Run");
  EXPECT_EQ(texts[0].Y, (17 - button->GetFont()->PixelHeight()) / 2);
  TCanvas* canvas = button->GetCanvas();
  // The background is filled from four pixels left of the text to the bottom-right pixel (112,
  // 16). For size 8 the offset is 17, so x 13 is yellow and x 12 is not; x 12 is checked only when
  // it is not negative.
  EXPECT_EQ(canvas->GetPixel(GetParam().Offset - 4, 0), clYellow);
  EXPECT_EQ(canvas->GetPixel(112, 16), clYellow);
  if (GetParam().Offset - 5 >= 0) {
    EXPECT_NE(canvas->GetPixel(GetParam().Offset - 5, 0), clYellow);
  }
}

// Rows come in pairs across each step of the table: 15 gives 19 and 16 gives 20, and 60 gives 31
// and 61 gives 39. Moving any band edge therefore breaks one row of a pair.
INSTANTIATE_TEST_SUITE_P(Sizes, CaptionOffsetTest,
                         ::testing::Values(OffsetCase{8, 17}, OffsetCase{9, 19}, OffsetCase{15, 19},
                                           OffsetCase{16, 20}, OffsetCase{18, 21}, OffsetCase{29, 23},
                                           OffsetCase{30, 25}, OffsetCase{41, 27}, OffsetCase{42, 29},
                                           OffsetCase{44, 31}, OffsetCase{60, 31}, OffsetCase{61, 39},
                                           OffsetCase{80, 39}, OffsetCase{81, 44}));

// Sizes of zero or less take 44, the offset of the largest sizes, while size 1 already takes 17,
// like size 8.
TEST(CaptionOffset, SizesOutsideTheTableTakeTheLargestOffset) {
  EXPECT_EQ(TKwRadioButton::CaptionOffset(0), 44);
  EXPECT_EQ(TKwRadioButton::CaptionOffset(-8), 44);
  EXPECT_EQ(TKwRadioButton::CaptionOffset(1), 17);
}

// The column count, the number of items, the group size, and the bounds expected for each button
// in item order.
struct ArrangeCase {
  int Columns;
  int Items;
  TSize Group;
  std::vector<TRect> Buttons;
};

class ArrangeTest : public RadioTest, public ::testing::WithParamInterface<ArrangeCase> {};

// Font cell 11: width (W - 10) / c, usable height H - 16 shared by r = ceil(n / c) rows, the
// remainder halved above them below the caption.
TEST_P(ArrangeTest, ButtonsFillColumnsTopDown) {
  const ArrangeCase& c = GetParam();
  auto* group = Add<TKwRadioGroup>("rgSort");
  group->SetBounds(8, 8, c.Group.cx, c.Group.cy);
  group->SetColumns(c.Columns);
  for (int i = 0; i < c.Items; ++i) group->GetItems()->Add("Item" + std::to_string(i));
  ASSERT_EQ(group->ButtonCount(), c.Items);
  for (int i = 0; i < c.Items; ++i) {
    EXPECT_EQ(group->Buttons(i)->BoundsRect(), c.Buttons[static_cast<size_t>(i)]) << i;
    EXPECT_TRUE(group->Buttons(i)->GetVisible());
    EXPECT_EQ(group->Buttons(i)->GetCaption(), "Item" + std::to_string(i));
  }
}

// For the second row: width (100 - 10) / 1 = 90, and usable height 80 - 16 = 64 over 3 rows gives
// 21 each with 1 left over, which halves to 0, so the rows start at 12, 33 and 54. In the third
// row, (130 - 10) / 2 = 60, and item 2 starts the second column at 8 + 60 = 68.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ArrangeTest,
    ::testing::Values(ArrangeCase{2, 2, {169, 39}, {Bounds(8, 12, 79, 23), Bounds(87, 12, 79, 23)}},
                      ArrangeCase{1, 3, {100, 80}, {Bounds(8, 12, 90, 21), Bounds(8, 33, 90, 21), Bounds(8, 54, 90, 21)}},
                      ArrangeCase{2, 3, {130, 60}, {Bounds(8, 12, 60, 22), Bounds(8, 34, 60, 22), Bounds(68, 12, 60, 22)}}));

// Right-to-left reading keeps the widths and mirrors each left edge within the group width: 169 -
// 8 - 79 = 82 for the first button and 169 - 87 - 79 = 3 for the second.
TEST_F(RadioTest, RightToLeftReadingMirrorsTheColumns) {
  auto* group = Add<TKwRadioGroup>("rgSort");
  group->SetBounds(0, 0, 169, 39);
  group->SetColumns(2);
  group->GetItems()->SetCommaText("A,B");
  group->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(group->Buttons(0)->GetLeft(), 169 - 8 - 79);
  EXPECT_EQ(group->Buttons(1)->GetLeft(), 169 - 87 - 79);
}

TEST_F(RadioTest, TheIndexFollowsTheItemsAndAClickSetsItAndFiresTheGroupsClick) {
  auto* group = Add<TKwRadioGroup>("rgSort");
  group->GetItems()->SetCommaText("组合日期,单据日期,其它");
  group->OnClick = Logger("group");
  group->SetItemIndex(2);
  // Setting the index in code fires the group's OnClick, just as a click does.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"group rgSort"}) << "checking in code clicks the group too";
  group->GetItems()->Delete(2);
  // Deleting the checked last of three lines leaves the index on the new last line, which is 1.
  EXPECT_EQ(group->GetItemIndex(), 1) << "the removed last line's place goes to the new last line";
  EXPECT_TRUE(group->Buttons(1)->GetChecked());
  EXPECT_TRUE(TakeLog().empty()) << "re-checking after a change of the lines fires nothing";
  // An index past the last line is ignored, while any negative index clears the selection to -1
  // and unchecks the button.
  group->SetItemIndex(9);
  EXPECT_EQ(group->GetItemIndex(), 1);
  group->SetItemIndex(-5);
  EXPECT_EQ(group->GetItemIndex(), -1);
  EXPECT_FALSE(group->Buttons(1)->GetChecked());
  ClickControl(group->Buttons(0));
  EXPECT_EQ(group->GetItemIndex(), 0);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"group rgSort"});
  // Enabling and disabling the group are both passed on to its buttons.
  group->SetEnabled(false);
  EXPECT_FALSE(group->Buttons(0)->GetEnabled());
  group->SetEnabled(true);
  EXPECT_TRUE(group->Buttons(1)->GetEnabled());
  // The column count is clamped to 16.
  group->SetColumns(40);
  EXPECT_EQ(group->GetColumns(), 16);
}

// Keys pressed on a focused inner button reach the group's handlers with the group, not the
// button, as sender. 'X' arrives as key code 88 on key down and as lower-case x on key press,
// since no shift is held.
TEST_F(RadioTest, KeysOfAButtonReachTheGroup) {
  auto* group = Add<TKwRadioGroup>("rgSort");
  group->GetItems()->SetCommaText("A,B");
  group->OnKeyDown = TKeyEvent([this](TObject* sender, uint16_t& key, TShiftState) {
    FLog.push_back("down " + dynamic_cast<TComponent*>(sender)->GetName() + " " + std::to_string(key));
  });
  group->OnKeyPress = TKeyPressEvent([this](TObject* sender, char32_t& key) {
    FLog.push_back("press " + dynamic_cast<TComponent*>(sender)->GetName() + " " + std::string(1, static_cast<char>(key)));
  });
  group->Buttons(1)->SetFocus();
  FUi.PressKey('X');
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down rgSort 88", "press rgSort x"}));
}

}  // namespace
