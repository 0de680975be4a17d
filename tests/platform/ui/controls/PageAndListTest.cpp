/*
 * Tests the page control's tabs and the list view through the shared ControlTest fixture. Each
 * fixture's SetUp adds its control to the form under a name, fills it and hooks an event into the
 * fixture's log, so a test compares TakeLog() with the events it expects. The page tests cover
 * hidden tabs, owner drawing, OnChanging refusing a user's change, and Ctrl+Tab or tab clicks that
 * wait on the focused control's OnExit. The list view tests cover custom and text sorting,
 * selection events, handlers that change the items during deletion or deselection, header clicks
 * and in-place caption editing.
 */
#include <functional>

#include "ControlFixture.h"
#include "TEdit.h"
#include "TListView.h"
#include "TPageControl.h"
#include "TTabSheet.h"
#include "Text.h"

namespace {

// Three tab sheets, Basic, System and Periodic, are owned by the form and put on the page control
// in that order, so Page(0), Page(1) and Page(2) follow that order.
class PageControlTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    FPages = Add<TPageControl>("pgOption");
    for (const char* caption : {"Basic", "System", "Periodic"}) {
      // The sheet belongs to the form; it joins the page control only through SetPageControl on
      // the next lines.
      auto* page = new TTabSheet(FForm);
      page->SetCaption(caption);
      page->SetPageControl(FPages);
    }
    // Hooked after the pages are added, so the log holds only the changes each test itself causes.
    FPages->OnChange = Logger("Change");
  }
  // Index among all pages, hidden tabs included, unlike the tab indices that PageForTab and
  // GetTabIndex use.
  TTabSheet* Page(int i) { return FPages->Pages(i); }
  TPageControl* FPages = nullptr;
};

// With System's tab hidden, tab indices count only visible tabs: Periodic is page 2 but tab 1, and
// the hidden page has tab index -1.
TEST_F(PageControlTest, TabsCountOnlyPagesWhoseTabIsVisible) {
  EXPECT_EQ(FPages->GetActivePage(), Page(0));
  Page(1)->SetTabVisible(false);
  EXPECT_EQ(FPages->VisibleTabCount(), 2);
  EXPECT_EQ(FPages->PageForTab(1), Page(2));
  EXPECT_EQ(Page(2)->GetTabIndex(), 1);
  EXPECT_EQ(Page(1)->GetTabIndex(), -1);

  // Owner drawing hands each visible tab to OnDrawTab with its tab index and whether it is active;
  // the hidden page gets no call, so two captions come out and the active one is marked with *.
  FPages->SetOwnerDraw(true);
  std::vector<std::string> drawn;
  FPages->OnDrawTab = TDrawTabEvent([&](TWinControl*, int tab, const TRect&, bool active) {
    drawn.push_back(FPages->PageForTab(tab)->GetCaption() + (active ? "*" : ""));
  });
  FPages->PaintTabs();
  EXPECT_EQ(drawn, (std::vector<std::string>{"Basic*", "Periodic"}));

  // Moving on skips the hidden page; hiding the active page's tab moves to the next page.
  FPages->SelectNextPage(true);
  EXPECT_EQ(FPages->GetActivePage(), Page(2));
  // Periodic is now active; hiding its tab leaves only Basic visible, so the control falls back to
  // page 0.
  Page(2)->SetTabVisible(false);
  EXPECT_EQ(FPages->GetActivePage(), Page(0));
  // A single Change is logged even though the active page moved twice.
  EXPECT_EQ(TakeLog(), (Log{"Change pgOption"}));
}

// A choice made through FUi as the user goes through OnChanging and is refused while allow is
// false. SetActivePage in code bypasses it, swaps which sheet is visible and logs no Change; only
// the last user choice, once allowed, logs one.
TEST_F(PageControlTest, OnChangingCanRefuseAChangeOfTheUserButNotOneInCode) {
  bool allow = false;
  FPages->OnChanging = TChangingEvent([&](TObject*, bool& ok) { ok = allow; });
  FUi.ChooseItem("frmHost.pgOption", "System");
  EXPECT_EQ(FPages->GetActivePage(), Page(0));
  FPages->SetActivePage(Page(1));
  EXPECT_EQ(FPages->GetActivePage(), Page(1));
  EXPECT_TRUE(Page(1)->GetVisible());
  EXPECT_FALSE(Page(0)->GetVisible());
  allow = true;
  FUi.ChooseItem("frmHost.pgOption", "Periodic");
  EXPECT_EQ(FPages->GetActivePage(), Page(2));
  EXPECT_EQ(TakeLog(), (Log{"Change pgOption"}));
}

