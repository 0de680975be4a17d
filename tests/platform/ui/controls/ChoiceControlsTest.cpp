/*
 * Tests for the choice and button controls. Each test puts controls on the shared host form
 * through Add, points OnClick or OnChange at Logger, and then drives the controls either with
 * direct property calls or with simulated clicks, keys and FUi automation. TakeLog shows which
 * actions raised events, so most tests contrast user actions, which fire handlers, with
 * assignments from code, which mostly do not. Some tests show the form before simulating input;
 * others check state without showing it.
 */
#include <functional>

#include "ControlFixture.h"
#include "TButton.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TLabel.h"
#include "TEdit.h"
#include "TListBox.h"
#include "TMenuItem.h"
#include "TPanel.h"
#include "TPopupMenu.h"
#include "TRadioButton.h"
#include "TRadioGroup.h"
#include "TSpeedButton.h"

namespace {

class ChoiceControlsTest : public ControlTest {};

// Without AllowGrayed a click toggles between checked and unchecked. With it the order runs
// unchecked, grayed, checked, unchecked. The expected States assume a new box starts unchecked.
TEST_F(ChoiceControlsTest, CheckBoxClicksCycleThroughItsStatesAndEveryChangeFiresOnClick) {
  struct Case {
    bool AllowGrayed;
    std::vector<TCheckBoxState> States;
  };
  const Case cases[] = {{false, {cbChecked, cbUnchecked, cbChecked}}, {true, {cbGrayed, cbChecked, cbUnchecked}}};
  FForm->Show();
  for (const Case& c : cases) {
    auto* box = Add<TCheckBox>("chkCost");
    box->SetAllowGrayed(c.AllowGrayed);
    box->OnClick = Logger("Click");
    for (TCheckBoxState expected : c.States) {
      ClickControl(box);
      EXPECT_EQ(box->GetState(), expected);
    }
    // Each simulated click logs exactly one Click, so each case expects three entries.
    EXPECT_EQ(TakeLog().size(), c.States.size());
    // State set in code is a change too; setting the same state is none.
    const bool wasChecked = box->GetChecked();
    SetPropValue(*box, "Checked", true);
    SetPropValue(*box, "Checked", true);
    EXPECT_EQ(TakeLog().size(), wasChecked ? 0u : 1u);
    // The box is freed on each pass, so the next case gets a fresh, unchecked box under the same
    // name.
    box->Free();
  }
}

// Only buttons with the same parent panel count as siblings, so the button in pnlOther stays
// checked. The tab stop follows the checked button.
TEST_F(ChoiceControlsTest, CheckingARadioButtonUnchecksOnlyItsSiblings) {
  auto* panel = Add<TPanel>("pnlRun");
  auto* other = Add<TPanel>("pnlOther");
  auto* queue = Add<TRadioButton>("rdoQueue", panel);
  auto* now = Add<TRadioButton>("rdoNow", panel);
  auto* elsewhere = Add<TRadioButton>("rdoElsewhere", other);
  queue->SetChecked(true);
  elsewhere->SetChecked(true);
  FForm->Show();
  now->OnClick = Logger("Click");
  ClickControl(now);
  EXPECT_TRUE(now->GetChecked());
  EXPECT_FALSE(queue->GetChecked());
  EXPECT_TRUE(elsewhere->GetChecked());
  EXPECT_TRUE(now->GetTabStop());
  EXPECT_FALSE(queue->GetTabStop());
  ClickControl(now);  // already checked: nothing changes, no event
  EXPECT_EQ(TakeLog(), (Log{"Click rdoNow"}));
}

TEST_F(ChoiceControlsTest, RadioGroupKeepsItemIndexInRangeAndClicksOnEveryChoice) {
  auto* group = Add<TRadioGroup>("rg06");
  group->SetBounds(0, 0, 169, 39);
  group->SetColumns(2);
  group->GetItems()->Add("by assembly date");
  group->GetItems()->Add("by document date");
  // Two columns, two items: both buttons in one row.
  EXPECT_EQ(group->Buttons(0)->GetTop(), group->Buttons(1)->GetTop());
  EXPECT_LT(group->Buttons(0)->GetLeft(), group->Buttons(1)->GetLeft());

  group->OnClick = Logger("Click");
  group->SetItemIndex(1);
  EXPECT_TRUE(group->Buttons(1)->GetChecked());
  // An out-of-range index is ignored: 1 stays selected and nothing is logged.
  group->SetItemIndex(7);
  EXPECT_EQ(group->GetItemIndex(), 1);
  FUi.ChooseItem("frmHost.rg06", "by assembly date");
  EXPECT_EQ(group->GetItemIndex(), 0);
  EXPECT_FALSE(group->Buttons(1)->GetChecked());
  // The log holds two Clicks, one from SetItemIndex(1) and one from the user's choice. The
  // rejected index 7 raised none.
  EXPECT_EQ(TakeLog(), (Log{"Click rg06", "Click rg06"}));

  group->SetItemIndex(1);
  group->GetItems()->Delete(1);
  EXPECT_EQ(group->GetItemIndex(), 0) << "removing the selected last line selects the new last line";
  // Buttons follow the items, so one delete leaves one button.
  EXPECT_EQ(group->ButtonCount(), 1);
}

TEST_F(ChoiceControlsTest, ComboBoxChoicesOfTheUserFireEventsAndCodeDoesNot) {
  auto* combo = Add<TComboBox>("cbo03");
  combo->SetStyle(csDropDownList);
  combo->GetItems()->SetCommaText("Approved,Pending,All");
  combo->OnClick = Logger("Click");
  combo->OnChange = Logger("Change");
  // None of these code-side changes log anything. SetText matches an item regardless of letter
  // case ("all" selects "All" at index 2). Text that matches no item in a drop-down list clears
  // both the index and the text.
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->GetText(), "Pending");
  combo->SetText("all");
  EXPECT_EQ(combo->GetItemIndex(), 2);
  combo->SetText("none of them");
  EXPECT_EQ(combo->GetItemIndex(), -1);
  EXPECT_EQ(combo->GetText(), "");
  EXPECT_TRUE(TakeLog().empty());

