// The selection panel: styles and the size exchange, layouts measured with the headless metrics
// (a character 11 high; a Chinese character 11 wide, others 6), putting a range in order, the
// list, its buttons and the events passed on.

#include "ControlsFixture.h"
#include "TEdit.h"
#include "TF2Button.h"
#include "TKirCheckBox.h"
#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TSelectPanel.h"

namespace {

// Every test starts with panel sp01 at (10, 10) and an edit at top 300 outside it, which is where
// focus goes when a test leaves the panel.
class SelectPanelTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    FPanel = Add<TSelectPanel>("sp01");
    FPanel->SetLeft(10);
    FPanel->SetTop(10);
    FOutside = Add<TEdit>("edOutside");
    FOutside->SetTop(300);
  }
  // Returns the list row captions in the order shown, which is the order the sort and duplicate
  // tests compare.
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    TListItems* items = FPanel->GetItems();
    for (int i = 0; i < items->Count(); ++i) captions.push_back(items->Item(i)->GetCaption());
    return captions;
  }
  // An ASSERT inside this void helper ends only the helper: the remaining rows are skipped, and
  // the failure is still recorded on the test.
  void AddRows(const std::vector<std::vector<std::string>>& rows) {
    for (const auto& row : rows) ASSERT_TRUE(FPanel->ListView()->AddRow(row));
  }
  static TSize SizeOf(const TControl* control) { return {control->GetWidth(), control->GetHeight()}; }

  TSelectPanel* FPanel = nullptr;
  TEdit* FOutside = nullptr;
};

TEST_F(SelectPanelTest, ANewPanelIsAOneLineRangeWithItsPartsSetUp) {
  // 353 x 45 is the one-line range; the other size, 200 x 105, is what the style exchange swaps
  // in.
  EXPECT_EQ(SizeOf(FPanel), (TSize{353, 45}));
  EXPECT_EQ(FPanel->GetStyle(), sp_Range);
  EXPECT_TRUE(FPanel->IsRange());
  EXPECT_TRUE(FPanel->GetUserChoice());
  EXPECT_EQ(FPanel->GetHintWord(), "区间选择");
  EXPECT_EQ(FPanel->GetBeginWords()->GetCommaText(), "起,起");
  EXPECT_EQ(FPanel->GetFinalWords()->GetCommaText(), "止,止");
  EXPECT_EQ(FPanel->GetGlyphIndex(), 8);
  EXPECT_EQ(FPanel->GetOtherWidth(), 200);
  EXPECT_EQ(FPanel->GetOtherHeight(), 105);
  EXPECT_EQ(FPanel->GetDateSign(), "/");
  EXPECT_TRUE(FPanel->GetAutoChangeDateSite());
  EXPECT_TRUE(FPanel->GetColumnsAutoSize());
  EXPECT_EQ(FPanel->BlankText(), "");
  EXPECT_EQ(FPanel->GetSortColumn(), 0);
  EXPECT_TRUE(FPanel->GetSortAscending());

  TKirCheckBox* box = FPanel->TypeCheckBox();
  EXPECT_FALSE(box->GetVisible());
  // The box is four 11-pixel characters plus 24 wide and one character plus 2 high, placed at (16,
  // 17).
  EXPECT_EQ(box->BoundsRect(), Bounds(16, 17, 4 * 11 + 24, 11 + 2));
  EXPECT_TRUE(FPanel->RangePanel()->GetVisible());
  EXPECT_FALSE(FPanel->ListPanel()->GetVisible());
  EXPECT_EQ(FPanel->RangePanel()->GetBevelOuter(), bvNone);

  TKirListView* list = FPanel->ListView();
  EXPECT_EQ(list->GetViewStyle(), vsReport);
  EXPECT_TRUE(list->GetMultiSelect());
  EXPECT_TRUE(list->GetRowSelect());
  EXPECT_TRUE(list->GetReadOnly());
  EXPECT_FALSE(list->GetShowColumnHeaders());
  EXPECT_FALSE(list->GetHideSelection());
  EXPECT_EQ(list->GetCursor(), crHandPoint);
  EXPECT_EQ(list->GetColumns()->Count(), 0);

  EXPECT_EQ(FPanel->DeleteButton()->GetGlyphIndex(), 47);
  EXPECT_EQ(FPanel->ClearButton()->GetGlyphIndex(), 4);
  EXPECT_EQ(FPanel->ClearButton()->GetNumGlyphs(), 2);
  EXPECT_EQ(FPanel->BeginF2Button()->GetF2Control(), nullptr);
  EXPECT_EQ(SizeOf(FPanel->ListF2Button()), (TSize{23, 23}));
  EXPECT_EQ(FPanel->BeginEdit()->GetHeight(), 24);
  // FUi finds the parts by a dotted path of form, panel and part name, so the tests depend on
  // these part names.
  EXPECT_EQ(&FUi.Get("frmHost.sp01.BeginEdit"), FPanel->BeginEdit()) << "the parts are found by name";
}

