// The dialog base: its caption follows the owner, Enter moves on except in a grid, and the
// lookup keys and requests reach the matching operation with the control concerned.
#include <gtest/gtest.h>

#include "ClassBuilder.h"
#include "FormResources.h"
#include "Messages.h"
#include "NotifyFixture.h"
#include "TEdit.h"
#include "TStringGrid.h"
#include "TfrmBaseGene.h"
#include "TfrmKWDialog.h"

namespace {

// The overrides record each lookup with the name of the control it was given, so the test can see
// which operation received which control.
class TfrmProbeDialog : public TfrmKWDialog {
 public:
  explicit TfrmProbeDialog(TComponent* owner) : TfrmKWDialog(owner) {}
  static const ClassInfo& StaticClass() {
    // The Field bindings let the Edit1, Edit2 and Grid1 objects of the description be stored in
    // these members when the form is read.
    static const ClassInfo& info = ClassBuilder<TfrmProbeDialog>("TfrmProbeDialog", TfrmKWDialog::StaticClass())
                                       .Field("Edit1", &TfrmProbeDialog::Edit1)
                                       .Field("Edit2", &TfrmProbeDialog::Edit2)
                                       .Field("Grid1", &TfrmProbeDialog::Grid1)
                                       .Build();
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClass(); }

  void LookupF2(TControl* control) override { Calls.push_back("F2 " + Name(control)); }
  void LookupF3(TControl* control) override { Calls.push_back("F3 " + Name(control)); }
  void LookupF4(TControl* control) override { Calls.push_back("F4 " + Name(control)); }
  // A null control is recorded as "none".
  static std::string Name(TControl* control) { return control ? control->GetName() : "none"; }

  TEdit* Edit1 = nullptr;
  TEdit* Edit2 = nullptr;
  TStringGrid* Grid1 = nullptr;
  std::vector<std::string> Calls;
};

constexpr const char* ProbeDescription = R"(inherited frmProbeDialog: TfrmProbeDialog
  Caption = 'probe'
  object Edit1: TEdit
    Left = 8
    Top = 8
    TabOrder = 0
  end
  object Edit2: TEdit
    Left = 8
    Top = 40
    TabOrder = 1
  end
  object Grid1: TStringGrid
    Left = 8
    Top = 72
    TabOrder = 2
  end
end
)";

class DialogBaseTest : public NotifyFixture {
 protected:
  void SetUp() override {
    NotifyFixture::SetUp();
    TfrmProbeDialog::StaticClass();
    RegisterFormResource("TfrmProbeDialog.dfm", ProbeDescription);
    // The caption is set before the dialog is created with the requester as owner, so the dialog's
    // own caption can be checked against it.
    Requester->SetCaption("组合单报表");
  }
};

TEST_F(DialogBaseTest, KeysAndRequestsReachTheirOperations) {
  std::vector<std::string> calls, focused;
  // This step runs while the dialog is modal; setting mrOk at its end lets ShowModal return.
  Steps["TfrmProbeDialog"] = [&](TForm& form) {
    auto& dialog = static_cast<TfrmProbeDialog&>(form);
    EXPECT_EQ(dialog.GetCaption(), "组合单报表");
    FUi.Focus("@.Edit1");
    // The keys are pressed with Edit1 focused, so each of F2, F3 and F4 reaches its lookup with
    // Edit1.
    for (uint16_t key : {VK_F2, VK_F3, VK_F4}) FUi.PressKey(key);
    // The three messages from WM_F2LOOKUP upward carry Edit2 as their parameter and map to F2, F3
    // and F4 in that order, as the expected calls show.
    for (uint32_t message : {WM_F2LOOKUP, WM_F2LOOKUP + 1, WM_F2LOOKUP + 2})
      dialog.Perform(message, 0, reinterpret_cast<intptr_t>(dialog.Edit2));
    // Enter in Edit1 moves focus on to Edit2, the next in tab order; Enter in Grid1 leaves the
    // focus on the grid.
    FUi.Type("@.Edit1", "\r");
    focused.push_back(TfrmProbeDialog::Name(Automation::FocusedControl()));
    FUi.Type("@.Grid1", "\r");
    focused.push_back(TfrmProbeDialog::Name(Automation::FocusedControl()));
    // The calls are copied out before the dialog goes away with its TObjectPtr.
    calls = dialog.Calls;
    form.SetModalResult(mrOk);
  };
  TObjectPtr<TfrmProbeDialog> dialog(CreateObject<TfrmProbeDialog>(Requester));
  dialog->ShowModal();
  EXPECT_EQ(calls, (std::vector<std::string>{"F2 Edit1", "F3 Edit1", "F4 Edit1", "F2 Edit2", "F3 Edit2", "F4 Edit2"}));
  EXPECT_EQ(focused, (std::vector<std::string>{"Edit2", "Grid1"}));
}

}  // namespace
