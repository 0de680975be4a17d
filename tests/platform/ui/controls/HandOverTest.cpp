/*
 * Runs windowed controls through a whole window lifetime: properties set with no window, window
 * creation through the form, changes while the window exists, user edits written into the recorded
 * window, and destruction. FBackend keeps a log of backend calls and one NativeWindow record per
 * control. Tests write to those records and then call DestroyWindows, after which the control must
 * hold the written values without having fired its events. The first test walks every creatable
 * windowed class except forms and then checks that a fixed list of class names was among them. The
 * other tests cover edits, check and radio buttons, list boxes, combo boxes and list views in
 * detail.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "RecordingBackend.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TListBox.h"
#include "TListView.h"
#include "TMemo.h"
#include "TRadioGroup.h"

namespace {

// The hand-over between a control and its native window: a control calls the backend only while
// it has one, gives a new one its whole state, passes changes on, and reads back what the user
// changed in it before it goes. The recording backend plays the widget toolkit and the user.
class HandOverTest : public ControlTest {
 protected:
  // Destroys the native windows of the host form and everything on it.
  void DestroyWindows() {
    // Destroying the form's window takes the child windows with it; the count shows none outlives
    // it.
    FForm->DestroyHandle();
    EXPECT_EQ(FBackend.WindowCount(), 0u);
  }

  RecordingBackend FBackend;
};

TEST_F(HandOverTest, EveryControlClassHandsItsStateOverBothWays) {
  std::set<std::string> tested;
  for (const ClassInfo* info : RegisteredClasses()) {
    // Abstract classes, controls without windows and forms are skipped; every other class is
    // parented to the host form.
    if (!info->CanCreate() || !info->InheritsFrom(TWinControl::StaticClass()) ||
        info->InheritsFrom(TForm::StaticClass()))
      continue;
    SCOPED_TRACE(info->Name());
    auto* control = static_cast<TWinControl*>(info->Create(FForm));
    control->SetName("ctl");
    control->SetParent(FForm);
    // The qualified call uses TControl's own text accessor for every class, bypassing any subclass
    // override.
    control->TControl::SetText("Before");
    // No window exists yet, so setting parent and text must reach the backend with no call.
    EXPECT_EQ(FBackend.TakeLog(), std::vector<std::string>{}) << "a call without a native window";

    // Creating the form's window creates the child's, which must receive text, bounds, enabled and
    // visible state at once.
    FForm->HandleNeeded();
    ASSERT_TRUE(control->HandleAllocated());
    NativeWindow* window = &FBackend.Window(*control);
    EXPECT_EQ(window->Text, control->TControl::GetText());
    EXPECT_EQ(window->Bounds, control->BoundsRect());
    EXPECT_TRUE(window->Enabled);
    EXPECT_EQ(window->Visible, control->GetVisible());

    control->TControl::SetText("Changed");
    control->SetBounds(7, 8, 60, 30);  // (an aligned control keeps some of its bounds)
    control->SetEnabled(false);
    // Visibility is flipped rather than set, so controls that start hidden are covered too.
    control->SetVisible(!control->GetVisible());
    EXPECT_EQ(window->Text, "Changed");
    EXPECT_EQ(window->Bounds, control->BoundsRect());
    EXPECT_FALSE(window->Enabled);
    EXPECT_EQ(window->Visible, control->GetVisible());

    // Writing into the record acts as a user edit, which must be read back before the window goes.
    window->Text = "Typed";
    DestroyWindows();
    EXPECT_FALSE(control->HandleAllocated());
    EXPECT_EQ(control->TControl::GetText(), "Typed");
    control->Free();
    // Clears the log so the next class starts without calls left over from this one.
    FBackend.TakeLog();
    tested.insert(info->Name());
  }
  // The fixed list catches a class dropping out of the registry walk unnoticed.
  for (const char* name : {"TEdit", "TMemo", "TMaskEdit", "TSpinEdit", "TDBEdit", "TButton", "TBitBtn", "TCheckBox",
                           "TRadioButton", "TRadioGroup", "TGroupBox", "TPanel", "TListBox", "TComboBox",
                           "TListView", "TPageControl", "TTabSheet", "TStringGrid", "TToolBar", "TAnimate"})
    EXPECT_EQ(tested.count(name), 1u) << name;
}

TEST_F(HandOverTest, EditsHandOverTheirSelection) {
  for (const ClassInfo* info : RegisteredClasses()) {
    if (!info->CanCreate() || !info->InheritsFrom(TCustomEdit::StaticClass())) continue;
    SCOPED_TRACE(info->Name());
    auto* edit = static_cast<TCustomEdit*>(info->Create(FForm));
    edit->SetParent(FForm);
    edit->TControl::SetText("12345");
    edit->SetSelStart(1);
    edit->SetSelLength(2);
    FForm->HandleNeeded();
    NativeWindow& window = FBackend.Window(*edit);
    EXPECT_EQ(window.SelStart, 1);
    EXPECT_EQ(window.SelLength, 2);
    // Moving SelStart collapses the selection, so the window's length becomes 0.
    edit->SetSelStart(3);
    EXPECT_EQ(window.SelStart, 3);
    EXPECT_EQ(window.SelLength, 0);

    // OnChange is assigned only now, so any event fired while reading back would show in the log.
    edit->OnChange = Logger("Change");
    window.Text = "1234567890";
    window.SelStart = 6;
    window.SelLength = 4;
    DestroyWindows();
    EXPECT_EQ(edit->TControl::GetText(), "1234567890");
    EXPECT_EQ(edit->GetSelStart(), 6);
    EXPECT_EQ(edit->GetSelLength(), 4);
    // A memo's Lines must follow the read-back text: one line, since it holds no break.
    if (auto* memo = dynamic_cast<TMemo*>(edit))
      EXPECT_EQ(memo->GetLines()->ToVector(), std::vector<std::string>{"1234567890"});
    EXPECT_EQ(TakeLog(), Log{}) << "reading back runs no events";
    edit->Free();
  }
}

TEST_F(HandOverTest, CheckBoxesAndRadioButtonsHandOverTheirState) {
  auto* check = Add<TCheckBox>("chkAll");
  // AllowGrayed lets the third state set in the window be read back later.
  check->SetAllowGrayed(true);
  check->SetState(cbChecked);
  auto* group = Add<TRadioGroup>("rgWhen");
  group->GetItems()->SetText("Now\r\nLater\r\nNever");
  group->SetItemIndex(0);
  FForm->HandleNeeded();
  EXPECT_EQ(FBackend.Window(*check).State, cbChecked);
  // The group has a button per item, and only the button of ItemIndex is checked.
  EXPECT_EQ(FBackend.Window(*group->Buttons(0)).State, cbChecked);
  EXPECT_EQ(FBackend.Window(*group->Buttons(1)).State, cbUnchecked);

  check->SetState(cbUnchecked);
  group->SetItemIndex(1);
  EXPECT_EQ(FBackend.Window(*check).State, cbUnchecked);
  EXPECT_EQ(FBackend.Window(*group->Buttons(0)).State, cbUnchecked);
  EXPECT_EQ(FBackend.Window(*group->Buttons(1)).State, cbChecked);

  check->OnClick = Logger("Click");
  group->OnClick = Logger("Click");
  FBackend.Window(*check).State = cbGrayed;
  FBackend.Window(*group->Buttons(1)).State = cbUnchecked;
  // The user moves the radio choice to the third button and grays the check box.
  FBackend.Window(*group->Buttons(2)).State = cbChecked;
  DestroyWindows();
  EXPECT_EQ(check->GetState(), cbGrayed);
  // The item index is taken from whichever button was checked on read-back: button 2.
  EXPECT_EQ(group->GetItemIndex(), 2);
  EXPECT_TRUE(group->Buttons(2)->GetChecked());
  EXPECT_FALSE(group->Buttons(1)->GetChecked());
  EXPECT_EQ(TakeLog(), Log{}) << "reading back runs no events";
}

TEST_F(HandOverTest, ListBoxesHandOverItemsSelectionAndScrollPosition) {
  auto* list = Add<TListBox>("lstCodes");
  list->GetItems()->SetText("a\r\nb\r\nc\r\nd\r\ne");
  list->SetMultiSelect(true);
  list->SetSelected(1, true);
  list->SetSelected(3, true);
  list->SetTopIndex(2);
  FForm->HandleNeeded();
  NativeWindow& window = FBackend.Window(*list);
  EXPECT_EQ(window.Items, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Never set directly, it reads 3, the later of the two selected items.
  EXPECT_EQ(window.ItemIndex, 3);
  // The selection goes over as a map with an entry for every item.
  EXPECT_EQ(window.Selected, (std::map<int, bool>{{0, false}, {1, true}, {2, false}, {3, true}, {4, false}}));
  EXPECT_EQ(window.TopIndex, 2);

  list->SetSelected(0, true);
  list->GetItems()->Add("f");
  list->SetTopIndex(4);
  EXPECT_EQ(window.Items.back(), "f");
  // Changes after creation pass on one by one: selection, an added item and the scroll position.
  EXPECT_TRUE(window.Selected[0]);
  EXPECT_EQ(window.TopIndex, 4);

  list->OnClick = Logger("Click");
  // Index 5 exists in the window because of the item added above.
  window.Selected = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true}, {5, true}};
  window.ItemIndex = 5;
  window.TopIndex = 1;
  DestroyWindows();
  EXPECT_EQ(list->GetItemIndex(), 5);
  // SelCount counts the entries read back as true: items 4 and 5.
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_TRUE(list->Selected(4));
  EXPECT_FALSE(list->Selected(0));
  EXPECT_EQ(list->GetTopIndex(), 1);
  EXPECT_EQ(TakeLog(), Log{}) << "reading back runs no events";
}

TEST_F(HandOverTest, ComboBoxesHandOverTheirItemAndText) {
  auto* editable = Add<TComboBox>("cboFree");
  auto* fixed = Add<TComboBox>("cboList");
  fixed->SetStyle(csDropDownList);
  // Both combos get the same items and index; only the second is a drop-down list.
  for (TComboBox* combo : {editable, fixed}) {
    combo->GetItems()->SetText("a\r\nb\r\nc");
    combo->SetItemIndex(1);
    combo->OnChange = Logger("Change");
  }
  FForm->HandleNeeded();
  EXPECT_EQ(FBackend.Window(*editable).Items, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(FBackend.Window(*editable).ItemIndex, 1);
  // The window's text follows the item index: b at index 1.
  EXPECT_EQ(FBackend.Window(*editable).Text, "b");
  fixed->SetItemIndex(2);
  EXPECT_EQ(FBackend.Window(*fixed).ItemIndex, 2);
  EXPECT_EQ(FBackend.Window(*fixed).Text, "c");

  // The editable combo gets typed text with no item chosen; the drop-down list gets a different
  // chosen item.
  FBackend.Window(*editable).ItemIndex = -1;
  FBackend.Window(*editable).Text = "a";
  FBackend.Window(*fixed).ItemIndex = 0;
  DestroyWindows();
  EXPECT_EQ(editable->GetItemIndex(), 0);  // the item of the typed text
  EXPECT_EQ(editable->GetText(), "a");
  // The drop-down list's text comes from its chosen item.
  EXPECT_EQ(fixed->GetItemIndex(), 0);
  EXPECT_EQ(fixed->GetText(), "a");
  EXPECT_EQ(TakeLog(), Log{}) << "reading back runs no events";
}

TEST_F(HandOverTest, ListViewsHandOverItemsSelectionAndCheckMarks) {
  auto* view = Add<TListView>("lvOrders");
  view->SetCheckboxes(true);
  for (const char* caption : {"a", "b", "c"}) view->GetItems()->Add()->SetCaption(caption);
  view->GetItems()->Item(1)->SetSelected(true);
  view->GetItems()->Item(2)->SetChecked(true);
  FForm->HandleNeeded();
  NativeWindow& window = FBackend.Window(*view);
  EXPECT_EQ(window.Items, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(window.Selected[1]);
  EXPECT_TRUE(window.Checked[2]);

  view->GetItems()->Item(0)->SetChecked(true);
  view->GetItems()->Item(2)->SetSelected(true);
  view->GetItems()->Add()->SetCaption("d");
  EXPECT_TRUE(window.Checked[0]);
  // Without multi-select, selecting item 2 clears item 1 in the window.
  EXPECT_FALSE(window.Selected[1]);
  EXPECT_TRUE(window.Selected[2]);
  EXPECT_EQ(window.Items.back(), "d");

  // Assigned only now, so a selection change made by reading back would be logged.
  view->OnSelectItem = TLVSelectItemEvent([this](TObject*, TListItem*, bool) { FLog.push_back("SelectItem"); });
  window.Selected = {{0, true}, {1, false}, {2, false}, {3, false}};
  window.Checked[2] = false;
  DestroyWindows();
  // The selected item read back is item 0, the one left selected in the window.
  EXPECT_EQ(view->GetSelected(), view->GetItems()->Item(0));
  EXPECT_EQ(view->SelCount(), 1);
  EXPECT_FALSE(view->GetItems()->Item(2)->GetChecked());
  EXPECT_TRUE(view->GetItems()->Item(0)->GetChecked());
  EXPECT_EQ(TakeLog(), Log{}) << "reading back runs no events";
}

}  // namespace