// The hint list is applied in order to the inner controls, first the check box and then BeginEdit.
TEST_F(SelectPanelTest, TheChildHintsGoToTheNineInnerControls) {
  EXPECT_EQ(FPanel->TypeCheckBox()->GetHint(), "用户自定输入方式");
  EXPECT_EQ(FPanel->EndF2Button()->GetHint(), "区间选择-截止信息开窗");
  EXPECT_EQ(FPanel->ClearButton()->GetHint(), "多选-删除己选信息");
  TStringList hints;
  hints.SetCommaText("a,[F2]日期快手");
  FPanel->SetChildHints(&hints);
  EXPECT_EQ(FPanel->TypeCheckBox()->GetHint(), "a");
  EXPECT_EQ(FPanel->BeginEdit()->GetHint(), "[F2]日期快手");
  // Controls beyond the end of a shorter list keep their default hints.
  EXPECT_EQ(FPanel->BeginF2Button()->GetHint(), "区间选择-起始信息开窗") << "a shorter list leaves the rest";
  FPanel->GetChildHints()->Add("c");
  EXPECT_EQ(FPanel->BeginF2Button()->GetHint(), "c") << "a change of the list applies it";
  // Nine more entries make 12, enough for ClearButton to take one of them.
  for (int i = 0; i < 9; ++i) FPanel->GetChildHints()->Add("extra");
  EXPECT_EQ(FPanel->ClearButton()->GetHint(), "extra");
  // nullptr leaves the current list as it is: 3 entries plus 9 extras makes 12.
  FPanel->SetChildHints(nullptr);
  EXPECT_EQ(FPanel->GetChildHints()->Count(), 12);
}

TEST_F(SelectPanelTest, TheOneLineRangeSharesTheWidthBetweenTheEdits) {
  // Frame: 2 from the left, 11 + 3 from the top, 353 - 5 wide, 45 - 14 - 3 high.
  EXPECT_EQ(FPanel->RangePanel()->BoundsRect(), Bounds(2, 14, 348, 28));
  // ListPanel shares the RangePanel frame, so a style switch needs no new bounds.
  EXPECT_EQ(FPanel->ListPanel()->BoundsRect(), Bounds(2, 14, 348, 28));
  // Edit width ((348 - 2 - 11 - 2 - 23 - 2 - 11 - 2 - 23 - 2) / 2) - 1 = 134, all at top (28 - 24) / 2.
  EXPECT_EQ(FPanel->BeginLabel()->BoundsRect(), Bounds(2, 2, 11, 11));
  EXPECT_EQ(FPanel->BeginLabel()->GetCaption(), "起");
  // BeginF2Button sits at 14 + 134 + 2 = 150, EndLabel at 150 + 23 + 2 = 175, EndEdit at 175 + 11
  // + 2 = 188 and EndF2Button at 188 + 134 + 2 = 324.
  EXPECT_EQ(FPanel->BeginEdit()->BoundsRect(), Bounds(14, 2, 134, 24));
  EXPECT_EQ(FPanel->BeginF2Button()->BoundsRect(), Bounds(150, 2, 23, 23));
  EXPECT_EQ(FPanel->EndLabel()->BoundsRect(), Bounds(175, 2, 11, 11));
  EXPECT_EQ(FPanel->EndEdit()->BoundsRect(), Bounds(188, 2, 134, 24));
  EXPECT_EQ(FPanel->EndF2Button()->BoundsRect(), Bounds(324, 2, 23, 23));

  // Turning the lookup off hides the F2 buttons of both the range and the list, and the edits take
  // over their room.
  FPanel->SetCanOpenWin(false);
  EXPECT_FALSE(FPanel->BeginF2Button()->GetVisible());
  EXPECT_FALSE(FPanel->ListF2Button()->GetVisible());
  // ((348 - 2 - 11 - 2 - 11 - 2) / 2) - 1 = 159; the end label 4 right of the begin edit.
  EXPECT_EQ(FPanel->BeginEdit()->BoundsRect(), Bounds(14, 2, 159, 24));
  EXPECT_EQ(FPanel->EndLabel()->GetLeft(), 177);
  // EndEdit starts at 177 + 11 + 2 = 190.
  EXPECT_EQ(FPanel->EndEdit()->BoundsRect(), Bounds(190, 2, 159, 24));
}

