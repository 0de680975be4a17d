// Edits with caption labels, the edit with a lookup button, the spin edit and the page control.

#include "Backend.h"
#include "ControlsFixture.h"
#include "TExtPageControl.h"
#include "TKwBtnDBEdit.h"
#include "TKwDBEdit.h"
#include "TKwEdit.h"
#include "TKwSpinEdit.h"
#include "TPanel.h"
#include "TTabSheet.h"

namespace {

// Runs every edit test on a shown host form whose lookup requests and event log can be checked.
class EditsTest : public ControlsTest {};

struct LabelCase {
  TLabelPosition Position;
  int Spacing;
  TPoint Expected;
};

class EditLabelTest : public EditsTest, public ::testing::WithParamInterface<LabelCase> {};

// An edit of height 21 at (42, 4), 100 wide, with a label of 26 x 13.
TEST_P(EditLabelTest, TheLabelSitsOnItsSide) {
  const LabelCase& c = GetParam();
  // TKwEdit and TKwDBEdit must place their labels identically; each label lives on the edit's
  // parent.
  for (TCustomEdit* edit : std::vector<TCustomEdit*>{Add<TKwEdit>("edName"), Add<TKwDBEdit>("edData")}) {
    auto* label = dynamic_cast<TLabel*>(edit->FindComponent("EditLabel"));
    ASSERT_NE(label, nullptr);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 26, 13);
    SetPropValue(*edit, "LabelPosition", GetEnumName(LabelPositionEnum(), c.Position));
    SetPropValue(*edit, "LabelSpacing", c.Spacing);
    edit->SetBounds(42, 4, 100, 21);
    EXPECT_EQ((TPoint{label->GetLeft(), label->GetTop()}), c.Expected) << edit->ClassName();
    EXPECT_EQ(label->GetParent(), edit->GetParent());
  }
}

// Worked cases: lpLeft gives 42 - 26 - 4 = 12, with top 4 + (21 - 13) / 2 = 8. lpRight gives 42 +
// 100 + 4 = 146. lpAbove gives top 4 - 13 - 4 = -13. lpBelow gives top 4 + 21 + 2 = 27. lpLeft
// with spacing 0 gives 42 - 26 = 16.
INSTANTIATE_TEST_SUITE_P(Sides, EditLabelTest,
                         ::testing::Values(LabelCase{lpLeft, 4, {12, 8}}, LabelCase{lpRight, 4, {146, 8}},
                                           LabelCase{lpAbove, 4, {42, -13}}, LabelCase{lpBelow, 2, {42, 27}},
                                           LabelCase{lpLeft, 0, {16, 8}}));

// The auto-sized label of "&Name" measures 24 x 11, so with the default spacing of 4 it sits at
// 100 - 24 - 4 = 72, top 30 + (21 - 11) / 2 = 35. Moving the edit to 200 moves the label to 172.
// "Customer" measures 48, giving 148. The label also follows the edit's parent, Enabled and
// Visible.
TEST_F(EditsTest, TheLabelFollowsTheEditAndItsCaption) {
  auto* panel = Add<TPanel>("pnlEdits");
  auto* edit = Add<TKwEdit>("edName");
  edit->SetBounds(100, 30, 80, 21);
  edit->SetLabelCaption("&Name");
  TLabel* label = edit->GetEditLabel();
  EXPECT_EQ(label->GetCaption(), "&Name");
  EXPECT_EQ(label->GetFocusControl(), edit);
  EXPECT_EQ(label->BoundsRect(), Bounds(100 - 24 - 4, 35, 24, 11));
  edit->SetLeft(200);
  EXPECT_EQ(label->GetLeft(), 172) << "moved at run time";
  edit->SetLabelCaption("Customer");
  EXPECT_EQ(label->GetLeft(), 200 - 48 - 4) << "a longer caption moves it";
  edit->SetLabelSpacing(-3);
  // A negative spacing is ignored, and the spacing stays at its default of 4.
  EXPECT_EQ(edit->GetLabelSpacing(), 4) << "negative spacing is ignored";
  edit->SetParent(panel);
  EXPECT_EQ(label->GetParent(), panel);
  edit->SetEnabled(false);
  edit->SetVisible(false);
  EXPECT_FALSE(label->GetEnabled());
  EXPECT_FALSE(label->GetVisible());
}

