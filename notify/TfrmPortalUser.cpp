/*
 * Fills the picker's two-column grid from a [code, name] array such as the one
 * TPortalAnswer::Users builds, and puts the cursor on the first user. The choice is then read back
 * from whatever row the cursor is on. FormCreate sets the built-in titles before the base
 * creation, so that text conversion and the language file lookup both see them.
 */
#include "TfrmPortalUser.h"

#include "ClassBuilder.h"
#include "TBitBtn.h"
#include "TStringAlignGrid.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TfrmPortalUser::StaticClass();

std::string ElementText(const Variant& pair, int offset) {
  if (!pair.IsArray() || pair.DimCount() != 1) return {};
  const int index = pair.LowBound() + offset;
  return index <= pair.HighBound() ? VarToStr(pair[index]) : std::string();
}
}  // namespace

const ClassInfo& TfrmPortalUser::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TfrmPortalUser>("TfrmPortalUser", TfrmKWDialog::StaticClass())
                                     .Field("grUser", &TfrmPortalUser::grUser)
                                     .Field("BitBtn1", &TfrmPortalUser::BitBtn1)
                                     .Field("BitBtn2", &TfrmPortalUser::BitBtn2)
                                     .Method("FormCreate", &TfrmPortalUser::FormCreate)
                                     .Build();
  return info;
}

TfrmPortalUser::TfrmPortalUser(TComponent* owner) : TfrmKWDialog(owner) {}

void TfrmPortalUser::ListUsers(const Variant& users) {
  // Anything other than a one-dimensional array counts as no users and leaves only the title row.
  // FUserCount also feeds HasUsers.
  FUserCount = users.IsArray() && users.DimCount() == 1 ? users.HighBound() - users.LowBound() + 1 : 0;
  grUser->SetRowCount(FUserCount + 1);
  for (int i = 0; i < FUserCount; ++i) {
    const Variant& pair = users[users.LowBound() + i];
    grUser->SetCells(0, i + 1, ElementText(pair, 0));
    grUser->SetCells(1, i + 1, ElementText(pair, 1));
  }
  if (FUserCount > 0) grUser->SetRow(1);
}

Variant TfrmPortalUser::Choice() const {
  const int row = grUser->GetRow();
  // No check is made here; ChoosePortalUser discards the choice when HasUsers is false.
  return Variant::ArrayOf({Variant(grUser->Cells(0, row)), Variant(grUser->Cells(1, row))});
}

void TfrmPortalUser::FormCreate(TObject* sender) {
  grUser->SetCells(0, 0, "用户编号");
  grUser->SetCells(1, 0, "用户名称");
  // The base creation converts the form's texts, so the Chinese titles must already be in place
  // when it runs.
  TfrmKWDialog::FormCreate(sender);
  for (int col = 0; col < 2; ++col) {
    std::string title;
    GetFormText("TfrmPortalUser", "Cells" + std::to_string(col) + "0", title, false, grUser->Cells(col, 0));
    grUser->SetCells(col, 0, title);
  }
}