TEST_F(SelectPanelTest, TheTwoRowRangePutsBeginAboveEnd) {
  FPanel->SetUseVertical(true);
  // The two-row range takes the other size and gives up its own, so both sizes survive the swap.
  EXPECT_EQ(SizeOf(FPanel), (TSize{200, 105}));
  EXPECT_EQ(FPanel->GetOtherWidth(), 353);
  EXPECT_EQ(FPanel->GetOtherHeight(), 45);
  // The frame follows the same rule as the one-line range: 200 - 5 = 195 wide and 105 - 14 - 3 =
  // 88 high.
  EXPECT_EQ(FPanel->RangePanel()->BoundsRect(), Bounds(2, 14, 195, 88));
  // Gap (88 - 24 - 24) / 3 = 13; edit width 195 - 2 - 11 - 23 - 4 = 155.
  EXPECT_EQ(FPanel->BeginLabel()->BoundsRect(), Bounds(2, 13, 11, 11));
  // The edits start at 2 + 11 + 2 = 15, the F2 buttons at 15 + 155 + 1 = 171, and the end row at
  // 13 + 24 + 13 = 50.
  EXPECT_EQ(FPanel->BeginEdit()->BoundsRect(), Bounds(15, 13, 155, 24));
  EXPECT_EQ(FPanel->BeginF2Button()->BoundsRect(), Bounds(171, 13, 23, 23));
  EXPECT_EQ(FPanel->EndLabel()->BoundsRect(), Bounds(2, 50, 11, 11));
  EXPECT_EQ(FPanel->EndEdit()->BoundsRect(), Bounds(15, 50, 155, 24));
  EXPECT_EQ(FPanel->EndF2Button()->BoundsRect(), Bounds(171, 50, 23, 23));

  TStringList words;
  words.SetCommaText("From,To,ignored");
  FPanel->SetBeginWords(&words);
  // Entry 0 serves the one-line range and entry 1 the two-row range.
  EXPECT_EQ(FPanel->GetBeginWords()->GetCommaText(), "From,To") << "the first two are kept";
  EXPECT_EQ(FPanel->BeginLabel()->GetCaption(), "To") << "the two-row range shows entry 1";
  // "To" is two 6-pixel characters, so the label is 12 wide and the edit moves to 16.
  EXPECT_EQ(FPanel->BeginEdit()->GetLeft(), 2 + 12 + 2);
  words.SetCommaText("Only");
  FPanel->SetFinalWords(&words);
  EXPECT_EQ(FPanel->EndLabel()->GetCaption(), "Only") << "a single word serves both layouts";

  FPanel->SetUseVertical(false);
  // Going back restores 353 x 45 and the one-line caption, entry 0.
  EXPECT_EQ(SizeOf(FPanel), (TSize{353, 45}));
  EXPECT_EQ(FPanel->BeginLabel()->GetCaption(), "From");
}

TEST_F(SelectPanelTest, TheUserChoiceFrameHasTheCheckBoxAboveATwoRowRange) {
  FPanel->SetStyle(sp_UserChoice);
  EXPECT_EQ(SizeOf(FPanel), (TSize{200, 105}));
  EXPECT_TRUE(FPanel->TypeCheckBox()->GetVisible());
  EXPECT_TRUE(FPanel->TypeCheckBox()->GetChecked()) << "the check box shows UserChoice";
  EXPECT_TRUE(FPanel->IsRange());
  // The box is the same 68 x 13 as the default box, but 5 pixels higher.
  EXPECT_EQ(FPanel->TypeCheckBox()->BoundsRect(), Bounds(16, 12, 68, 13));
  // Inner panels from 12 + 11 + 2 = 25, 200 - 4 wide, 105 - 25 - 2 high; gap (78 - 48) / 3 = 10.
  EXPECT_EQ(FPanel->RangePanel()->BoundsRect(), Bounds(2, 25, 196, 78));
  // The edit width is 196 - 2 - 11 - 23 - 4 = 156, the end row sits at 10 + 24 + 10 = 44, and
  // EndF2Button at 15 + 156 + 1 = 172.
  EXPECT_EQ(FPanel->BeginEdit()->BoundsRect(), Bounds(15, 10, 156, 24));
  EXPECT_EQ(FPanel->EndEdit()->BoundsRect(), Bounds(15, 44, 156, 24));
  EXPECT_EQ(FPanel->EndF2Button()->BoundsRect(), Bounds(172, 44, 23, 23));
  EXPECT_EQ(FPanel->BeginLabel()->GetCaption(), "起");
}

TEST_F(SelectPanelTest, TheListHasItsButtonsStackedAtItsRight) {
  FPanel->SetStyle(sp_Discrete);
  EXPECT_EQ(FPanel->ListPanel()->BoundsRect(), Bounds(2, 14, 195, 88));
  EXPECT_TRUE(FPanel->ListPanel()->GetVisible());
  EXPECT_FALSE(FPanel->RangePanel()->GetVisible());
  EXPECT_FALSE(FPanel->IsRange());
  // The list view takes the width minus a button and a gap of 3: 195 - 23 - 3 = 169. The buttons
  // stack at x 171, 23 apart.
  EXPECT_EQ(FPanel->ListView()->BoundsRect(), Bounds(0, 0, 195 - 23 - 3, 88));
  EXPECT_EQ(FPanel->ListF2Button()->BoundsRect(), Bounds(171, 0, 23, 23));
  EXPECT_EQ(FPanel->DeleteButton()->BoundsRect(), Bounds(171, 23, 23, 23));
  EXPECT_EQ(FPanel->ClearButton()->BoundsRect(), Bounds(171, 46, 23, 23));
  FPanel->SetBounds(10, 10, 300, 150);
  // A panel 300 wide gives an inner width of 300 - 5 = 295 and a list 26 narrower, which is 269.
  EXPECT_EQ(FPanel->ListView()->GetWidth(), 295 - 26) << "laid out again on resize";
}

// The starting style and orientation, the target style, and the size and other size expected
// afterwards.
struct StyleCase {
  const char* Name;
  TSelectStyle From;
  bool Vertical;
  TSelectStyle To;
  TSize Size;
  TSize Other;
};

