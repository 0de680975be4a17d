/*
 * Drives the recipients grid. Setup stores the portal mode, the single type text and the column
 * editors. LoadRecipients fills the rows through TRecipientsXml::Read, and the lookups fill the
 * current row from the requester's lookup or from the portal. BitBtn1Click turns the rows back
 * into XML and closes with OK. Setup must run before LoadRecipients and the lookups, because they
 * use the requester, the portal settings and me01's type text that it sets. Row 0 holds the
 * titles, and recipients start at row 1.
 */
#include "TfrmNotify.h"

#include "ClassBuilder.h"
#include "EXmlError.h"
#include "Messages.h"
#include "PortalUser.h"
#include "TPortalAnswer.h"
#include "TBitBtn.h"
#include "TMemo.h"
#include "TRecipientsXml.h"
#include "TStringAlignGrid.h"
#include "TfrmBaseGene.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TfrmNotify::StaticClass();

constexpr const char* SystemTypeText = "1.系统用户";
constexpr const char* PortalTypeText = "5.Portal用户";
constexpr const char* Titles[TfrmNotify::ColumnCount] = {"收件人", "姓名", "手机号码", "邮箱地址",
                                                        "类型", "消息", "短信", "邮件"};
// Msg letter i belongs to SwitchColumns[i], in the order system message, text message, e-mail. So
// Msg YNY ticks the system and e-mail columns.
constexpr int SwitchColumns[] = {TfrmNotify::colBySystem, TfrmNotify::colBySms, TfrmNotify::colByMail};

// The element at `offset` from the array's low bound, as text; empty past its end.
std::string ElementText(const Variant& row, int offset) {
  const int index = row.LowBound() + offset;
  // Offsets count from the low bound, so an array based at 1 still gives its first element for
  // offset 0.
  return index <= row.HighBound() ? VarToStr(row[index]) : std::string();
}

// The first row of a lookup's answer: the first element when it is itself a row, else the
// answer as one row.
Variant FirstRow(const Variant& answer) {
  const Variant& first = answer[answer.LowBound()];
  // A lookup may answer with a list of rows or with a single row; either way only the first row is
  // used.
  return first.IsArray() ? first : answer;
}
}  // namespace

const ClassInfo& TfrmNotify::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TfrmNotify>("TfrmNotify", TKWForm::StaticClass())
                                     .Field("grReceive", &TfrmNotify::grReceive)
                                     .Field("BitBtn1", &TfrmNotify::BitBtn1)
                                     .Field("BitBtn2", &TfrmNotify::BitBtn2)
                                     .Field("me01", &TfrmNotify::me01)
                                     .Field("me04", &TfrmNotify::me04)
                                     .Method("BitBtn1Click", &TfrmNotify::BitBtn1Click)
                                     .Method("grReceiveKeyDown", &TfrmNotify::grReceiveKeyDown)
                                     .Method("grReceiveEditButtonClick", &TfrmNotify::grReceiveEditButtonClick)
                                     .Method("grReceiveSelectCell", &TfrmNotify::grReceiveSelectCell)
                                     .Build();
  return info;
}

TfrmNotify::TfrmNotify(TComponent* owner) : TKWForm(owner) {}

bool TfrmNotify::PortalOn() const { return FPortalSwitch == "Y" && !FPortalAddress.empty(); }

std::string TfrmNotify::TypeText() const {
  return me01->GetLines()->Count() > 0 ? me01->GetLines()->Get(0) : std::string();
}

void TfrmNotify::Setup(TfrmBaseGene* requester, const std::string& portalSwitch, const std::string& portalAddress) {
  FRequester = requester;
  FPortalSwitch = portalSwitch;
  FPortalAddress = portalAddress;
  // me01 holds only the one type text for the current mode, so the pick list copied from it below
  // offers a single choice.
  me01->GetLines()->SetText(PortalOn() ? PortalTypeText : SystemTypeText);
  grReceive->SetColEditor(colID, ceLookupButton);
  grReceive->SetColEditor(colType, cePickList);
  for (int col : SwitchColumns) {
    grReceive->SetColEditor(col, ceCheckBox);
    grReceive->SetCheckValues(col, "Y", "N");
  }
  for (int col = 0; col < ColumnCount; ++col) grReceive->SetCells(col, 0, Titles[col]);
  ConvertFormTexts();
  grReceive->ColItemsNeeded(colType)->Assign(*me01->GetLines());
  for (int col = 0; col < ColumnCount; ++col) {
    std::string title;
    // Looks each title up under the key CellsN0, for example Cells40 for the type column, passing
    // the current title as the default.
    GetFormText("TfrmNotify", "Cells" + std::to_string(col) + "0", title, false, grReceive->Cells(col, 0));
    grReceive->SetCells(col, 0, title);
  }
}

void TfrmNotify::ClearRow(int row) {
  for (int col = 0; col < ColumnCount; ++col) grReceive->SetCells(col, row, "");
}