TEST_F(EditsTest, TheLabelsAcceleratorFocusesTheEdit) {
  auto* edit = Add<TKwEdit>("edName");
  edit->SetLeft(100);
  edit->SetLabelCaption("&Name");
  // Alt+N matches the label's "&Name" accelerator, and the label's focus control is the edit.
  FUi.PressKey('N', SetOf(ssAlt));
  EXPECT_TRUE(edit->Focused());
}

// Once its label is freed, the edit drops its reference. Later changes to caption, bounds,
// position and visibility then run with no label, and the caption keeps reading empty.
TEST_F(EditsTest, AnEditWhoseLabelWasFreedGoesOnWithoutIt) {
  auto* edit = Add<TKwEdit>("edName");
  edit->SetLabelCaption("Name");
  edit->GetEditLabel()->Free();
  EXPECT_EQ(edit->GetEditLabel(), nullptr);
  EXPECT_EQ(edit->GetLabelCaption(), "");
  edit->SetLabelCaption("again");
  edit->SetBounds(10, 10, 50, 21);
  edit->SetLabelPosition(lpAbove);
  edit->SetVisible(false);
  EXPECT_EQ(edit->GetLabelCaption(), "");
}

// The edit creates a flat button named F2Button with the lookup glyph. It sits at 50 + 80 + a
// default spacing of 2 = 132, square to the edit's height of 21. Spacing 5 moves it to 135, and
// height 24 makes it 24 x 24.
TEST_F(EditsTest, TheButtonOfTheLookupEditSitsRightOfItAndAsksForTheLookup) {
  auto* edit = Add<TKwBtnDBEdit>("edCustomer");
  edit->SetBounds(50, 20, 80, 21);
  TGSpeedButton* button = edit->GetF2Button();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetName(), "F2Button");
  EXPECT_TRUE(button->GetFlat());
  EXPECT_EQ(button->GetGlyphIndex(), GlyphLookup);
  EXPECT_EQ(button->BoundsRect(), Bounds(132, 20, 21, 21));
  edit->SetButtonSpacing(5);
  EXPECT_EQ(button->GetLeft(), 135);
  edit->SetHeight(24);
  EXPECT_EQ(button->BoundsRect(), Bounds(135, 20, 24, 24));
  edit->SetButtonHint("[F2]");
  EXPECT_EQ(button->GetHint(), "[F2]");

  // Clicking the button sends WM_F2LOOKUP carrying the edit, which the host form records, and
  // focuses the edit.
  ClickControl(button);
  EXPECT_EQ(FForm->Lookups, std::vector<TObject*>{edit});
  EXPECT_TRUE(edit->Focused());

  edit->OnDialog = Logger("dialog");
  ClickControl(button);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"dialog edCustomer"});
  EXPECT_EQ(FForm->Lookups.size(), 1u) << "OnDialog replaces the lookup request";

  // Disabling the edit disables its button. After the button is freed, the edit forgets it, lays
  // out without it, and reports glyph index 0.
  edit->SetEnabled(false);
  EXPECT_FALSE(button->GetEnabled());
  button->Free();
  EXPECT_EQ(edit->GetF2Button(), nullptr);
  edit->SetBounds(0, 0, 10, 10);
  EXPECT_EQ(edit->GetGlyphIndex(), 0);
}

// Keys typed into an emptied spin edit and the text they leave.
struct SpinCase {
  const char* Typed;
  const char* Text;
};

class SpinSignTest : public EditsTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinSignTest, SignsStayAtTheFront) {
  auto* spin = Add<TKwSpinEdit>("seDays");
  spin->SetText("");
  FUi.Type("frmHost.seDays", GetParam().Typed);
  EXPECT_EQ(spin->GetText(), GetParam().Text);
}

// A sign is kept only as the first character. "12-" and "12+" drop the sign, and "1-2" gives "12".
// In "+-3" the plus is taken first, so the minus is no longer at the front and "+3" remains.
INSTANTIATE_TEST_SUITE_P(Typing, SpinSignTest,
                         ::testing::Values(SpinCase{"12-", "12"}, SpinCase{"12+", "12"}, SpinCase{"-12", "-12"},
                                           SpinCase{"+-3", "+3"}, SpinCase{"1-2", "12"}, SpinCase{"7", "7"}));