  FForm->Show();
  FUi.ChooseItem("frmHost.cbo03", "Approved");
  combo->SetFocus();
  // The down arrow moves from Approved (0) to Pending (1) and logs Click then Change, the same as
  // the chosen item did.
  FUi.PressKey(VK_DOWN);
  EXPECT_EQ(combo->GetText(), "Pending");
  EXPECT_EQ(TakeLog(), (Log{"Click cbo03", "Change cbo03", "Click cbo03", "Change cbo03"}));
}

// Selection calls made during BeginUpdate take effect at once. After EndUpdate the current item is
// the last one selected, index 2.
TEST_F(ChoiceControlsTest, ListBoxSelectionFollowsLinesAddedInAnUpdate) {
  auto* list = Add<TListBox>("lstNames");
  list->GetItems()->BeginUpdate();
  list->GetItems()->Add("one");
  list->GetItems()->Add("two");
  list->SetItemIndex(1);
  EXPECT_TRUE(list->Selected(1));
  list->SelectItem(0);
  EXPECT_EQ(list->GetItemIndex(), 0);
  // Turning on MultiSelect keeps item 0 selected, so selecting item 2 makes a count of two.
  list->SetMultiSelect(true);
  list->GetItems()->Add("three");
  list->SetSelected(2, true);
  EXPECT_EQ(list->SelCount(), 2);
  list->GetItems()->EndUpdate();
  EXPECT_EQ(list->GetItemIndex(), 2);
  EXPECT_TRUE(list->Selected(2));
}

TEST_F(ChoiceControlsTest, ChangingTheLinesKeepsTheSelectedItemWhereverItMoves) {
  auto* list = Add<TListBox>("lstNames");
  auto* combo = Add<TComboBox>("cboNames");
  combo->SetStyle(csDropDownList);
  list->SetSorted(true);
  combo->SetSorted(true);
  struct Case {
    const char* What;
    std::function<void(TStrings*)> Change;
    int ItemIndex;  // of "delta" in "beta,delta" sorted, after the change
  };
  // Sorted, "delta,beta" puts beta at 0 and delta at 1, so delta starts selected at 1. Adding
  // alpha sorts it in before delta and pushes delta to 2. Gamma lands after, leaving delta at 1.
  // Deleting beta pulls delta to 0. Deleting delta itself leaves -1 and empty combo text.
  const Case cases[] = {
      {"a line sorted in before", [](TStrings* items) { items->Add("alpha"); }, 2},
      {"a line sorted in after", [](TStrings* items) { items->Add("gamma"); }, 1},
      {"a line before deleted", [](TStrings* items) { items->Delete(0); }, 0},
      {"the selected last line deleted", [](TStrings* items) { items->Delete(1); }, -1},
  };
  for (const Case& c : cases) {
    // Both lists are reset on every pass, so each case starts from the same two sorted lines with
    // delta selected.
    for (TStrings* items : {list->GetItems(), combo->GetItems()}) items->SetCommaText("delta,beta");
    list->SetItemIndex(1);
    combo->SetItemIndex(1);
    c.Change(list->GetItems());
    c.Change(combo->GetItems());
    EXPECT_EQ(list->GetItemIndex(), c.ItemIndex) << c.What;
    EXPECT_EQ(combo->GetItemIndex(), c.ItemIndex) << c.What;
    EXPECT_EQ(combo->GetText(), c.ItemIndex >= 0 ? "delta" : "") << c.What;
  }
}