class StyleChangeTest : public SelectPanelTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleChangeTest, ThePanelExchangesItsSizeBetweenTheOneLineRangeAndATallerShape) {
  const StyleCase& c = GetParam();
  FPanel->SetStyle(c.From);
  FPanel->SetUseVertical(c.Vertical);
  // The size and other size are forced before the change, so each row can read off whether they
  // were swapped.
  FPanel->SetBounds(10, 10, 353, 45);
  FPanel->SetOtherWidth(200);
  FPanel->SetOtherHeight(105);
  FPanel->SetStyle(c.To);
  EXPECT_EQ(FPanel->GetStyle(), c.To);
  EXPECT_EQ(SizeOf(FPanel), c.Size);
  EXPECT_EQ((TSize{FPanel->GetOtherWidth(), FPanel->GetOtherHeight()}), c.Other);
}

// Sizes swap only between the one-line range and the taller shapes. Range to list, range to
// choice, and list to range all swap; list to range swaps even though the list was set to 353 x
// 45. List to choice, a two-row range to the list, and range to range keep the sizes.
INSTANTIATE_TEST_SUITE_P(
    Styles, StyleChangeTest,
    ::testing::Values(StyleCase{"range_to_list", sp_Range, false, sp_Discrete, {200, 105}, {353, 45}},
                      StyleCase{"range_to_choice", sp_Range, false, sp_UserChoice, {200, 105}, {353, 45}},
                      StyleCase{"list_to_range", sp_Discrete, false, sp_Range, {200, 105}, {353, 45}},
                      StyleCase{"list_to_choice", sp_Discrete, false, sp_UserChoice, {353, 45}, {200, 105}},
                      StyleCase{"two_rows_to_list", sp_Range, true, sp_Discrete, {353, 45}, {200, 105}},
                      StyleCase{"range_to_range", sp_Range, false, sp_Range, {353, 45}, {200, 105}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SelectPanelTest, StyleEventsMayRefuseOrRedirectTheChange) {
  std::vector<std::string> events;
  // The refusal is tested before the redirect, so the redirect from sp_UserChoice to sp_Discrete
  // still has accept true.
  FPanel->OnStyleChanging = TStyleChangingEvent([&](TObject*, TSelectStyle now, TSelectStyle& next, bool& accept) {
    events.push_back("changing " + std::to_string(now) + "->" + std::to_string(next));
    if (next == sp_Discrete) accept = false;
    if (next == sp_UserChoice) next = sp_Discrete;
  });
  FPanel->OnStyleChange = TStyleChangeEvent([&](TObject*, TSelectStyle old, TSelectStyle next) {
    events.push_back("change " + std::to_string(old) + "->" + std::to_string(next) + " reads " +
                     std::to_string(FPanel->GetStyle()));
  });
  // The change is refused: OnStyleChange does not fire, and the layout and size stay those of the
  // one-line range.
  FPanel->SetStyle(sp_Discrete);
  EXPECT_EQ(FPanel->GetStyle(), sp_Range);
  EXPECT_EQ(SizeOf(FPanel), (TSize{353, 45}));
  EXPECT_TRUE(FPanel->RangePanel()->GetVisible());
  EXPECT_EQ(FPanel->BeginEdit()->GetLeft(), 14);
  FPanel->SetStyle(sp_UserChoice);
  EXPECT_EQ(FPanel->GetStyle(), sp_Discrete);
  // std::to_string prints the styles as 0 for sp_Range, 1 for sp_Discrete and 2 for sp_UserChoice.
  // The change event gets the redirected style while GetStyle still reads the old one, so the
  // event runs before the new style is stored.
  EXPECT_EQ(events, (std::vector<std::string>{"changing 0->1", "changing 0->2", "change 0->1 reads 0"}));
}

TEST_F(SelectPanelTest, OrientationAndUserChoiceOnlyApplyToTheirStyles) {
  FPanel->SetStyle(sp_Discrete);
  const TSize size = SizeOf(FPanel);
  // In list style, the orientation and the user choice refuse to change, and OnTypeClick does not
  // fire.
  FPanel->SetUseVertical(true);
  EXPECT_FALSE(FPanel->GetUseVertical());
  EXPECT_EQ(SizeOf(FPanel), size);
  FPanel->OnTypeClick = Logger("type");
  FPanel->SetUserChoice(false);
  EXPECT_TRUE(FPanel->GetUserChoice());
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SelectPanelTest, UncheckingTheModeCheckBoxSwitchesToTheList) {
  FPanel->SetStyle(sp_UserChoice);
  FPanel->OnTypeClick = Logger("type");
  // Unchecking the box switches to the list inside the same inner frame and fires OnTypeClick with
  // the panel as sender.
  ClickControl(FPanel->TypeCheckBox());
  EXPECT_FALSE(FPanel->GetUserChoice());
  EXPECT_FALSE(FPanel->IsRange());
  EXPECT_FALSE(FPanel->RangePanel()->GetVisible());
  EXPECT_TRUE(FPanel->ListPanel()->GetVisible());
  EXPECT_EQ(FPanel->ListPanel()->BoundsRect(), Bounds(2, 25, 196, 78));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"type sp01"});
  // Setting it back in code re-checks the box, shows the range, and fires OnTypeClick again.
  FPanel->SetUserChoice(true);
  EXPECT_TRUE(FPanel->TypeCheckBox()->GetChecked());
  EXPECT_TRUE(FPanel->RangePanel()->GetVisible());
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"type sp01"});
}