// "12" and "12-" each fire OnChange, and the text already reads "12" inside the second call.
// Setting "" or "  " fires nothing, though the spaces are still stored as the text.
TEST_F(EditsTest, TheSpinEditReportsOnlyTextsThatAreNotBlank) {
  auto* spin = Add<TKwSpinEdit>("seDays");
  std::vector<std::string> changes;
  spin->OnChange = TNotifyEvent([&](TObject*) { changes.push_back(spin->GetText()); });
  spin->SetText("12");
  spin->SetText("12-");
  spin->SetText("");
  spin->SetText("  ");
  EXPECT_EQ(changes, (std::vector<std::string>{"12", "12"}));
  EXPECT_EQ(spin->GetText(), "  ");
}

// Three tab sheets are added and the middle one's tab is hidden, so the visible tabs 0 and 1 show
// pages 0 and 2.
class PageControlTest : public EditsTest {
 protected:
  void SetUp() override {
    EditsTest::SetUp();
    FPages = Add<TExtPageControl>("pgOption");
    for (const char* caption : {"Basic", "Hidden", "System"}) {
      auto* page = new TTabSheet(FForm);
      page->SetPageControl(FPages);
      page->SetCaption(caption);
    }
    FPages->Pages(1)->SetTabVisible(false);
  }
  TExtPageControl* FPages = nullptr;
};

// Owner drawing is on by default, and each visible tab draws its caption once. The active tab's
// caption is bold in the caption-text colour; the inactive one is plain in the inactive colour.
TEST_F(PageControlTest, TabsAreDrawnWithTheCaptionsOfTheVisiblePages) {
  EXPECT_TRUE(FPages->GetOwnerDraw());
  FPages->Redraw();
  const auto& texts = FPages->GetCanvas()->TextDraws();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "Basic");
  EXPECT_EQ(texts[1].Text, "System") << "the second visible tab shows the third page";
  EXPECT_EQ(texts[0].Color, clCaptionText);
  EXPECT_EQ(texts[0].Style, SetOf(fsBold));
  EXPECT_EQ(texts[1].Color, clInactiveCaptionText);
  EXPECT_EQ(texts[1].Style, 0u);
  // Active tab: shrunk by 2 and filled with the active-caption colour; the caption centred.
  const TRect active = FPages->TabRect(0);
  const TRect inner = Rect(active.Left + 2, active.Top + 2, active.Right - 2, active.Bottom - 2);
  // "Basic" measures 5 x 6 = 30 wide and 11 high, centred in the inner rectangle.
  EXPECT_EQ(texts[0].X, inner.Left + (inner.Width() - 5 * 6) / 2);
  EXPECT_EQ(texts[0].Y, inner.Top + (inner.Height() - 11) / 2);
  const TColor activeColour = CurrentBackend().ColorToRGB(clActiveCaption) & 0xFFFFFF;
  EXPECT_EQ(FPages->GetCanvas()->GetPixel(inner.Left, inner.Top), activeColour);
  // Inactive tab: the whole rectangle filled, the text area starting 2 lower.
  const TRect other = FPages->TabRect(1);
  // For an inactive tab, the text is centred in the rectangle's height less 2, starting 2 below
  // its top.
  EXPECT_EQ(texts[1].Y, other.Top + 2 + (other.Height() - 2 - 11) / 2);
  EXPECT_EQ(FPages->GetCanvas()->GetPixel(other.Left, other.Top),
            CurrentBackend().ColorToRGB(clInactiveCaption) & 0xFFFFFF);
}

// An assigned OnDrawTab is called once for each visible tab index, 0 and then 1, and the control
// draws no captions itself.
TEST_F(PageControlTest, AnAssignedOnDrawTabDrawsInstead) {
  std::vector<int> drawn;
  FPages->OnDrawTab = TDrawTabEvent([&](TWinControl*, int tab, const TRect&, bool) { drawn.push_back(tab); });
  FPages->Redraw();
  EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
  EXPECT_TRUE(FPages->GetCanvas()->TextDraws().empty());
}

}  // namespace
