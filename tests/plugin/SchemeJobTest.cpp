// A condition scheme saved from the assembly-order form, reopened after the conditions changed and
// submitted: the stored job carries the scheme's conditions. The plug-in runs in this process with
// the in-process application server; a modal driver names the scheme in the save dialog.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

#include "DispatchObject.h"
#include "JsonVariant.h"
#include "PluginHarness.h"
#include "TCompanyStore.h"
#include "WireCodec.h"

using json = nlohmann::json;

namespace {

const std::string R = "\x04";
const std::string SchemeName = "三月未审核";

// Names the scheme in the save dialog and confirms it; any message dialog is answered with OK,
// and the job number a submission reports is kept.
class TSchemeDialogDriver : public DispatchObject {
 public:
  explicit TSchemeDialogDriver(DispatchPtr automation) : FAutomation(std::move(automation)) {
    // The form name is dereferenced before reading, so it is read correctly whether it arrives by
    // value or by reference.
    Method("ModalStep", [this](std::span<Variant> args) {
      Step(Arg(args, 0).Deref().ToString());
      return Variant();
    });
  }

  std::string SubmittedJob;
  std::vector<std::string> Messages;
  std::vector<std::string> Unanswered;

 private:
  void Step(const std::string& name) {
    // A message dialog is handled first, whatever form name was passed, so every caption is
    // recorded in Messages and answered with OK.
    if (FAutomation->Call("Exists", {"@.Message"}).ToBool()) {
      const std::string text = FAutomation->Call("ReadText", {"@.Message", "Caption"}).ToString();
      Messages.push_back(text);
      // The job number is the text after the last full-width colon, taken only from a caption
      // containing 作业编号; a caption ending in "：123" gives "123".
      const size_t colon = text.rfind("：");
      if (text.find("作业编号") != std::string::npos && colon != std::string::npos)
        SubmittedJob = text.substr(colon + std::string("：").size());
      FAutomation->Call("Click", {"@.OK"});
      return;
    }
    if (name == "frmGeneCondition") {
      FAutomation->Call("Type", {"@.edConName", SchemeName});
      FAutomation->Call("Click", {"@.btnOk"});
      return;
    }
    // Any other modal form is recorded in Unanswered and given ModalResult 2, and the test asserts
    // that Unanswered stays empty.
    Unanswered.push_back(name);
    FAutomation->Call("Write", {"@", "ModalResult", int32_t{2}});
  }

  DispatchPtr FAutomation;
};

class SchemeJob : public testing::Test {
 protected:
  void SetUp() override {
    // This replaces the harness's own modal driver before the controller exists, so every dialog
    // opened from here on reaches Step.
    Driver = std::make_shared<TSchemeDialogDriver>(Host.Automation);
    Host.Automation->Call("SetModalDriver", {DispatchPtr(Driver)});
    Controller = Host.InitialisedController();
    Controller->vtbl->SetFormVisible(Controller.get(), KW_TRUE);
  }
  void TearDown() override {
    // Asking IsFormFreed first keeps TearDown from freeing a form the plug-in has already freed.
    if (!Controller->vtbl->IsFormFreed(Controller.get())) Controller->vtbl->FreeForm(Controller.get());
  }

  void EnterAssemblyDates(const std::string& from, const std::string& to) {
    Ui("ChooseItem", "frmZelr07.pgOption", "基本选项");
    Ui("Type", "frmZelr07.sp02.BeginEdit", from);
    Ui("Type", "frmZelr07.sp02.EndEdit", to);
  }
  void ChooseApproval(const std::string& item) {
    Ui("ChooseItem", "frmZelr07.pgOption", "高级选项");
    Ui("ChooseItem", "frmZelr07.cbo03", item);
  }
  // An empty value means the member is called with the path alone; every action is followed by
  // ProcessMessages before the next one.
  void Ui(const std::string& member, const std::string& path, const std::string& value = "") {
    if (value.empty())
      Host.Automation->Call(member, {path});
    else
      Host.Automation->Call(member, {path, value});
    Host.Automation->Call("ProcessMessages");
  }

  // Opens a separate store on the same database, reads the job the submission wrote and decodes
  // JobData through WireCodec into JSON; an unknown job id gives nullopt.
  std::optional<json> StoredJob(const std::string& jobId) {
    TCompanyStore store(Installation.Database(), false);
    std::optional<TCompanyStore::JobRecord> record = store.ReadJob(jobId);
    if (!record) return std::nullopt;
    return VariantToJson(WireCodec().DecodeValue(record->JobData));
  }

  // Installation must stay declared before Host, because members are built in declaration order
  // and Host is built from it.
  TInstallation Installation;
  TPluginHarness Host{Installation};
  std::shared_ptr<TSchemeDialogDriver> Driver;
  TControllerPtr Controller;
};

TEST_F(SchemeJob, ReopenedSchemeIsSubmittedWithItsConditions) {
  EnterAssemblyDates("20250301", "20250331");
  ChooseApproval("未审核");
  Ui("Click", "frmZelr07.btnInsert");
  ASSERT_TRUE(Driver->Unanswered.empty());
  EXPECT_TRUE(TCompanyStore(Installation.Database(), false).SchemeExists("U001", "ZELR07", SchemeName))
      << testing::PrintToString(Driver->Messages);

  // Other conditions, then the scheme again.
  EnterAssemblyDates("20250901", "20250930");
  ChooseApproval("已审核");
  Ui("ChooseItem", "frmZelr07.lstCondition", SchemeName);
  Ui("Click", "frmZelr07.btnOpen");
  // Opening the saved scheme must bring back its March dates over the September ones just typed,
  // shown in the edit's own date format.
  EXPECT_EQ(Host.Automation->Call("ReadText", {"frmZelr07.sp02.BeginEdit", "Text"}).ToString(), "2025/03/01");

  Ui("Click", "frmZelr07.btnOk");
  ASSERT_FALSE(Driver->SubmittedJob.empty()) << testing::PrintToString(Driver->Messages);
  std::optional<json> job = StoredJob(Driver->SubmittedJob);
  ASSERT_TRUE(job);
  // Element [2][1] must hold R followed by the two dates saved with the scheme, and [2][4] the
  // approval choice made before saving, not the one made later.
  EXPECT_EQ((*job)[2][1], json({R, "20250301", "20250331"}));
  EXPECT_EQ((*job)[2][4], json({2, "未审核"}));
}

}  // namespace