// Ctrl+Tab moves to the next page only if the focus can leave the focused edit: while OnExit takes
// the focus back the page stays, and once it lets go page 1 shows and edOther can take the focus.
TEST_F(PageControlTest, PageStaysWhenTheFocusedControlKeepsTheFocus) {
  auto* edit = Add<TEdit>("edDate", Page(0));
  auto* other = Add<TEdit>("edOther", Page(1));
  bool keep = true;
  edit->OnExit = TNotifyEvent([&](TObject*) {
    if (keep) edit->SetFocus();
  });
  FForm->Show();
  edit->SetFocus();
  FUi.PressKey(VK_TAB, SetOf(ssCtrl));
  EXPECT_EQ(FPages->GetActivePage(), Page(0));
  EXPECT_TRUE(edit->Focused());
  keep = false;
  FUi.PressKey(VK_TAB, SetOf(ssCtrl));
  EXPECT_EQ(FPages->GetActivePage(), Page(1));
  EXPECT_FALSE(edit->Focused());
  EXPECT_TRUE(other->CanFocus());
}

// A left click on a tab goes the way of Ctrl+Tab: OnChanging may refuse, OnChange follows, and a
// click beside the tabs, on the active tab or with another button changes nothing.
TEST_F(PageControlTest, ClickOnATabChoosesItsPage) {
  struct Case {
    const char* Name;
    // The middle of this tab's TabRect is clicked; -1 clicks the middle of DisplayRect instead.
    int Tab;  // whose middle is clicked; -1: below the tabs, in the page
    TMouseButton Button;
    bool Allow;
    // Index of the page expected to be active after the click; every case starts from page 0.
    int Expected;
    // Events logged by OnChanging and OnChange, in order.
    Log Events;
  };
  const std::vector<Case> cases = {
      {"another tab", 2, mbLeft, true, 2, {"Changing", "Change pgOption"}},
      {"the active tab", 0, mbLeft, true, 0, {}},
      {"inside the page", -1, mbLeft, true, 0, {}},
      {"right button", 1, mbRight, true, 0, {}},
      {"refused", 1, mbLeft, false, 0, {"Changing"}},
  };
  FForm->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reset before each case so every click starts from Basic; a change made in code logs nothing.
    FPages->SetActivePage(Page(0));
    // Hooked again in each case so the handler reads this case's Allow through the captured
    // reference c.
    FPages->OnChanging = TChangingEvent([&](TObject*, bool& ok) {
      FLog.push_back("Changing");
      ok = c.Allow;
    });
    const TRect tab = c.Tab >= 0 ? FPages->TabRect(c.Tab) : FPages->DisplayRect();
    // The middle point; a rect of Left 60, Right 120, Top 2, Bottom 22 gives (90, 12).
    const LPARAM at = MouseLParam((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    const bool left = c.Button == mbLeft;
    // Down and up go straight to the control; the down carries the matching button flag and the up
    // carries none.
    FPages->Perform(left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, SetOf(left ? ssLeft : ssRight), at);
    FPages->Perform(left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, at);
    EXPECT_EQ(FPages->GetActivePage(), Page(c.Expected));
    // The active sheet must also be visible, including when the click was refused.
    EXPECT_TRUE(Page(c.Expected)->GetVisible());
    EXPECT_EQ(TakeLog(), c.Events);
  }
}

// The focused control's exit checks run before a clicked tab turns the page, and can keep it.
TEST_F(PageControlTest, ClickedTabWaitsForTheFocusedControl) {
  auto* edit = Add<TEdit>("edDate", Page(0));
  bool keep = true;
  edit->OnExit = TNotifyEvent([&](TObject*) {
    if (keep) edit->SetFocus();
  });
  FForm->Show();
  edit->SetFocus();
  // The same middle point of the System tab is clicked twice: first while OnExit keeps the focus,
  // so page 0 and the edit's focus stay, then after keep is cleared.
  const TRect tab = FPages->TabRect(1);
  const TPoint middle{(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2};
  ::ClickControl(FPages, middle);
  EXPECT_EQ(FPages->GetActivePage(), Page(0));
  EXPECT_TRUE(edit->Focused());
  keep = false;
  ::ClickControl(FPages, middle);
  EXPECT_EQ(FPages->GetActivePage(), Page(1));
  EXPECT_FALSE(edit->Focused());
}

// A report-style list with columns Name and Created and three items, each with its date in the one
// subitem. They are added as beta, Alpha, gamma, so the list starts in that order. OnSelectItem
// logs +caption on a selection and -caption on a deselection.
class ListViewTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    FList = Add<TListView>("lstCondition");
    FList->SetViewStyle(vsReport);
    FList->GetColumns()->Add()->SetCaption("Name");
    FList->GetColumns()->Add()->SetCaption("Created");
    for (const auto& [name, date] : std::vector<std::pair<std::string, std::string>>{
             {"beta", "20050102"}, {"Alpha", "20050301"}, {"gamma", "20041231"}}) {
      TListItem* item = FList->GetItems()->Add();
      item->SetCaption(name);
      item->SubItems()->Add(date);
    }
    FList->OnSelectItem = TLVSelectItemEvent([this](TObject*, TListItem* item, bool selected) {
      FLog.push_back((selected ? "+" : "-") + item->GetCaption());
    });
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    // Captions in list order, used to check sorting.
    for (int i = 0; i < FList->GetItems()->Count(); ++i) captions.push_back(FList->GetItems()->Item(i)->GetCaption());
    return captions;
  }
  TListView* FList = nullptr;
};