TEST_F(SelectPanelTest, LeavingThePanelPutsTheRangeInOrderBeforeOnExit) {
  FPanel->OnExit = TNotifyEvent([this](TObject*) {
    FLog.push_back("exit " + FPanel->BeginEdit()->GetText() + ".." + FPanel->EndEdit()->GetText());
  });
  FUi.Type("frmHost.sp01.BeginEdit", " B002 ");
  FUi.Type("frmHost.sp01.EndEdit", "A001");
  // Moving focus from BeginEdit to EndEdit stays inside the panel, so nothing fires.
  EXPECT_TRUE(TakeLog().empty()) << "moving inside the panel is no exit";
  FUi.Focus("frmHost.edOutside");
  // The sides are exchanged before OnExit runs; the log shows B002 at the end without the spaces
  // it was typed with.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"exit A001..B002"});

  FPanel->BeginEdit()->SetText("");
  FPanel->EndEdit()->SetText("A001");
  FUi.Focus("frmHost.sp01.EndEdit");
  FUi.Focus("frmHost.edOutside");
  // An empty side is never moved, so the begin stays empty.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"exit ..A001"}) << "an empty side moves nothing";
}

TEST_F(SelectPanelTest, NumbersAreOrderedByValueAndUnreadableDatesCountAsEarliest) {
  FPanel->SetValueType(vt_Number);
  FPanel->BeginEdit()->SetText("10");
  FPanel->EndEdit()->SetText("9");
  // 10 and 9 are compared as numbers, not as text.
  FPanel->OrderRange();
  EXPECT_EQ(FPanel->BeginEdit()->GetText(), "9");
  FPanel->SetValueType(vt_Date);
  FPanel->SetDateType(dt_YYYMMDD);
  FPanel->BeginEdit()->SetText("094/12");
  FPanel->EndEdit()->SetText("094/01/15");
  // "094/12" reads as 1 December 2005, which is later than 15 January, so the two sides are
  // swapped.
  FPanel->OrderRange();
  EXPECT_EQ(FPanel->BeginEdit()->GetText(), "094/01/15");
  EXPECT_EQ(FPanel->EndEdit()->GetText(), "094/12") << "what was typed is kept, only moved";
}

TEST_F(SelectPanelTest, TheEditMaskGivesTheBlankTextAndKeepsTheBeginTextQuietly) {
  FPanel->BeginEdit()->SetText("2005/12/31");
  FPanel->EndEdit()->SetText("2006/01/01");
  // Both edits keep what was typed, brought into the new mask's shape.
  FPanel->BeginEdit()->OnChange = Logger("change");
  // SetEditMask puts the mask on both edits and derives BlankText from it; "9999/99/99;1; " gives
  // "    /  /  ".
  FPanel->SetEditMask("9999/99/99;1; ");
  EXPECT_EQ(FPanel->BlankText(), "    /  /  ");
  EXPECT_EQ(FPanel->BeginEdit()->GetText(), "2005/12/31");
  EXPECT_EQ(FPanel->EndEdit()->GetText(), "2006/01/01");
  EXPECT_EQ(FPanel->EndEdit()->GetEditMask(), "9999/99/99;1; ");
  // Change notifications are held back while the mask is applied and resume afterwards, as the
  // next SetText shows.
  EXPECT_TRUE(TakeLog().empty()) << "no change notification while the mask is set";
  FPanel->BeginEdit()->SetText("2006/02/02");
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"change BeginEdit"});

  // A side showing only the mask's blanks is not given, and is not moved.
  FPanel->SetValueType(vt_Date);
  FPanel->BeginEdit()->SetText("2006/02/02");
  // Under the mask, an empty text shows only the blanks; these match BlankText, so the end counts
  // as not given.
  FPanel->EndEdit()->SetText("");
  FPanel->OrderRange();
  EXPECT_EQ(FPanel->BeginEdit()->GetText(), "2006/02/02");
  // Clearing the mask also clears BlankText.
  FPanel->SetEditMask("");
  EXPECT_EQ(FPanel->BlankText(), "");
}

TEST_F(SelectPanelTest, AddRowMakesTheColumnsItNeedsAndPadsEveryRow) {
  // The columns are named Data1, Data2 and so on, one for each field of the widest row.
  AddRows({{"MO01", "20050101", "Draft"}});
  TListColumns* columns = FPanel->GetColumns();
  ASSERT_EQ(columns->Count(), 3);
  EXPECT_EQ(columns->Items(0)->GetCaption(), "Data1");
  EXPECT_EQ(columns->Items(2)->GetCaption(), "Data3");
  AddRows({{"MO02"}});
  TListItem* second = FPanel->GetItems()->Item(1);
  // A shorter row is padded with empty sub items up to the column count.
  EXPECT_EQ(second->SubItems()->Count(), 2);
  EXPECT_EQ(second->SubItems()->Get(1), "");
  AddRows({{"MO03", "a", "b", "c"}});
  EXPECT_EQ(columns->Count(), 4);
  // A wider row adds a column and pads every earlier row to the new count.
  EXPECT_EQ(FPanel->GetItems()->Item(0)->SubItems()->Count(), 3) << "earlier rows padded to the widest";
  // Widths: "W" (6) times the longest text of the column, its header included.
  EXPECT_EQ(columns->Items(0)->GetWidth(), 6 * 5);
  // Column 0 is 6 × 5 because "Data1" is longer than "MO01"; column 1 is 6 × 8 for "20050101".
  EXPECT_EQ(columns->Items(1)->GetWidth(), 6 * 8);
  AddRows({{"组合单号"}});
  // Four wide characters count as 8, so the width grows to 48.
  EXPECT_EQ(columns->Items(0)->GetWidth(), 6 * 8) << "wide characters count twice";
  // An empty row adds nothing and returns false.
  EXPECT_FALSE(FPanel->ListView()->AddRow({})) << "a row of nothing is refused";
  EXPECT_EQ(FPanel->GetItems()->Count(), 4);
}