void TfrmNotify::LoadRecipients(const std::string& xml) {
  // Two rows keep one empty line under the title row even when the XML holds no recipient.
  grReceive->SetRowCount(2);
  ClearRow(1);
  const std::vector<TRecipient> recipients = TRecipientsXml::Read(xml);
  if (recipients.empty()) return;
  grReceive->SetRowCount(static_cast<int>(recipients.size()) + 1);
  const std::string typeText = TypeText();
  for (size_t k = 0; k < recipients.size(); ++k) {
    const TRecipient& recipient = recipients[k];
    const int row = static_cast<int>(k) + 1;
    ClearRow(row);
    grReceive->SetCells(colID, row, recipient.ID);
    grReceive->SetCells(colName, row, recipient.Name);
    grReceive->SetCells(colMob, row, recipient.Mob);
    grReceive->SetCells(colMail, row, recipient.Mail);
    // A stored type is shown only when it is the first character of the current mode's type text.
    // Type 5 shows in portal mode, while type 1 loaded in portal mode leaves the cell empty.
    if (recipient.Type.size() == 1 && typeText.starts_with(recipient.Type))
      grReceive->SetCells(colType, row, typeText);
    // A Msg shorter than three letters leaves the remaining columns unticked, and any extra
    // letters are ignored.
    for (size_t i = 0; i < std::size(SwitchColumns) && i < recipient.Msg.size(); ++i)
      if (recipient.Msg[i] == 'Y') grReceive->SetChecked(SwitchColumns[i], row, true);
  }
}

std::string TfrmNotify::BuildRecipients() const {
  std::vector<TRecipient> recipients;
  for (int row = 1; row < grReceive->GetRowCount(); ++row) {
    if (grReceive->Cells(colID, row).empty()) continue;
    TRecipient recipient{grReceive->Cells(colID, row), grReceive->Cells(colName, row),
                         grReceive->Cells(colMob, row), grReceive->Cells(colMail, row),
                         grReceive->Cells(colType, row).substr(0, 1), ""};
    for (int col : SwitchColumns) recipient.Msg += grReceive->IsChecked(col, row) ? "Y" : "N";
    recipients.push_back(std::move(recipient));
  }
  return TRecipientsXml::Write(recipients);
}

void TfrmNotify::BitBtn1Click(TObject*) {
  try {
    // When Write raises EXmlError, the message is shown, the dialog stays open and FResultXml
    // keeps its previous value.
    FResultXml = BuildRecipients();
  } catch (const EXmlError& error) {
    ShowMessageBox(error.what(), mtError, SetOf(mbOK));
    return;
  }
  SetModalResult(mrOk);
}

void TfrmNotify::LookupRecipient() {
  // Lookups are refused when the grid is not editable or the cursor is above the data rows.
  if (!grReceive->HasOption(goEditing) || grReceive->GetRow() < grReceive->GetFixedRows()) return;
  if (PortalOn())
    LookupPortalUser(grReceive->GetRow());
  else
    LookupSystemUser(grReceive->GetRow());
}

void TfrmNotify::LookupSystemUser(int row) {
  if (!FRequester) return;
  Variant answer;
  FRequester->LookupData("KWTMA", "04", answer, false, "", Variant());
  if (!answer.IsArray() || answer.DimCount() != 1 || answer.HighBound() < answer.LowBound()) return;
  const Variant user = FirstRow(answer);
  if (user.DimCount() != 1) return;
  // The answer's elements 0 to 3 map onto colID to colMail through their column numbers, and
  // elements that are missing clear the cell.
  for (int col : {colID, colName, colMob, colMail}) grReceive->SetCells(col, row, ElementText(user, col));
  grReceive->SetCells(colType, row, TypeText());
  grReceive->SetCells(colBySystem, row, "Y");
}

void TfrmNotify::LookupPortalUser(int row) {
  TPortalQuery query{FPortalAddress, FRequester ? FRequester->UserID : "", FRequester ? FRequester->CompanyID : "",
                     SystemCodePage(), PortalTimeoutSeconds};
  const std::string answer = GetPortalUsers(*this, query);
  if (answer.empty()) return;
  Variant chosen;
  if (!ChoosePortalUser(this, TPortalAnswer::Users(answer), chosen)) return;
  grReceive->SetCells(colID, row, ElementText(chosen, 0));
  grReceive->SetCells(colName, row, ElementText(chosen, 1));
  // Portal users carry only a code and a name, so the mobile and e-mail cells keep whatever the
  // row had.
  grReceive->SetCells(colType, row, TypeText());
  grReceive->SetCells(colBySystem, row, "Y");
}

void TfrmNotify::AppendRow() {
  grReceive->SetRowCount(grReceive->GetRowCount() + 1);
  grReceive->SetRow(grReceive->GetRowCount() - 1);
}

// The last row is emptied rather than removed: the grid keeps one row to type into.
void TfrmNotify::DeleteCurrentRow() {
  if (grReceive->GetRowCount() > 2)
    grReceive->DeleteRow(grReceive->GetRow());
  else
    ClearRow(grReceive->GetRow());
}

void TfrmNotify::grReceiveKeyDown(TObject*, uint16_t& key, TShiftState shift) {
  if (key == VK_F2) {
    LookupRecipient();
  } else if (key == VK_DOWN && grReceive->GetRow() == grReceive->GetRowCount() - 1) {
    AppendRow();
  } else if (key == VK_DELETE && InShift(shift, ssCtrl)) {
    DeleteCurrentRow();
  } else {
    return;
  }
  key = 0;
}

void TfrmNotify::grReceiveEditButtonClick(TObject*) { LookupRecipient(); }

void TfrmNotify::grReceiveSelectCell(TObject*, int col, int, bool&) {
  const bool hinted = col == colID && grReceive->HasOption(goEditing);
  // The hint from me04 shows only on the user code column of an editable grid, and is cleared on
  // any other cell.
  grReceive->SetHint(hinted && me04->GetLines()->Count() > 0 ? me04->GetLines()->Get(0) : std::string());
}