TEST_F(ListViewTest, SortsByTheCallersComparisonAndKeepsTextSortingAcrossChanges) {
  // The 1 passed to CustomSort reaches the comparison as descending, so the order runs from the
  // latest Created text to the earliest: Alpha 20050301, beta 20050102, gamma 20041231.
  FList->CustomSort([](TListItem* a, TListItem* b, intptr_t descending) {
    const int order = a->SubItems()->Get(0).compare(b->SubItems()->Get(0));
    return descending ? -order : order;
  }, 1);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));

  // With stText the list sorts through OnCompare; CompareText puts Delta between beta and gamma,
  // so case is not what orders them.
  FList->SetSortType(stText);
  FList->OnCompare = TLVCompareEvent([](TObject*, TListItem* a, TListItem* b, intptr_t, int& result) {
    result = CompareText(a->GetCaption(), b->GetCaption());
  });
  FList->GetItems()->BeginUpdate();
  FList->GetItems()->Add()->SetCaption("Delta");
  EXPECT_EQ(Captions().back(), "Delta") << "sorting waits for the end of the update";
  FList->GetItems()->EndUpdate();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha", "beta", "Delta", "gamma"}));
  // With no update open, a renamed item is sorted again at once: zeta moves from first to last.
  FList->GetItems()->Item(0)->SetCaption("zeta");
  EXPECT_EQ(Captions().back(), "zeta");
}

TEST_F(ListViewTest, SelectionEventsReportTheDeselectedItemFirst) {
  // Selecting beta and then setting Selected to gamma logs beta's deselection before gamma's
  // selection, and ItemIndex follows to 2.
  FList->GetItems()->Item(0)->SetSelected(true);
  FList->SetSelected(FList->GetItems()->Item(2));
  EXPECT_EQ(TakeLog(), (Log{"+beta", "-beta", "+gamma"}));
  EXPECT_EQ(FList->GetItemIndex(), 2);

  FList->SetMultiSelect(true);
  FForm->Show();
  // Y at the middle of the first row below the header; a header 20 high with rows 16 high gives
  // 28.
  const int rowY = FList->HeaderHeight() + FList->RowHeight() / 2;
  // Ctrl+click adds the first row, beta, to gamma's selection, making two; a plain click on the
  // next row leaves Alpha alone.
  FList->Perform(WM_LBUTTONDOWN, SetOf(ssCtrl), MouseLParam(5, rowY));
  EXPECT_EQ(FList->SelCount(), 2);
  FList->Perform(WM_LBUTTONDOWN, 0, MouseLParam(5, rowY + FList->RowHeight()));
  EXPECT_EQ(FList->SelCount(), 1);
  EXPECT_EQ(FList->GetSelected()->GetCaption(), "Alpha");
}