// Enter pressed in the edit clicks the Default button, and Escape clicks the Cancel button. Either
// way the form's ModalResult is taken from the clicked button.
TEST_F(ChoiceControlsTest, EnterAndEscapeClickTheDefaultAndCancelButtons) {
  auto* edit = Add<TEdit>("edName");
  auto* ok = Add<TButton>("btnOk");
  auto* cancel = Add<TButton>("btnCancel");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  ok->OnClick = Logger("Click");
  cancel->OnClick = Logger("Click");
  FForm->Show();
  edit->SetFocus();
  FUi.PressKey(VK_RETURN);
  EXPECT_EQ(FForm->GetModalResult(), mrOk);
  FUi.PressKey(VK_ESCAPE);
  EXPECT_EQ(FForm->GetModalResult(), mrCancel);
  // A focused button takes Enter itself.
  cancel->SetFocus();
  FUi.PressKey(VK_RETURN);
  // The log order follows the key presses: Enter in the edit, then Escape, then Enter on the
  // focused cancel button.
  EXPECT_EQ(TakeLog(), (Log{"Click btnOk", "Click btnCancel", "Click btnCancel"}));
}

// Buttons sharing GroupIndex 1 behave like radio buttons. btnLoose is never given a group index.
TEST_F(ChoiceControlsTest, SpeedButtonsOfAGroupReleaseEachOther) {
  auto* first = Add<TSpeedButton>("btnFirst");
  auto* second = Add<TSpeedButton>("btnSecond");
  auto* loose = Add<TSpeedButton>("btnLoose");
  for (TSpeedButton* button : {first, second}) button->SetGroupIndex(1);
  FForm->Show();
  ClickControl(first);
  EXPECT_TRUE(first->GetDown());
  ClickControl(second);
  EXPECT_TRUE(second->GetDown());
  EXPECT_FALSE(first->GetDown());
  ClickControl(second);
  EXPECT_TRUE(second->GetDown()) << "without AllowAllUp the last button stays down";
  second->SetAllowAllUp(true);
  // AllowAllUp set on one button reads back on the other member of its group.
  EXPECT_TRUE(first->GetAllowAllUp());
  ClickControl(second);
  EXPECT_FALSE(second->GetDown());
  loose->SetDown(true);
  // Setting Down on a button outside any group is ignored.
  EXPECT_FALSE(loose->GetDown()) << "a button outside any group never stays down";
}

TEST_F(ChoiceControlsTest, LabelSizesToItsCaptionAndItsAcceleratorFocusesItsControl) {
  auto* edit = Add<TEdit>("edName");
  auto* label = Add<TLabel>("lblName");
  label->GetFont()->SetHeight(-12);
  // The ampersand marks N as the accelerator and takes no width.
  label->SetCaption("&Name");
  EXPECT_EQ(label->GetWidth(), 4 * 6);  // "Name": four characters of (12 + 1) / 2 pixels
  EXPECT_EQ(label->GetHeight(), 12);
  label->SetFocusControl(edit);
  FForm->Show();
  // A lowercase n still matches the accelerator. Perform returns 1 when the label handles the
  // character and moves focus to its FocusControl.
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, U'n'), 1);
  EXPECT_TRUE(edit->Focused());
  edit->Free();
  // Freeing the edit clears the label's FocusControl.
  EXPECT_EQ(label->GetFocusControl(), nullptr);
}

// Radio items in one menu exclude each other, so checking item 3 unchecks item 0.
TEST_F(ChoiceControlsTest, RadioMenuItemsOfAGroupExcludeEachOtherAndPopupsAreDriven) {
  auto* menu = new TPopupMenu(FForm);
  std::vector<TMenuItem*> items;
  for (const char* caption : {"Large icons", "Small icons", "List", "Details"}) {
    auto* item = new TMenuItem(FForm);
    item->SetCaption(caption);
    item->SetRadioItem(true);
    menu->GetItems()->Add(item);
    items.push_back(item);
  }
  items[0]->SetChecked(true);
  items[3]->SetChecked(true);
  EXPECT_FALSE(items[0]->GetChecked());
  items[2]->SetEnabled(false);
  items[2]->OnClick = Logger("Click");
  items[1]->OnClick = Logger("Click");

  // The item is renamed so that its log entry can be matched by name.
  items[1]->SetName("N8");
  // SetDriver installs a callback that Popup hands the popped menu to, and it returns the previous
  // driver. Restoring that driver right after keeps other tests unaffected. FindItem matches
  // captions regardless of letter case.
  auto previous = TPopupMenu::SetDriver([](TPopupMenu& popped) {
    popped.FindItem("List")->Click();  // disabled: nothing
    popped.FindItem("small ICONS")->Click();
  });
  menu->Popup(10, 20);
  TPopupMenu::SetDriver(previous);
  EXPECT_EQ(menu->PopupPoint(), (TPoint{10, 20}));
  // Only item 1's click is logged, because the disabled List item ignored Click.
  EXPECT_EQ(TakeLog(), (Log{"Click N8"}));
}

}  // namespace
