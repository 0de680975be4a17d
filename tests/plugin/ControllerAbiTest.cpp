// The controller as a host sees it through the C interface: the table and fields, the neutral
// answers without a form, the events, the life of the form, and libraries assembled without their
// class registrations.
#include <gtest/gtest.h>

#include "AbiBridge.h"
#include "PluginHarness.h"

namespace {

// Fixture sharing one TInstallation across the whole suite: created in SetUpTestSuite and deleted
// in TearDownTestSuite. Each test gets its own TPluginHarness built on it.
class ControllerAbi : public testing::Test {
 protected:
  static void SetUpTestSuite() { Installation = new TInstallation(); }
  static void TearDownTestSuite() { delete Installation; }
  static TInstallation* Installation;
  // Dereferences Installation at fixture construction, which gtest runs only after SetUpTestSuite.
  TPluginHarness Host{*Installation};
};

TInstallation* ControllerAbi::Installation = nullptr;

// Fetches the version as a wide string, converts it and frees the plug-in's string. A controller
// without a form yields "".
std::string VersionText(KwController* controller) {
  KwWideString text = nullptr;
  controller->vtbl->GetVersionText(controller, &text);
  std::string result = FromKwWideString(text);
  KwWideStringFree(text);
  return result;
}

// Runs ShowFormModal and converts the result variant before clearing it, so the returned Variant
// owns no plug-in memory.
Variant ModalResult(KwController* controller) {
  KwVariant result;
  KwVariantInit(&result);
  controller->vtbl->ShowFormModal(controller, &result);
  Variant value = FromKwVariant(result);
  KwVariantClear(&result);
  return value;
}

}  // namespace

TEST_F(ControllerAbi, NewControllerHasEmptyFieldsAndTheDestructorBeforeSlotZero) {
  // release() takes the controller out of its owning pointer, so the test can destroy it by hand
  // with KwControllerDestroy.
  KwController* raw = TPluginHarness::Plugin().CreateController().release();
  EXPECT_NE(KwControllerTableOf(raw)->Destroy, nullptr);
  EXPECT_EQ(raw->HostObject.vt, KW_VT_EMPTY);
  EXPECT_EQ(raw->ResultKind, 0);
  EXPECT_EQ(raw->ResultValue.vt, KW_VT_EMPTY);
  EXPECT_EQ(raw->OnControllerEvent.Code, nullptr);
  KwControllerDestroy(raw);
}

TEST_F(ControllerAbi, WithoutAFormEveryOperationAnswersItsNeutralValue) {
  TControllerPtr c = Host.NewController();
  KwController* self = c.get();
  EXPECT_EQ(VersionText(self), "");
  EXPECT_EQ(self->vtbl->GetFormVisible(self), KW_FALSE);
  EXPECT_EQ(self->vtbl->GetFormHandle(self), 0u);
  // Without a form the modal call still answers, with integer 2.
  EXPECT_EQ(ModalResult(self), Variant(int32_t{2}));
  EXPECT_EQ(self->vtbl->IsFormFreed(self), 1);
  KwVariant info;
  KwVariantInit(&info);
  info.vt = KW_VT_INTEGER;
  info.i32 = 77;
  // A failing GetFormInfo returns -1 and leaves the caller's variant alone, so the integer 77
  // survives.
  EXPECT_EQ(self->vtbl->GetFormInfo(self, &info), -1);
  EXPECT_EQ(info.vt, KW_VT_INTEGER);
  EXPECT_EQ(info.i32, 77);
  KwVariant command;
  // A two-element array, true and {0}, is used for both ExecuteCommand and NotifyForm kind 9.
  ToKwVariant(Variant::ArrayOf({true, Variant::ArrayOf({0})}), command);
  EXPECT_EQ(self->vtbl->ExecuteCommand(self, &command), -1);
  EXPECT_EQ(self->vtbl->NotifyForm(self, 9, 0, &command), -1);
  KwVariantClear(&command);
  // Showing and double freeing a controller with no form must raise no events and must not crash.
  self->vtbl->SetFormVisible(self, KW_TRUE);
  self->vtbl->FreeForm(self);
  self->vtbl->FreeForm(self);
  EXPECT_TRUE(Host.Events.empty());
}

TEST_F(ControllerAbi, EventSlotsReachTheReceiver) {
  TControllerPtr c = Host.NewController();
  KwController* self = c.get();
  self->vtbl->DoCustomEvent(self);
  self->vtbl->DoFormCreated(self);
  self->vtbl->FireEvent(self, 4711);
  self->vtbl->NoOperation(self);
  // DoCustomEvent reports 320, DoFormCreated 256, FireEvent passes its own code through, and
  // NoOperation raises nothing.
  EXPECT_EQ(Host.Events, (std::vector<int32_t>{320, 256, 4711}));
  // Zeroing the event slot stops delivery, so the later custom event leaves the count at 3.
  self->OnControllerEvent = {};
  self->vtbl->DoCustomEvent(self);
  EXPECT_EQ(Host.Events.size(), 3u);
}

