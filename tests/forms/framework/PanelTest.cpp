// Selection panels in the request (ranges and lists) and as required conditions.

#include "FormFixture.h"
#include "TBitBtn.h"
#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TListItem.h"
#include "TListItems.h"
#include "TPageControl.h"
#include "TSelectPanel.h"

namespace {

// Each mark is the single-byte first element that tags a packed value as a range or as a list.
const std::string RangeMark(1, '\x04');
const std::string ListMark(1, '\x05');

// SetUp finds panel sp01 by name in the loaded form description.
class PanelTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    ASSERT_TRUE(InitializeForm());
    Panel = dynamic_cast<TSelectPanel*>(Form->FindComponent("sp01"));
    ASSERT_NE(Panel, nullptr);
  }
  // A row's first string becomes the item caption and the rest become sub-items.
  void AddRows(const std::vector<std::vector<std::string>>& rows) {
    for (const auto& row : rows) {
      TListItem* item = Panel->GetItems()->Add();
      item->SetCaption(row[0]);
      for (size_t i = 1; i < row.size(); ++i) item->SubItems()->Add(row[i]);
    }
  }
  TSelectPanel* Panel = nullptr;
};

// In list mode each row is packed after ListMark as an array of its caption and sub-items. Index
// -1 writes the packed value into the variant itself rather than into an element. User-choice mode
// packs ListMark's counterpart, RangeMark, with the begin and end edits.
TEST_F(PanelTest, ListModePacksRowsAndRangeModePacksBothEdits) {
  AddRows({{"A"}, {"B"}});
  Variant values = Variant::Array(1, 1);
  Form->PackPanelValue(Panel, values, 1);
  EXPECT_EQ(values[1], Variant::ArrayOf({Variant(ListMark), Variant::ArrayOf({Variant("A")}),
                                         Variant::ArrayOf({Variant("B")})}));
  Variant whole;
  Form->PackPanelValue(Panel, whole, -1);
  EXPECT_EQ(whole, values[1]);

  Panel->SetUserChoice(true);
  Panel->BeginEdit()->SetText("A01");
  Panel->EndEdit()->SetText("Z99");
  Form->PackPanelValue(Panel, values, 1);
  EXPECT_EQ(values[1], Variant::ArrayOf({Variant(RangeMark), Variant("A01"), Variant("Z99")}));
}

// With mask "9999/99/99", "2005/01/02" packs as "20050102". Without a mask the separator and
// surrounding spaces go, so " 12/34 " gives "1234". In list mode the caption is stripped the same
// way.
TEST_F(PanelTest, StrippedValuesLoseMaskLiteralsAndSeparators) {
  Panel->SetUserChoice(true);
  Panel->SetEditMask("9999/99/99;1; ");
  Panel->BeginEdit()->SetText("2005/01/02");
  Panel->EndEdit()->SetText("2005/12/31");
  Variant values = Variant::Array(1, 1);
  Form->PackPanelStripped(Panel, values, "/", 1);
  EXPECT_EQ(values[1], Variant::ArrayOf({Variant(RangeMark), Variant("20050102"), Variant("20051231")}));

  Panel->SetEditMask("");
  Panel->BeginEdit()->SetText(" 12/34 ");
  Panel->EndEdit()->SetText("");
  Form->PackPanelStripped(Panel, values, "/", 1);
  EXPECT_EQ(values[1], Variant::ArrayOf({Variant(RangeMark), Variant("1234"), Variant("")}));

  Panel->SetUserChoice(false);
  AddRows({{"2005/01/02", "first"}});
  Form->PackPanelStripped(Panel, values, "/", 1);
  EXPECT_EQ(values[1], Variant::ArrayOf({Variant(ListMark), Variant::ArrayOf({Variant("20050102"), Variant("first")})}));
}

// With only the begin edit filled, OK is refused with a dialog and OkClicks stays 0. The page
// returns to tsOption1 and focus goes to the begin edit. Required controls are painted 0x00AFFFFF.
TEST_F(PanelTest, RequiredRangeWithEmptyEndBlocksOkAndFocusesTheBeginEdit) {
  Form->Show();
  Panel->SetUserChoice(true);
  Panel->BeginEdit()->SetText("A01");
  Form->SetRequiredFields("sp01");
  EXPECT_EQ(Panel->BeginEdit()->GetColor(), TColor(0x00AFFFFF));
  EXPECT_EQ(Panel->ListView()->GetColor(), TColor(0x00AFFFFF));
  Form->pgOption->SetActivePage(Form->tsOption2);
  Form->btnOk->Click();
  EXPECT_EQ(Dialogs, std::vector<std::string>{"A required condition is empty"});
  EXPECT_EQ(Form->OkClicks, 0);
  EXPECT_EQ(Form->pgOption->GetActivePage(), Form->tsOption1);
  EXPECT_EQ(Form->GetActiveControl(), static_cast<TWinControl*>(Panel->BeginEdit()));
}

TEST_F(PanelTest, OnlyPaintedPanelNeverBlocksOk) {
  // "sp01;N;3" paints only the list view, and OK still goes through.
  Form->SetRequiredFields("sp01;N;3");
  EXPECT_EQ(Panel->ListView()->GetColor(), TColor(0x00AFFFFF));
  EXPECT_NE(Panel->BeginEdit()->GetColor(), TColor(0x00AFFFFF));
  Form->btnOk->Click();
  EXPECT_EQ(Form->OkClicks, 1);
  EXPECT_TRUE(Dialogs.empty());
}

}  // namespace
