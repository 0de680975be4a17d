/*
 * Tests tool bar layout and drop-down buttons, grouped check buttons, how a glyph strip sets the
 * glyph count of bit and speed buttons, and bit button kinds. Popup menus go through a driver
 * swapped in with TPopupMenu::SetDriver, which records the popped menu, and each test restores the
 * previous driver. Button clicks reach the fixture's log through Logger.
 */
#include "ControlFixture.h"
#include "TBitBtn.h"
#include "TPopupMenu.h"
#include "TSpeedButton.h"
#include "TToolBar.h"
#include "TToolButton.h"

namespace {

// No setup of its own; each test adds its own bar and buttons.
class ToolBarTest : public ControlTest {};

TEST_F(ToolBarTest, ButtonsLineUpAndADropDownArrowPopsUpItsMenuBelowTheButton) {
  auto* bar = Add<TToolBar>("ToolBar1");
  bar->SetButtonWidth(30);
  auto* open = Add<TToolButton>("btnOpen", bar);
  auto* gap = Add<TToolButton>("sep", bar);
  gap->SetStyle(tbsSeparator);
  auto* view = Add<TToolButton>("ToolButton1", bar);
  view->SetStyle(tbsDropDown);
  // With button width 30, btnOpen sits at 0 and the separator at 30; ToolButton1 at 38 shows the
  // separator is 8 wide.
  EXPECT_EQ(open->GetLeft(), 0);
  EXPECT_EQ(gap->GetLeft(), 30);
  EXPECT_EQ(view->GetLeft(), 38);

  auto* menu = new TPopupMenu(FForm);
  view->SetDropdownMenu(menu);
  view->OnClick = Logger("Click");
  TComponent* shownFor = nullptr;
  // The swapped driver records which component the menu popped for; the old one is put back right
  // after.
  auto previous = TPopupMenu::SetDriver([&](TPopupMenu& popped) { shownFor = popped.GetPopupComponent(); });
  view->ArrowClick();
  TPopupMenu::SetDriver(previous);
  EXPECT_EQ(shownFor, view);
  // The menu pops at the button's bottom-left corner, in screen coordinates.
  EXPECT_EQ(menu->PopupPoint(), view->ClientToScreen({0, view->GetHeight()}));
  EXPECT_TRUE(TakeLog().empty()) << "the arrow is not a click of the button";
  // Freeing the menu clears the button's reference to it.
  menu->Free();
  EXPECT_EQ(view->GetDropdownMenu(), nullptr);
}

// A press on a drop-down button's arrow pops up its menu and clicks nothing; elsewhere on the
// button, or on a plain button, it is a click.
TEST_F(ToolBarTest, APressOnTheArrowOfADropDownButtonPopsUpItsMenu) {
  auto* bar = Add<TToolBar>("ToolBar1");
  bar->SetButtonWidth(40);
  auto* view = Add<TToolButton>("ToolButton1", bar);
  view->SetStyle(tbsDropDown);
  auto* open = Add<TToolButton>("btnOpen", bar);
  auto* menu = new TPopupMenu(FForm);
  view->SetDropdownMenu(menu);
  for (TToolButton* button : {view, open}) button->OnClick = Logger("Click");
  auto previous = TPopupMenu::SetDriver([&](TPopupMenu& popped) { FLog.push_back("Popup " + popped.GetPopupComponent()->GetName()); });
  FForm->Show();
  struct Case {
    TToolButton* Button;
    int X;
    Log Events;
  };
  // With width 40 the arrow covers x from 40 - ArrowWidth to 39; one pixel left of it is the
  // button body, and the same x on a plain button is a click.
  const std::vector<Case> cases = {
      {view, 40 - TToolButton::ArrowWidth, {"Popup ToolButton1"}},
      {view, 39, {"Popup ToolButton1"}},
      {view, 40 - TToolButton::ArrowWidth - 1, {"Click ToolButton1"}},
      {open, 39, {"Click btnOpen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.X);
    ::ClickControl(c.Button, {c.X, 5});
    EXPECT_EQ(TakeLog(), c.Events);
  }
  TPopupMenu::SetDriver(previous);
}

TEST_F(ToolBarTest, GroupedCheckButtonsReleaseTheirNeighbours) {
  auto* bar = Add<TToolBar>("ToolBar1");
  std::vector<TToolButton*> buttons;
  for (const char* name : {"tbLarge", "tbSmall", "tbList"}) {
    auto* button = Add<TToolButton>(name, bar);
    button->SetStyle(tbsCheck);
    button->SetGrouped(true);
    buttons.push_back(button);
  }
  // Clicking tbList releases tbLarge; clicking the down tbList again leaves it down.
  buttons[0]->Click();
  buttons[2]->Click();
  EXPECT_FALSE(buttons[0]->GetDown());
  EXPECT_TRUE(buttons[2]->GetDown());
  buttons[2]->Click();
  EXPECT_TRUE(buttons[2]->GetDown()) << "a grouped button stays down unless all may be up";
}

TEST_F(ToolBarTest, AGlyphStripSetsTheNumberOfImages) {
  struct Case {
    int Width, Height, Before, After;
  };
  // 38x19 sets 2 glyphs and 64x16 sets 4; 19x14 keeps the 2 it had, and 80x16, five squares wide,
  // ends at 1.
  const Case cases[] = {{38, 19, 1, 2}, {19, 14, 2, 2}, {64, 16, 1, 4}, {80, 16, 1, 1}};
  for (const Case& c : cases) {
    TBitmap strip(c.Width, c.Height);
    auto* bit = Add<TBitBtn>("btnOk");
    auto* speed = Add<TSpeedButton>("btnDate");
    bit->SetNumGlyphs(c.Before);
    speed->SetNumGlyphs(c.Before);
    bit->SetGlyph(&strip);
    // The speed button gets its glyph through SetObjectProp by the property name, not by a direct
    // call.
    SetObjectProp(*speed, "Glyph", &strip);
    EXPECT_EQ(bit->GetNumGlyphs(), c.After) << c.Width << "x" << c.Height;
    EXPECT_EQ(speed->GetNumGlyphs(), c.After) << c.Width << "x" << c.Height;
    // The glyph keeps the strip's full width whatever the count.
    EXPECT_EQ(speed->GetGlyph()->GetWidth(), c.Width);
    // Freed each round so the next case adds fresh buttons under the same names.
    bit->Free();
    speed->Free();
  }
}

TEST_F(ToolBarTest, BitButtonKindsBringTheirModalResults) {
  auto* button = Add<TBitBtn>("btnCancel");
  // Setting Kind by its text brings mrCancel and makes it the cancel button; clicking it hands
  // mrCancel to the form.
  SetPropText(*button, "Kind", "bkCancel");
  EXPECT_EQ(button->GetModalResult(), mrCancel);
  EXPECT_TRUE(button->GetCancel());
  FForm->Show();
  ClickControl(button);
  EXPECT_EQ(FForm->GetModalResult(), mrCancel);
}

}  // namespace