TEST_F(SelectPanelTest, ARowFarLongerThanItsColumnWidensIt) {
  const std::string longText(5000, 'x');
  AddRows({{longText}});
  // The width follows the text, to 6 × 5000 = 30000.
  EXPECT_EQ(FPanel->GetColumns()->Items(0)->GetWidth(), 6 * 5000);
  EXPECT_EQ(Captions(), std::vector<std::string>{longText});
  FPanel->SetColumnsAutoSize(false);
  AddRows({{std::string(9000, 'y')}});
  // With ColumnsAutoSize off, a longer row leaves the width as it is.
  EXPECT_EQ(FPanel->GetColumns()->Items(0)->GetWidth(), 6 * 5000);
}

// The check mode, the captions added in order, and the captions expected afterwards.
struct DuplicateCase {
  const char* Name;
  TCheckDuplicate Check;
  std::vector<std::string> Added;
  std::vector<std::string> Kept;
};

class DuplicateTest : public SelectPanelTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTest, EqualCaptionsAreRemovedFromTheSortedList) {
  FPanel->SetCheckDuplicate(GetParam().Check);
  // Any check other than cd_None also turns sorting on.
  EXPECT_EQ(FPanel->GetSortListBox(), GetParam().Check != cd_None);
  for (const std::string& caption : GetParam().Added) AddRows({{caption}});
  EXPECT_EQ(Captions(), GetParam().Kept);
}

// The case-insensitive check folds accented letters too, so "ÉCOLE" is a duplicate of "école", and
// in sorted order "eclair" comes before "école". cd_None keeps both the order and the duplicates.
INSTANTIATE_TEST_SUITE_P(Checks, DuplicateTest,
                         ::testing::Values(DuplicateCase{"ignoring_case", cd_CaseInsensitive, {"abc", "ABC"}, {"abc"}},
                                           DuplicateCase{"exact", cd_CheckCase, {"abc", "abc", "ABC"}, {"abc", "ABC"}},
                                           DuplicateCase{"not_at_all", cd_None, {"b", "a", "b"}, {"b", "a", "b"}},
                                           DuplicateCase{"wide_letters", cd_CaseInsensitive, {"école", "ÉCOLE", "eclair"},
                                                         {"eclair", "école"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SelectPanelTest, SwitchingDuplicateRemovalOnCleansAShownList) {
  FPanel->SetStyle(sp_Discrete);
  AddRows({{"b"}, {"a"}, {"B"}, {"a"}});
  FPanel->SetCheckDuplicate(cd_CaseInsensitive);
  // Switching the check on sorts the rows already shown and drops duplicates: b, a, B, a becomes
  // a, b.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SelectPanelTest, HeaderClicksSortByColumnLetterCaseIgnoredAndTheSecondClickReverses) {
  FPanel->SetShowColumnHeader(true);
  FPanel->SetStyle(sp_Discrete);
  FPanel->SetBounds(10, 10, 400, 200);
  AddRows({{"cherry", "2"}, {"apple", "3"}, {"Banana", "1"}, {"école", "4"}, {"eclair", "4"}});
  TKirListView* list = FPanel->ListView();
  const int firstColumnMiddle = list->GetColumns()->Items(0)->GetWidth() / 2;
  const int secondColumnMiddle = list->GetColumns()->Items(0)->GetWidth() + 3;
  // Clicks land 5 pixels down, in the header row that SetShowColumnHeader turned on; the second
  // column's x is 3 past the first column's right edge.
  const auto clickHeader = [&](int x) { ::ClickControl(list, {x, 5}); };

  // The sort ignores case, so "Banana" falls between apple and cherry, and "eclair" sorts before
  // "école".
  clickHeader(firstColumnMiddle);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"école", "eclair", "cherry", "Banana", "apple"}))
      << "column 0 ascending is already the state: the click reverses it";
  clickHeader(firstColumnMiddle);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"apple", "Banana", "cherry", "eclair", "école"}));
  // A click on a new column sorts that column ascending.
  clickHeader(secondColumnMiddle);
  EXPECT_EQ(FPanel->GetSortColumn(), 1);
  EXPECT_TRUE(FPanel->GetSortAscending());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Banana", "cherry", "apple", "eclair", "école"}))
      << "equal second columns fall back on the caption";
  clickHeader(secondColumnMiddle);
  EXPECT_FALSE(FPanel->GetSortAscending());
  // Descending order also reverses the caption fallback used for equal values.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"école", "eclair", "apple", "cherry", "Banana"}));
}