TEST_F(ListViewTest, HandlersThatChangeTheItemsDuringDeletionOrSelectionAreSafe) {
  // Leaving multi-select deselects all but the first; the handler deletes a later selected item.
  FList->SetMultiSelect(true);
  FList->SelectAll();
  TakeLog();
  FList->OnSelectItem = TLVSelectItemEvent([this](TObject*, TListItem* item, bool selected) {
    FLog.push_back((selected ? "+" : "-") + item->GetCaption());
    if (!selected && item->GetCaption() == "Alpha") FList->GetItems()->Item(2)->Delete();
  });
  // Items are beta, Alpha, gamma, all selected. Turning multi-select off deselects Alpha, whose
  // handler deletes gamma before gamma is reached. The log therefore shows only -Alpha, and beta
  // stays the one selected item.
  FList->SetMultiSelect(false);
  EXPECT_EQ(TakeLog(), (Log{"-Alpha"}));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"beta", "Alpha"}));
  EXPECT_EQ(FList->SelCount(), 1);

  // A deletion handler that clears the list, or deletes the item being deleted once more.
  struct Case {
    const char* What;
    // Runs once, inside OnDeletion, for the first item reported.
    std::function<void(TListItem*)> Handler;
    // Items left after Delete(0); every other item of the three must be reported to OnDeletion
    // exactly once.
    size_t Remaining;
  };
  const Case cases[] = {
      {"clears", [this](TListItem*) { FList->GetItems()->Clear(); }, 0},
      {"deletes it again", [](TListItem* item) { item->Delete(); }, 2},
  };
  for (const Case& c : cases) {
    // Unhooked before Clear so the reset cannot reach the handler of the previous case, whose
    // deleted vector has gone out of scope.
    FList->OnDeletion = nullptr;
    FList->GetItems()->Clear();
    for (const char* caption : {"one", "two", "three"}) FList->GetItems()->Add()->SetCaption(caption);
    std::vector<std::string> deleted;
    FList->OnDeletion = TLVDeletedEvent([&](TObject*, TListItem* item) {
      deleted.push_back(item->GetCaption());
      if (deleted.size() == 1) c.Handler(item);
    });
    // For "clears", the handler's Clear removes the other two, so all three are reported and none
    // remain. For "deletes it again", the repeated Delete reports nothing more, leaving two.
    FList->GetItems()->Delete(0);
    EXPECT_EQ(Captions().size(), c.Remaining) << c.What;
    EXPECT_EQ(deleted.size(), 3 - c.Remaining) << c.What << ": each item is reported once";
  }
}

// The header is hit at y 2. The test relies on x 60 falling in Created and x 10 in Name; after
// SetColumnClick(false) the click on Name is not reported.
TEST_F(ListViewTest, HeaderClicksReportTheColumnUnlessColumnClicksAreOff) {
  std::vector<std::string> clicked;
  FList->OnColumnClick = TLVColumnClickEvent([&](TObject*, TListColumn* column) { clicked.push_back(column->GetCaption()); });
  FForm->Show();
  FList->Perform(WM_LBUTTONDOWN, 0, MouseLParam(60, 2));
  FList->SetColumnClick(false);
  FList->Perform(WM_LBUTTONDOWN, 0, MouseLParam(10, 2));
  EXPECT_EQ(clicked, (std::vector<std::string>{"Created"}));
}

TEST_F(ListViewTest, InPlaceEditingLetsTheHandlerChangeOrRefuseTheNewCaption) {
  TListItem* item = FList->GetItems()->Item(0);
  // OnEdited may rewrite the text or throw. An empty text becomes the old caption. A throw passes
  // out of EditItemCaption, leaves the caption as it was and ends editing.
  FList->OnEdited = TLVEditedEvent([item](TObject*, TListItem*, std::string& text) {
    if (text.empty()) text = item->GetCaption();  // keep the old name
    if (text == "taken") throw std::runtime_error("name exists");
  });
  EXPECT_TRUE(FList->EditItemCaption(item, "renamed"));
  EXPECT_EQ(item->GetCaption(), "renamed");
  EXPECT_TRUE(FList->EditItemCaption(item, ""));
  EXPECT_EQ(item->GetCaption(), "renamed");
  EXPECT_THROW(FList->EditItemCaption(item, "taken"), std::runtime_error);
  EXPECT_EQ(item->GetCaption(), "renamed");
  EXPECT_FALSE(FList->IsEditing());

  FList->SetReadOnly(true);
  // A read-only list refuses the edit and EditItemCaption returns false.
  EXPECT_FALSE(FList->EditItemCaption(item, "other"));
}

}  // namespace
