/*
 * Drives forms through the Automation helper and a headless backend to check loading from chained
 * descriptions, focus and tab movement, key handling, closing, modal loops, handle creation,
 * accelerators, alignment and message dialogs. The FormTest fixture registers the test forms,
 * creates a TTestForm owned by Application and tracks it with a weak reference, so a test may free
 * it and TearDown frees it only if it still lives, then processes whatever is still posted.
 * TTestForm writes its events into Log, which TakeLog hands over and empties. Modal tests install
 * a step with SetModalStep or queue answers by button name, and the modal loop calls them while
 * the form is modal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "Automation.h"
#include "HeadlessBackend.h"
#include "MessageQueue.h"
#include "TButton.h"
#include "TLabel.h"
#include "TScreen.h"
#include "TestForms.h"

namespace {

using Log = std::vector<std::string>;

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestForms();
    FForm = CreateObject<TTestForm>(Application);
    FFormRef = FForm;
  }
  void TearDown() override {
    if (FFormRef) FForm->Free();
    // Posted messages and released forms are handled only when messages are processed, so this
    // keeps one test's queue from reaching the next.
    Application->ProcessMessages();
  }
  Log TakeLog() {
    // A moved-from vector is valid but unspecified, so it is cleared before the form appends to it
    // again.
    Log log = std::move(FForm->Log);
    FForm->Log.clear();
    return log;
  }

  TTestForm* FForm = nullptr;
  TWeakRef<TTestForm> FFormRef;
  Automation FUi;
};

TEST_F(FormTest, DescriptionsOfTheClassChainApplyFromTheTopClassDown) {
  // Name, caption, font and components come from several descriptions in the form's class chain,
  // and components one adds, such as btnAsk inside pnlBottom, coexist with values another sets.
  EXPECT_EQ(FForm->GetName(), "frmTest");
  EXPECT_EQ(FForm->GetCaption(), "Top level");
  EXPECT_EQ(FForm->GetFont()->GetName(), "\xE5\xAE\x8B\xE4\xBD\x93");  // from the base description
  EXPECT_EQ(FForm->GetFont()->GetCharset(), GB2312_CHARSET);
  ASSERT_NE(FForm->edThird, nullptr);
  ASSERT_NE(FForm->btnAsk, nullptr);
  EXPECT_EQ(FForm->edSecond->GetText(), "from the middle");
  EXPECT_EQ(FForm->btnOk->GetCaption(), "\xE7\xA1\xAE\xE5\xAE\x9A");
  EXPECT_EQ(FForm->btnAsk->GetParent(), FForm->pnlBottom);
  EXPECT_EQ(FForm->btnOk->GetModalResult(), mrOk);
  EXPECT_EQ(FForm->GetActiveControl(), FForm->edFirst);
  EXPECT_TRUE(FForm->GetKeyPreview());
  EXPECT_FALSE(FForm->InState(csLoading));
  EXPECT_FALSE(FForm->edThird->InState(csLoading));
  // Children take the form's font unless their description set one.
  EXPECT_EQ(FForm->edThird->GetFont()->GetName(), FForm->GetFont()->GetName());
  // The panel is aligned to the bottom of the client area.
  EXPECT_EQ(FForm->pnlBottom->GetTop() + FForm->pnlBottom->GetHeight(), FForm->GetClientHeight());
  EXPECT_EQ(FForm->pnlBottom->GetWidth(), FForm->GetClientWidth());
}

TEST_F(FormTest, HandlersBindToPublishedMethodsByName) {
  TMethod handler = GetMethodProp(*FForm->btnOk, "OnClick");
  EXPECT_EQ(handler.Name, "OkClick");
  // The bound handler equals the TMethod found by name on the form, while btnCancel's OnClick is
  // unassigned.
  EXPECT_EQ(handler, MethodByName(*FForm, "OkClick"));
  EXPECT_FALSE(GetMethodProp(*FForm->btnCancel, "OnClick").Assigned());
}

TEST_F(FormTest, TabMovesThroughTheTabOrderWithEnterAndExitEvents) {
  // Tab order after both descriptions: edFirst, edThird, edSecond, pnlBottom (btnOk, btnCancel, btnAsk).
  FForm->Show();
  EXPECT_EQ(FUi.FocusedControl(), FForm->edFirst);
  EXPECT_EQ(TakeLog(), (Log{"Enter edFirst"}));

  // Three tabs pass edThird and edSecond; reaching btnOk first enters its parent pnlBottom, so the
  // log has both Enter events, parent before child.
  FUi.PressKey(VK_TAB);
  FUi.PressKey(VK_TAB);
  FUi.PressKey(VK_TAB);
  EXPECT_EQ(FUi.FocusedControl(), FForm->btnOk);
  EXPECT_EQ(TakeLog(), (Log{"Exit edFirst", "Enter edThird", "Exit edThird", "Enter edSecond", "Exit edSecond",
                            "Enter pnlBottom", "Enter btnOk"}));

  // Shift+Tab from btnOk goes back to edSecond, exiting the button before its panel.
  FUi.PressKey(VK_TAB, SetOf(ssShift));
  EXPECT_EQ(FUi.FocusedControl(), FForm->edSecond);
  EXPECT_EQ(TakeLog(), (Log{"Exit btnOk", "Exit pnlBottom", "Enter edSecond"}));

  // btnAsk is last in the tab order, so one Tab from it goes round to the start.
  FForm->btnAsk->SetFocus();
  FUi.PressKey(VK_TAB);
  EXPECT_EQ(FUi.FocusedControl(), FForm->edFirst);  // wraps around
}

TEST_F(FormTest, ExitHandlerSeesTheNewActiveControlAndCanKeepTheFocus) {
  FForm->Show();
  TakeLog();
  TWinControl* activeDuringExit = nullptr;
  // The handler reads ActiveControl while edFirst is being left; by then the form already names
  // the new control.
  FForm->edFirst->OnExit = TNotifyEvent([&](TObject*) { activeDuringExit = FForm->GetActiveControl(); });
  FForm->edThird->SetFocus();
  EXPECT_EQ(activeDuringExit, FForm->edThird);

  // With RefuseExitOf naming edThird, a click on btnOk must leave the focus where it was.
  FForm->RefuseExitOf = "edThird";
  TakeLog();
  FUi.Click("frmTest.pnlBottom.btnOk");
  EXPECT_EQ(FUi.FocusedControl(), FForm->edThird);
  EXPECT_EQ(FForm->GetActiveControl(), FForm->edThird);
  // The refused move drops the enter events and the click itself.
  EXPECT_EQ(TakeLog(), (Log{"Exit edThird"}));
}

TEST_F(FormTest, KeyPreviewLetsTheFormSeeKeysFirst) {
  FForm->Show();
  uint16_t seenByEdit = 0;
  FForm->edFirst->OnKeyDown = TKeyEvent([&](TObject*, uint16_t& key, TShiftState) { seenByEdit = key; });
  TakeLog();

  FUi.PressKey(VK_F2);  // the form consumes F2
  EXPECT_EQ(seenByEdit, 0);
  FUi.PressKey(VK_F3);
  EXPECT_EQ(seenByEdit, VK_F3);
  FUi.PressKey(VK_TAB, SetOf(ssCtrl));  // not a dialog key with Ctrl: the form sees it
  // The log records key codes in decimal: VK_F2 is 113, VK_F3 114 and VK_TAB 9.
  EXPECT_EQ(TakeLog(), (Log{"FormKeyDown 113", "FormKeyDown 114", "FormKeyDown 9 Ctrl"}));
  EXPECT_EQ(FUi.FocusedControl(), FForm->edFirst);

  // Without preview the form no longer sees F2, so the edit gets it and nothing is logged.
  FForm->SetKeyPreview(false);
  FUi.PressKey(VK_F2);
  EXPECT_EQ(seenByEdit, VK_F2);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(FormTest, EnterKeyPressedInTheFormMovesToTheNextControl) {
  FForm->Show();
  // Enter moves like Tab, from edFirst to edThird, the next in tab order.
  FUi.PressKey(VK_RETURN);
  EXPECT_EQ(FUi.FocusedControl(), FForm->edThird);
}

TEST_F(FormTest, TypingFiresChangeEventsAndReachesTheText) {
  FForm->Show();
  FUi.Type("frmTest.edThird", "A1\xE4\xB8\xAD");
  EXPECT_EQ(FForm->edThird->GetText(), "A1\xE4\xB8\xAD");
  EXPECT_EQ(FUi.ReadText("frmTest.edThird", "Text"), "A1\xE4\xB8\xAD");
  Log changes;
  for (const std::string& entry : TakeLog())
    if (entry.rfind("Change", 0) == 0) changes.push_back(entry);
  EXPECT_EQ(changes, (Log{"Change A", "Change A1", "Change A1\xE4\xB8\xAD"}));
}

TEST_F(FormTest, PostedCloseRequestClosesOnlyWhenMessagesAreProcessed) {
  FForm->CloseAction = caFree;
  FForm->Show();
  TakeLog();
  // PostMessage only queues WM_CLOSE; the form stays visible and logs nothing until the queue is
  // processed.
  ASSERT_TRUE(PostMessage(FForm, WM_CLOSE));
  EXPECT_TRUE(FForm->GetVisible());
  EXPECT_TRUE(FForm->Log.empty());
  bool destroyed = false;
  // Installed after posting, the handler still runs because the close with caFree destroys the
  // form during ProcessMessages.
  FForm->OnDestroy = TNotifyEvent([&](TObject*) { destroyed = true; });
  FUi.ProcessMessages();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(FFormRef);
  EXPECT_EQ(Screen->FindForm("frmTest"), nullptr);
}

TEST_F(FormTest, MessagesForADestroyedFormAreDropped) {
  PostMessage(FForm, WM_CLOSE);
  PostMessage(FForm, WM_USER + 1);
  EXPECT_EQ(MessageQueue::Instance().Count(), 2u);
  // Freeing the form removes both of its queued messages, so processing afterwards has nothing to
  // deliver to it.
  FForm->Free();
  EXPECT_EQ(MessageQueue::Instance().Count(), 0u);
  FUi.ProcessMessages();
}

TEST_F(FormTest, CloseActionsHideMinimiseFreeOrKeepTheForm) {
  struct Case {
    TCloseAction Action;
    bool Visible;
    TWindowState State;
  };
  // caNone keeps the form shown, caHide hides it and caMinimize keeps it visible but minimised;
  // each pass resets the window state and hides the form so the next starts alike.
  for (Case c : {Case{caNone, true, wsNormal}, Case{caHide, false, wsNormal}, Case{caMinimize, true, wsMinimized}}) {
    SCOPED_TRACE(static_cast<int>(c.Action));
    FForm->CloseAction = c.Action;
    FForm->SetWindowState(wsNormal);
    FForm->Show();
    FForm->Close();
    EXPECT_EQ(FForm->GetVisible(), c.Visible);
    EXPECT_EQ(FForm->GetWindowState(), c.State);
    FForm->Hide();
  }
  // caFree is kept out of the loop because it ends the form's life: Close only releases it, and
  // the queue frees it.
  FForm->CloseAction = caFree;
  FForm->Show();
  FForm->Close();
  EXPECT_TRUE(FFormRef);  // released, not yet freed
  FUi.ProcessMessages();
  EXPECT_FALSE(FFormRef);
}

TEST_F(FormTest, CloseQueryCanRefuse) {
  FForm->Show();
  TakeLog();
  // Refusing in OnCloseQuery stops the close before anything is logged, whereas a completed close
  // ends the log with "Close".
  FForm->OnCloseQuery = TCloseQueryEvent([](TObject*, bool& canClose) { canClose = false; });
  FForm->Close();
  EXPECT_TRUE(FForm->GetVisible());
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(FormTest, ShowModalRunsUntilAButtonSetsTheModalResult) {
  // The step runs inside the modal loop; "@" in a path stands for the modal form, so it types into
  // FForm's edFirst and clicks its btnOk, whose mrOk ends the loop.
  FUi.SetModalStep([&](TForm& form) {
    EXPECT_EQ(&form, FForm);
    EXPECT_TRUE(form.IsModal());
    FUi.Type("@.edFirst", "x");
    FUi.Click("@.btnOk");
  });
  EXPECT_EQ(FForm->ShowModal(), mrOk);
  EXPECT_FALSE(FForm->GetVisible());
  EXPECT_FALSE(FForm->IsModal());
  EXPECT_EQ(FForm->edFirst->GetText(), "x");
  Log log = TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "OkClick"), log.end());
  EXPECT_EQ(log.back(), "Close");
}

TEST_F(FormTest, EscapeInAModalFormCancelsIt) {
  FUi.SetModalStep([&](TForm&) { FUi.PressKey(VK_ESCAPE); });
  EXPECT_EQ(FForm->ShowModal(), mrCancel);
}

TEST_F(FormTest, OnCloseWithCaNoneKeepsTheModalLoopRunning) {
  int steps = 0;
  FForm->CloseAction = caNone;
  FUi.SetModalStep([&](TForm& form) {
    // With caNone each mrOk is refused and the loop calls the step again; on the third step the
    // close hides the form and the loop returns mrOk.
    if (++steps == 3) FForm->CloseAction = caHide;
    form.SetModalResult(mrOk);
  });
  EXPECT_EQ(FForm->ShowModal(), mrOk);
  EXPECT_EQ(steps, 3);
}

TEST_F(FormTest, ADialogInsideAModalFormIsAnsweredByButtonName) {
  // Answers are consumed in order, one per dialog: btnAsk runs AskClick, whose dialog takes "No"
  // and stores mrNo in Answer, then btnOk ends the form's own loop, leaving none queued.
  FUi.AnswerNextDialog("btnAsk");  // the form itself
  FUi.AnswerNextDialog("No");      // the dialog AskClick opens
  FUi.AnswerNextDialog("btnOk");   // the form again
  EXPECT_EQ(FForm->ShowModal(), mrOk);
  EXPECT_EQ(FForm->Answer, mrNo);
  EXPECT_EQ(FUi.PendingAnswers(), 0u);
}

TEST_F(FormTest, ModalLoopWithoutDriverFailsInsteadOfWaiting) {
  // With no driver nothing could end the loop, so ShowModal throws at once and the form must come
  // out hidden and no longer modal.
  ModalDriver previous = Application->SetModalDriver(nullptr);
  EXPECT_THROW(FForm->ShowModal(), EModalError);
  Application->SetModalDriver(std::move(previous));
  EXPECT_FALSE(FForm->GetVisible());
  EXPECT_FALSE(FForm->IsModal());
  EXPECT_EQ(Application->ModalForm(), nullptr);
}

TEST_F(FormTest, ADriverThatNeverClosesTheFormIsStopped) {
  int steps = 0;
  FUi.SetModalStep([&](TForm&) { ++steps; });
  EXPECT_THROW(FForm->ShowModal(), EModalError);
  // The loop gives up after a bounded number of steps, more than 100, and still clears the modal
  // state.
  EXPECT_GT(steps, 100);
  EXPECT_FALSE(FForm->IsModal());
}

TEST_F(FormTest, AnsweringWithAMissingButtonFailsLoudly) {
  FUi.AnswerNextDialog("btnNope");
  // An answer naming a button the form lacks throws from inside the loop, and the modal state is
  // still cleared.
  EXPECT_THROW(FForm->ShowModal(), EAutomationError);
  EXPECT_FALSE(FForm->IsModal());
}

TEST_F(FormTest, ReleaseDuringTheModalLoopWaitsUntilTheLoopEnds) {
  // Release during the loop only marks the form for freeing; the loop ends with mrCancel and the
  // form lives until messages are processed.
  FUi.SetModalStep([&](TForm& form) { static_cast<TForm&>(form).Release(); });
  EXPECT_EQ(FForm->ShowModal(), mrCancel);
  EXPECT_TRUE(FFormRef);
  FUi.ProcessMessages();
  EXPECT_FALSE(FFormRef);
}

TEST_F(FormTest, FocusingAControlOfAHiddenFormFails) {
  // The form is not shown yet, so its controls cannot take the focus; once shown, a disabled
  // control still cannot.
  EXPECT_THROW(FForm->edThird->SetFocus(), EInvalidOperation);
  FForm->Show();
  FForm->edThird->SetEnabled(false);
  EXPECT_FALSE(FForm->edThird->CanFocus());
  EXPECT_THROW(FUi.Focus("frmTest.edThird"), EInvalidOperation);
  // Automation reports a click on a control that cannot be focused as its own EAutomationError.
  EXPECT_THROW(FUi.Click("frmTest.edThird"), EAutomationError);
}

TEST_F(FormTest, HidingTheFocusedControlMovesTheFocusAway) {
  FForm->Show();
  TakeLog();
  // Hiding the focused control fires its exit event and leaves nothing focused instead of moving
  // to the next control.
  FForm->edFirst->Hide();
  EXPECT_EQ(FUi.FocusedControl(), nullptr);
  EXPECT_EQ(FForm->GetActiveControl(), nullptr);
  EXPECT_EQ(TakeLog(), (Log{"Exit edFirst"}));
}

TEST_F(FormTest, FreeingTheFocusedControlForgetsItWithoutEvents) {
  FForm->Show();
  TakeLog();
  FForm->edFirst->Free();
  EXPECT_EQ(FForm->edFirst, nullptr);  // the field is cleared with the component
  EXPECT_EQ(FUi.FocusedControl(), nullptr);
  EXPECT_EQ(FForm->GetActiveControl(), nullptr);
  EXPECT_TRUE(TakeLog().empty());
  // With nothing focused, Tab goes to the first control left in the tab order, now edThird.
  FUi.PressKey(VK_TAB);
  EXPECT_EQ(FUi.FocusedControl(), FForm->edThird);
}

TEST_F(FormTest, FocusChangedNotificationReachesTheFormAndListeners) {
  std::vector<TWinControl*> recorded;
  // The listener receives the newly focused control on each change: Show focuses edFirst, then
  // SetFocus edSecond.
  FForm->Focus().AddListener([&](TWinControl*, TWinControl* now, TFocusReason) { recorded.push_back(now); });
  FForm->Show();
  FForm->edSecond->SetFocus();
  EXPECT_EQ(recorded, (std::vector<TWinControl*>{FForm->edFirst, FForm->edSecond}));
}

TEST_F(FormTest, AutomationFindsComponentsByNamePath) {
  EXPECT_EQ(Automation::Find("frmTest.btnAsk"), FForm->btnAsk);
  // Paths match without regard to case; a missing name anywhere in the path gives null from Find
  // and EAutomationError from Get.
  EXPECT_EQ(Automation::Find("FRMTEST.BTNASK"), FForm->btnAsk);
  EXPECT_EQ(Automation::Find("frmTest.nothing"), nullptr);
  EXPECT_EQ(Automation::Find("frmNone.btnAsk"), nullptr);
  EXPECT_THROW(Automation::Get("frmTest.nothing"), EAutomationError);
  FUi.Write("frmTest.btnAsk", "Caption", Variant("Frage"));
  EXPECT_EQ(FUi.Read("frmTest.btnAsk", "Caption").ToString(), "Frage");
  EXPECT_THROW(FUi.ChooseItem("frmTest.btnAsk", "x"), EInvalidOperation);
}

TEST_F(FormTest, PositionCentresTheFormWhenShown) {
  FForm->SetBounds(0, 0, 400, 200);
  // Screen centring of a 400 x 200 form: (1024 - 400) / 2 = 312 and (768 - 200) / 2 = 284.
  FForm->SetPosition(poScreenCenter);
  FForm->Show();
  EXPECT_EQ(FForm->BoundsRect(), Bounds(312, 284, 400, 200));  // on the 1024 x 768 screen
  FForm->Hide();
  TObjectPtr<TForm> child(CreateObject<TForm>(FForm));
  child->SetBounds(0, 0, 100, 50);
  // The owner form keeps its last bounds after Hide: its centre is (312 + 200, 284 + 100) = (512,
  // 384), so the 100 x 50 child starts at (512 - 50, 384 - 25) = (462, 359).
  child->SetPosition(poOwnerFormCenter);
  child->Show();
  EXPECT_EQ(child->BoundsRect(), Bounds(462, 359, 100, 50));
}

// The windowed controls under `control`, parents before their children, children in z-order.
void CollectWindowed(TWinControl& control, std::vector<TWinControl*>& list) {
  list.push_back(&control);
  for (int i = 0; i < control.ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(control.Controls(i))) CollectWindowed(*child, list);
}

TEST_F(FormTest, HandlesAreMadeOnDemandParentsFirstWithTheirChildren) {
  HeadlessBackend backend;
  Backend* previous = SetBackend(&backend);
  EXPECT_FALSE(FForm->HandleAllocated());
  backend.StartRecording();
  // Asking one button for its handle creates handles for every windowed control of the form, in
  // the order CollectWindowed visits, not only for the button and its parents.
  THandle handle = FForm->btnOk->Handle();
  EXPECT_NE(handle, THandle{0});
  // A second call returns the same handle, and FindControl maps it back to the button.
  EXPECT_EQ(FForm->btnOk->Handle(), handle);
  EXPECT_EQ(FindControl(handle), FForm->btnOk);
  std::vector<TWinControl*> windowed;
  CollectWindowed(*FForm, windowed);
  Log expected;
  for (TWinControl* control : windowed) expected.push_back("CreateHandle " + FForm->GetName() +
                                                           (control == FForm ? "" : "." + control->GetName()));
  Log created;
  std::copy_if(backend.Log().begin(), backend.Log().end(), std::back_inserter(created),
               [](const std::string& line) { return line.starts_with("CreateHandle"); });
  EXPECT_EQ(created, expected);

  // Off its parent a control has no native window; on a parent with one it gets its own at once.
  backend.ClearLog();
  FForm->btnOk->SetParent(nullptr);
  EXPECT_FALSE(FForm->btnOk->HandleAllocated());
  EXPECT_EQ(FindControl(handle), nullptr);
  FForm->btnOk->SetParent(FForm);
  EXPECT_TRUE(FForm->btnOk->HandleAllocated());
  backend.StopRecording();
  // Removing the parent destroyed the button's handle first, and reparenting created exactly one
  // new one.
  EXPECT_EQ(backend.Log().front(), "DestroyHandle frmTest.btnOk");
  EXPECT_EQ(std::count(backend.Log().begin(), backend.Log().end(), "CreateHandle frmTest.btnOk"), 1);
  // The handles were made by the local backend, so they are destroyed before the previous backend
  // is restored and the local one goes out of scope.
  FForm->DestroyHandle();
  SetBackend(previous);
}

TEST_F(FormTest, AnExceptionOfAFormEventLeavesTheModalStateBehind) {
  FUi.SetModalStep([](TForm& form) { form.SetModalResult(mrOk); });
  // Each handler throws during one phase of ShowModal: showing, hiding or deactivating. Each time
  // the form must end up not modal and Application without a modal form, and the final ShowModal
  // checks the loop still works.
  for (TNotifyEvent TForm::*event : {&TForm::OnShow, &TForm::OnHide, &TForm::OnDeactivate}) {
    FForm->*event = TNotifyEvent([](TObject*) { throw std::runtime_error("handler failed"); });
    EXPECT_THROW(FForm->ShowModal(), std::runtime_error);
    FForm->*event = nullptr;
    EXPECT_FALSE(FForm->IsModal());
    EXPECT_EQ(Application->ModalForm(), nullptr);
    FForm->Hide();
  }
  EXPECT_EQ(FForm->ShowModal(), mrOk);
}

TEST_F(FormTest, AStepMayInstallAnotherModalDriver) {
  // The captured copy of note is read after the step has replaced the driver, so seen equals note
  // only if the running lambda's captures are still intact.
  const std::string note = "a text too long to be kept inside the string object";
  std::string seen;
  ModalDriver previous = Application->SetModalDriver([&seen, note](TForm&) {
    Application->SetModalDriver([](TForm& form) { form.SetModalResult(mrOk); });
    seen = note;  // the running driver is still whole
  });
  EXPECT_EQ(FForm->ShowModal(), mrOk);
  Application->SetModalDriver(std::move(previous));
  EXPECT_EQ(seen, note);
}

TEST_F(FormTest, ARenamedComponentLeavesNoDanglingField) {
  TTestEdit* edit = FForm->edSecond;
  // The form clears its field although the component no longer bears the name edSecond.
  edit->SetName("edRenamed");
  edit->Free();
  EXPECT_EQ(FForm->edSecond, nullptr);
}

TEST_F(FormTest, NextDialogControlFocusesTheControlOfAHandle) {
  FForm->Show();
  auto* gone = new TTestEdit(FForm);
  gone->SetParent(FForm);
  const THandle goneHandle = gone->Handle();
  gone->Free();
  // In WM_NEXTDLGCTL a nonzero lParam marks wParam as a control handle; the handle of a freed
  // control is ignored and the focus stays on edFirst.
  PostMessage(FForm, WM_NEXTDLGCTL, goneHandle, 1);
  FUi.ProcessMessages();
  EXPECT_EQ(FUi.FocusedControl(), FForm->edFirst);
  PostMessage(FForm, WM_NEXTDLGCTL, FForm->edSecond->Handle(), 1);
  FUi.ProcessMessages();
  EXPECT_EQ(FUi.FocusedControl(), FForm->edSecond);
}

// A shown form with an edit that has the focus and a panel holding the target of a move, and a
// second shown form.
struct FocusScene {
  TObjectPtr<TForm> Form{CreateObject<TForm>(nullptr)};
  TObjectPtr<TForm> Other{CreateObject<TForm>(nullptr)};
  // From is the first control created and parented, and Form is shown after Other, so From holds
  // the focus once the constructor returns, as the test asserts.
  TTestEdit* From = new TTestEdit(Form.get());
  TTestPanel* Panel = new TTestPanel(Form.get());
  TTestEdit* Target = new TTestEdit(Form.get());

  FocusScene() {
    From->SetParent(Form.get());
    Panel->SetParent(Form.get());
    Target->SetParent(Panel);
    Other->Show();
    Form->Show();
  }
};

TEST(FocusTest, AMoveToAControlOutOfReachStopsWithoutFocusingIt) {
  struct Case {
    const char* Name;
    std::function<void(FocusScene&)> Arrange;
  };
  // Each arrangement puts the target out of reach before the move or during the exit and enter
  // events the move fires, and SetFocusedControl must then report false and leave it unfocused.
  const Case cases[] = {
      {"on another form", [](FocusScene& s) { s.Target->SetParent(s.Other.get()); }},
      {"moved to another form on exit",
       [](FocusScene& s) { s.From->OnExit = TNotifyEvent([&s](TObject*) { s.Target->SetParent(s.Other.get()); }); }},
      {"moved to another form on entering its parent",
       [](FocusScene& s) { s.Panel->OnEnter = TNotifyEvent([&s](TObject*) { s.Target->SetParent(s.Other.get()); }); }},
      {"moved out of its parent on entering it",
       [](FocusScene& s) { s.Panel->OnEnter = TNotifyEvent([&s](TObject*) { s.Target->SetParent(s.Form.get()); }); }},
      {"freed on exit", [](FocusScene& s) { s.From->OnExit = TNotifyEvent([&s](TObject*) { s.Target->Free(); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FocusScene scene;
    ASSERT_EQ(scene.Form->Focus().FocusedControl(), scene.From);
    // Saved before Arrange, which may reparent or free Target.
    TWinControl* target = scene.Target;
    c.Arrange(scene);
    EXPECT_FALSE(scene.Form->Focus().SetFocusedControl(target, TFocusReason::Direct));
    EXPECT_NE(scene.Form->Focus().FocusedControl(), target);
    // Clears the handler that captures the scene before the scene is destroyed.
    scene.From->OnExit = nullptr;
  }
}

TEST(AcceleratorTest, MarkedLettersReachTheLabelsControlAndTheButton) {
  Automation ui;
  TObjectPtr<TForm> form(CreateObject<TForm>(nullptr));
  form->SetName("frmAccel");
  auto* other = new TTestEdit(form.get());
  other->SetName("edOther");
  other->SetParent(form.get());
  auto* name = new TTestEdit(form.get());
  name->SetParent(form.get());
  auto* label = new TLabel(form.get());
  label->SetCaption("&Name");
  label->SetFocusControl(name);
  label->SetParent(form.get());
  auto* ok = new TButton(form.get());
  ok->SetCaption("&OK");
  ok->SetParent(form.get());
  int clicks = 0;
  ok->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
  form->Show();

  struct Case {
    const char* Name;
    std::function<void()> Press;
    TWinControl* Focused;
    int Clicks;
  };
  // Alt+N goes through the label's marked letter to its FocusControl; Alt+O clicks the OK button
  // without moving the focus. Letters typed into an edit stay text, but a plain letter sent to a
  // button still acts as an accelerator.
  const Case cases[] = {
      {"Alt+N", [&] { ui.PressKey('N', SetOf(ssAlt)); }, name, 0},
      {"Alt+O", [&] { ui.PressKey('O', SetOf(ssAlt)); }, other, 1},
      {"letters typed into an edit", [&] { ui.Type("frmAccel.edOther", "no"); }, other, 0},
      {"a letter typed on a button", [&] {
         ok->SetFocus();
         ok->Perform(WM_CHAR, U'n');
       },
       name, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts with edOther focused and no clicks counted.
    other->SetFocus();
    clicks = 0;
    c.Press();
    EXPECT_EQ(ui.FocusedControl(), c.Focused);
    EXPECT_EQ(clicks, c.Clicks);
  }
  // Only the edit case typed text, so "no" shows its letters reached the edit.
  EXPECT_EQ(other->GetText(), "no");
}

TEST(AlignTest, AFailingResizeHandlerDoesNotStopLaterAlignment) {
  TObjectPtr<TForm> form(CreateObject<TForm>(nullptr));
  auto* panel = new TTestPanel(form.get());
  panel->SetParent(form.get());
  panel->SetAlign(alTop);
  panel->OnResize = TNotifyEvent([](TObject*) { throw std::runtime_error("resize failed"); });
  // The first resize throws out of SetBounds; once the handler is cleared, a later resize must
  // still realign the top-aligned panel across the full client width.
  EXPECT_THROW(form->SetBounds(0, 0, 500, 300), std::runtime_error);
  panel->OnResize = nullptr;
  form->SetBounds(0, 0, 600, 300);
  EXPECT_EQ(panel->GetWidth(), form->GetClientWidth());
}

TEST(MessageDialogTest, ButtonsAreNamedComponentsWithReplaceableCaptions) {
  // mtConfirmation gives the caption Confirm; the message label and each button are components
  // named Message, Yes, No and Cancel, each button with its modal result, and mbYesNoCancel makes
  // no OK button.
  TObjectPtr<TForm> dialog(CreateMessageDialog("Save?", mtConfirmation, mbYesNoCancel));
  EXPECT_EQ(dialog->GetCaption(), "Confirm");
  EXPECT_EQ(GetPropText(*dialog->FindComponent("Message"), "Caption"), "Save?");
  struct Case {
    const char* Name;
    const char* Result;
  };
  for (Case c : {Case{"Yes", "mrYes"}, Case{"No", "mrNo"}, Case{"Cancel", "mrCancel"}}) {
    TComponent* button = dialog->FindComponent(c.Name);
    ASSERT_NE(button, nullptr) << c.Name;
    EXPECT_EQ(GetPropText(*button, "ModalResult"), c.Result);
  }
  EXPECT_EQ(dialog->FindComponent("OK"), nullptr);
  // A caption set by name sticks, so button texts can be replaced.
  SetPropText(*dialog->FindComponent("Yes"), "Caption", "\xE6\x98\xAF");
  EXPECT_EQ(GetPropText(*dialog->FindComponent("Yes"), "Caption"), "\xE6\x98\xAF");
}

TEST(MessageDialogTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
  Automation ui;
  struct Case {
    TMsgDlgButtons Buttons;
    uint16_t Key;
    int Expected;
  };
  // Enter presses the default, the first button; Escape picks Cancel, else No, and with a lone OK
  // it answers mrOk.
  for (Case c :
       {Case{mbYesNoCancel, VK_RETURN, mrYes}, Case{mbYesNoCancel, VK_ESCAPE, mrCancel}, Case{mbYesNo, VK_ESCAPE, mrNo},
        Case{SetOf(mbOK), VK_ESCAPE, mrOk}, Case{mbOKCancel, VK_RETURN, mrOk}}) {
    ui.SetModalStep([&](TForm&) { ui.PressKey(c.Key); });
    EXPECT_EQ(MessageDlg("?", mtWarning, c.Buttons), c.Expected);
  }
}

TEST(MessageDialogTest, MessageBoxAnswersTheClassicIdentifiers) {
  Automation ui;
  ui.AnswerNextDialog("No");
  // MessageBox returns the ID constant of the pressed button, and with no button flags it shows
  // OK.
  EXPECT_EQ(Application->MessageBox("Go on?", "Title", MB_YESNO | MB_ICONQUESTION), IDNO);
  ui.AnswerNextDialog("OK");
  EXPECT_EQ(Application->MessageBox("Done", "Title"), IDOK);
}

}  // namespace