TEST_F(SelectPanelTest, ASortedListTakesNewRowsInTheirPlace) {
  FPanel->SetSortListBox(true);
  AddRows({{"m"}, {"C"}, {"x"}, {"a"}, {"M"}});
  // Rows go to their sorted place as they are added. "m" and "M" are equal when case is ignored
  // and keep the order they came in.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "C", "m", "M", "x"}));
  // Changing the direction re-sorts the rows already shown, and "b" then goes into its place in
  // the reversed list.
  FPanel->SetSortAscending(false);
  AddRows({{"b"}});
  EXPECT_EQ(Captions(), (std::vector<std::string>{"x", "m", "M", "C", "b", "a"}));
}

TEST_F(SelectPanelTest, ThousandsOfRowsStaySortedAndFreeOfDuplicates) {
  FPanel->SetCheckDuplicate(cd_CaseInsensitive);
  for (int i = 0; i < 2000; ++i) {
    // 7919 is prime and does not divide 1500, so i from 0 to 1499 gives every number below 1500
    // once, and i from 1500 to 1999 repeats 500 of them, leaving exactly 1500 captions. Zero
    // padding to six digits makes text order follow the numbers, so the first caption comes from
    // 0.
    const std::string number = std::to_string((i * 7919) % 1500);
    ASSERT_TRUE(FPanel->ListView()->AddRow({"MO" + std::string(6 - number.size(), '0') + number, number}));
  }
  const std::vector<std::string> captions = Captions();
  ASSERT_EQ(captions.size(), 1500u);
  EXPECT_TRUE(std::is_sorted(captions.begin(), captions.end()));
  EXPECT_EQ(captions.front(), "MO000000");
  // The widest caption, "MO000000", is 8 characters, which is longer than "Data1".
  EXPECT_EQ(FPanel->GetColumns()->Items(0)->GetWidth(), 6 * 8);
}

TEST_F(SelectPanelTest, TheDeleteButtonAsksFirstAndTheClearButtonEmptiesTheList) {
  FPanel->SetStyle(sp_Discrete);
  AddRows({{"a"}, {"b"}, {"c"}});
  FPanel->GetItems()->Item(0)->SetSelected(true);
  FPanel->GetItems()->Item(2)->SetSelected(true);
  bool accept = false;
  // The handler gets the panel, with accepted set to true; whatever it leaves in accepted decides
  // whether the delete goes ahead.
  FPanel->OnDeleteClick = TDeleteClickEvent([&](TObject* sender, bool& accepted) {
    EXPECT_EQ(sender, FPanel);
    EXPECT_TRUE(accepted);
    accepted = accept;
  });
  ClickControl(FPanel->DeleteButton());
  EXPECT_EQ(Captions().size(), 3u);
  accept = true;
  ClickControl(FPanel->DeleteButton());
  // Once accepted, the delete removes the selected rows 0 and 2, leaving "b".
  EXPECT_EQ(Captions(), std::vector<std::string>{"b"});

  FPanel->OnClearClick = Logger("clear");
  FOutside->SetFocus();
  // Clear does not ask first: it empties the list, moves focus from outside onto the list view,
  // and fires OnClearClick.
  ClickControl(FPanel->ClearButton());
  EXPECT_TRUE(Captions().empty());
  EXPECT_TRUE(FPanel->ListView()->Focused());
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"clear sp01"});
}

TEST_F(SelectPanelTest, LookupButtonsFocusTheirControlAndAskTheOwnerForTheLookup) {
  std::vector<std::pair<TObject*, TObject*>> opened;
  FPanel->OnOpenWinClick = TOpenWinClickEvent([&](TObject* panel, TObject* control) {
    opened.emplace_back(panel, control);
    // The lookup request is already on the form's list before the panel's event runs.
    EXPECT_EQ(FForm->Lookups.back(), control) << "the request goes first";
  });
  ClickControl(FPanel->EndF2Button());
  EXPECT_TRUE(FPanel->EndEdit()->Focused());
  FPanel->SetStyle(sp_Discrete);
  ClickControl(FPanel->ListF2Button());
  EXPECT_TRUE(FPanel->ListView()->Focused());
  // Each button focuses its own control: the end edit for the range and the list view for the
  // list.
  EXPECT_EQ(FForm->Lookups, (std::vector<TObject*>{FPanel->EndEdit(), FPanel->ListView()}));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], (std::pair<TObject*, TObject*>{FPanel, FPanel->EndEdit()}));

  // The panel's glyph number reaches both the begin and the list F2 buttons, and they load the
  // same picture.
  FPanel->SetGlyphIndex(GlyphDateShortcut);
  EXPECT_EQ(FPanel->BeginF2Button()->GetGlyphIndex(), GlyphDateShortcut);
  EXPECT_EQ(FPanel->ListF2Button()->GetGlyphIndex(), GlyphDateShortcut);
  EXPECT_TRUE(FPanel->ListF2Button()->GetGlyph()->SamePixels(*FPanel->BeginF2Button()->GetGlyph()));
}