TEST_F(ControllerAbi, FormLifeThroughTheSlots) {
  // InitialisedController raises only 256, and the form starts hidden.
  TControllerPtr c = Host.InitialisedController();
  KwController* self = c.get();
  EXPECT_EQ(Host.Events, (std::vector<int32_t>{256}));
  EXPECT_EQ(VersionText(self), "890607");
  EXPECT_EQ(self->vtbl->IsFormFreed(self), 0);
  EXPECT_EQ(self->vtbl->GetFormVisible(self), KW_FALSE);
  self->vtbl->SetFormVisible(self, KW_TRUE);
  EXPECT_EQ(self->vtbl->GetFormVisible(self), KW_TRUE);
  EXPECT_NE(self->vtbl->GetFormHandle(self), 0u);

  KwVariant info;
  KwVariantInit(&info);
  ASSERT_EQ(self->vtbl->GetFormInfo(self, &info), 0);
  // The info array is user, company, program code and a title, and the strings arrive as wide
  // (OLESTR) elements.
  EXPECT_EQ(FromKwVariant(info), Variant::ArrayOf({"U001", "KWT01", "ZELR07", "组合单清单"}));
  EXPECT_EQ(info.array->data[0].vt, KW_VT_OLESTR);
  KwVariantClear(&info);

  self->vtbl->FreeForm(self);
  // Freeing a visible form adds three events after 256.
  EXPECT_EQ(Host.Events, (std::vector<int32_t>{256, 272, 288, 304}));
  EXPECT_EQ(self->vtbl->IsFormFreed(self), 1);
  EXPECT_EQ(self->ResultKind, 0);
  // A second FreeForm on an already freed form adds nothing.
  self->vtbl->FreeForm(self);
  EXPECT_EQ(Host.Events.size(), 4u);
}

TEST_F(ControllerAbi, DestroyingTheControllerFreesItsFormFirst) {
  TControllerPtr c = Host.InitialisedController();
  c.reset();
  // Destroy frees the hidden form first, which adds only 304.
  EXPECT_EQ(Host.Events, (std::vector<int32_t>{256, 304}));
}

TEST_F(ControllerAbi, AFreedFormCanBeFollowedByANewOne) {
  TControllerPtr c = Host.InitialisedController();
  c->vtbl->FreeForm(c.get());
  // After FreeForm the controller accepts a new Initialize. The new form reports the new user, and
  // the events restart with 256.
  ASSERT_EQ(InitializeWith(c.get(), Variant::ArrayOf({"U003", "KWT01", "KWTDEMO", int32_t{0}, ""})), 0);
  KwVariant info;
  KwVariantInit(&info);
  ASSERT_EQ(c->vtbl->GetFormInfo(c.get(), &info), 0);
  EXPECT_EQ(FromKwVariant(info).At(0), Variant("U003"));
  KwVariantClear(&info);
  EXPECT_EQ(Host.Events, (std::vector<int32_t>{256, 304, 256}));
}

TEST_F(ControllerAbi, AutomationObjectFindsTypesAndClicks) {
  TControllerPtr c = Host.InitialisedController();
  c->vtbl->SetFormVisible(c.get(), KW_TRUE);
  EXPECT_TRUE(Host.Automation->Call("Exists", {"frmZelr07.btnOk"}).ToBool());
  EXPECT_FALSE(Host.Automation->Call("Exists", {"frmZelr07.nothing"}).ToBool());
  EXPECT_EQ(Host.Automation->Call("ClassName", {"frmZelr07.edPrintDate"}), Variant("TMaskEdit"));
  EXPECT_EQ(Host.Automation->Call("ActiveForm"), Variant("frmZelr07"));
  // Failures inside the automation object reach the harness's Call as EOleException.
  EXPECT_THROW(Host.Automation->Call("Click", {"frmZelr07.nothing"}), EOleException);
  EXPECT_THROW(Host.Automation->Call("PressKey", {"NoSuchKey"}), EOleException);
  EXPECT_THROW(Host.Automation->Call("Type", {int32_t{1}, "x"}), EOleException);
  // Esc followed by ProcessMessages frees the form, and the last event is 304.
  Host.Automation->Call("PressKey", {"Esc"});
  Host.Automation->Call("ProcessMessages");
  EXPECT_EQ(c->vtbl->IsFormFreed(c.get()), 1);
  EXPECT_EQ(Host.Events.back(), 304);
}

// Libraries assembled without the controller class, or without a report form class.
TEST(UnregisteredClasses, ReportedThroughTheLastErrorEntry) {
  const TPluginLibrary& bare = TPluginHarness::Plugin("libZELR07C_noclasses.so");
  // With no controller class registered, CreateController throws and LastError holds the exact
  // text.
  EXPECT_THROW(bare.CreateController(), EOleException);
  EXPECT_EQ(bare.LastError(), "KWT DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible");

  const TPluginLibrary& noForm = TPluginHarness::Plugin("libZELR07C_noform.so");
  TControllerPtr c = noForm.CreateController();
  // With no form class, Initialize returns -1 and leaves no form behind.
  EXPECT_EQ(InitializeWith(c.get(), Variant::ArrayOf({"U001", "KWT01", "KWTDEMO", int32_t{0}, ""})), -1);
  EXPECT_EQ(noForm.LastError(), "KWT DLL Internal Error :\rNot Assign \"frmBaseGeneClass\" varible");
  EXPECT_EQ(c->vtbl->IsFormFreed(c.get()), 1);
}

// A host written in plain C against the header alone creates, initialises, drives and frees
// controllers, answering the form's message dialog with its own modal driver.
TEST(CHost, DrivesThePlugInThroughTheHeaderAlone) {
  TInstallation installation;
  // Puts KW_REGISTRY_FILE into this process's environment, which the program started through
  // RunProgram inherits.
  installation.UseInThisProcess();
  // The C host gets the plug-in path as its only argument. Its exit status is 0 only when every
  // CHECK held, and run.Errors shows the failed checks.
  TProgramRun run = RunProgram(BuildFile("plugin_c_host"), {BuildFile("libZELR07C.so")});
  EXPECT_EQ(run.Status, 0) << run.Errors;
}