TEST_F(SelectPanelTest, EventsOfTheInnerControlsArePassedOn) {
  std::vector<std::string> events;
  const auto name = [](TObject* sender) { return dynamic_cast<TComponent*>(sender)->GetName(); };
  FPanel->OnClick = TNotifyEvent([&](TObject* sender) { events.push_back("click " + name(sender)); });
  FPanel->OnMouseDown = TMouseEvent([&](TObject* sender, TMouseButton, TShiftState, int x, int y) {
    events.push_back("down " + name(sender) + " " + std::to_string(x) + "," + std::to_string(y));
  });
  FPanel->OnKeyDown = TKeyEvent([&](TObject* sender, uint16_t& key, TShiftState) {
    events.push_back("key " + name(sender) + " " + std::to_string(key));
  });
  ::ClickControl(FPanel->BeginEdit(), {3, 4});
  ::ClickControl(FPanel->EndLabel(), {1, 1});
  // F2 is pressed after the clicks and reaches the panel's OnKeyDown with BeginEdit as sender and
  // key code 113.
  FUi.PressKey(VK_F2);
  // Mouse events on an edit keep the edit as sender and use its own coordinates. The label's
  // events are reported from the panel in panel coordinates: 1 + 175 + 2 = 178 and 1 + 2 + 14 =
  // 17.
  EXPECT_EQ(events, (std::vector<std::string>{"down BeginEdit 3,4", "click BeginEdit",
                                              // The label at (175, 2) of the range panel at (2, 14).
                                              "down sp01 178,17", "click sp01", "key BeginEdit 113"}));
}

TEST_F(SelectPanelTest, TheListsSelectionAndChangeEventsArePassedOnWithTheRowsIndex) {
  FPanel->SetStyle(sp_Discrete);
  AddRows({{"a"}, {"b"}});
  std::vector<std::string> events;
  // The select event comes from the list view and carries the row index.
  FPanel->OnItemSelect = TListViewSelectItemEvent([&](TObject* sender, TListItem* item, int index, bool selected) {
    EXPECT_EQ(sender, FPanel->ListView());
    events.push_back("select " + item->GetCaption() + " " + std::to_string(index) + (selected ? " on" : " off"));
  });
  FPanel->OnItemChanging = TEvent<TObject*, TListItem*, TItemChange, bool&>(
      [&](TObject*, TListItem* item, TItemChange change, bool& allow) {
        // Only text changes are judged, on the caption as it was before the change: "a" to
        // "locked" passes, but "locked" to "free" is refused.
        if (change == ctText) allow = item->GetCaption() != "locked";
      });
  FPanel->OnItemChange = TEvent<TObject*, TListItem*, TItemChange>([&](TObject*, TListItem* item, TItemChange change) {
    if (change == ctText) events.push_back("text " + item->GetCaption());
  });
  FUi.ChooseItem("frmHost.sp01.ListView", "b");
  FPanel->GetItems()->Item(0)->SetCaption("locked");
  FPanel->GetItems()->Item(0)->SetCaption("free");
  // Only the accepted change reaches OnItemChange.
  EXPECT_EQ(events, (std::vector<std::string>{"select b 1 on", "text locked"}));
  EXPECT_EQ(FPanel->GetItems()->Item(0)->GetCaption(), "locked") << "a refused change is kept out";
}

TEST_F(SelectPanelTest, EnablingReachesEveryInnerControlAndFocusGoesToTheList) {
  // Disabling the panel reaches the edits, the buttons and the inner panels, and enabling it
  // reaches the list view.
  FPanel->SetEnabled(false);
  EXPECT_FALSE(FPanel->BeginEdit()->GetEnabled());
  EXPECT_FALSE(FPanel->ClearButton()->GetEnabled());
  EXPECT_FALSE(FPanel->RangePanel()->GetEnabled());
  FPanel->SetEnabled(true);
  EXPECT_TRUE(FPanel->ListView()->GetEnabled());
  FPanel->SetStyle(sp_Discrete);
  // In list style, focusing the panel focuses its list view.
  FPanel->SetFocus();
  EXPECT_TRUE(FPanel->ListView()->Focused());
}

TEST_F(SelectPanelTest, ColumnCaptionsReplaceTheColumns) {
  AddRows({{"a", "b", "c"}});
  // The captions read back are those of the columns AddRow created.
  EXPECT_EQ(FPanel->GetColumnCaptions()->GetCommaText(), "Data1,Data2,Data3");
  TStringList captions;
  captions.SetCommaText("单号,日期");
  // Setting the captions replaces the columns with one auto-sized column per entry, dropping the
  // third column.
  FPanel->SetColumnCaptions(&captions);
  ASSERT_EQ(FPanel->GetColumns()->Count(), 2);
  EXPECT_EQ(FPanel->GetColumns()->Items(1)->GetCaption(), "日期");
  EXPECT_TRUE(FPanel->GetColumns()->Items(1)->GetAutoSize());
  // An edit to the returned list takes effect at once.
  FPanel->GetColumnCaptions()->Add("状态");
  EXPECT_EQ(FPanel->GetColumns()->Count(), 3) << "a change of the list read replaces them too";
}

}  // namespace
