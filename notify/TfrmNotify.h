#pragma once
// The dialog in which the user edits whom a finished job notifies, and how: one grid row per
// recipient (user code, name, mobile, e-mail, type, and the three switches system message, text
// message, e-mail). Recipients are looked up among the system's users, or among the portal's
// users when the portal is switched on and has an address. Confirming builds the recipients XML
// (see TRecipientsXml).

#include <string>

#include "TKWForm.h"

class TBitBtn;
class TMemo;
class TStringAlignGrid;
class TfrmBaseGene;

class TfrmNotify : public TKWForm {
 public:
  // The columns of grReceive.
  enum : int { colID, colName, colMob, colMail, colType, colBySystem, colBySms, colByMail, ColumnCount };
  // How long a portal lookup may keep the user waiting.
  static constexpr int PortalTimeoutSeconds = 30;

  explicit TfrmNotify(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Prepares the dialog for a requester (its lookups, user and company) and the portal settings:
  // keeps the one type text offered, sets the column editors, converts the texts and takes the
  // column titles from the language file.
  void Setup(TfrmBaseGene* requester, const std::string& portalSwitch, const std::string& portalAddress);
  // Fills the grid from a recipients XML; anything that is not such a list leaves one empty row.
  void LoadRecipients(const std::string& xml);
  // The XML of the grid's rows that have a user code, or "N".
  std::string BuildRecipients() const;
  // Whether lookups ask the portal: the switch is "Y" and there is an address.
  bool PortalOn() const;
  // The type text offered ("1.系统用户" or "5.Portal用户", in the user's script).
  std::string TypeText() const;
  // Looks a recipient up for the current row (system users or portal users).
  void LookupRecipient();
  const std::string& ResultXml() const { return FResultXml; }

  // ---- Published handlers ----
  void BitBtn1Click(TObject* sender);
  void grReceiveKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void grReceiveEditButtonClick(TObject* sender);
  void grReceiveSelectCell(TObject* sender, int col, int row, bool& canSelect);

  // ---- Components ----
  TStringAlignGrid* grReceive = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;
  TMemo* me01 = nullptr;
  TMemo* me04 = nullptr;

 private:
  void LookupSystemUser(int row);
  void LookupPortalUser(int row);
  void ClearRow(int row);
  void AppendRow();
  void DeleteCurrentRow();

  std::string FPortalSwitch;
  std::string FPortalAddress;
  std::string FResultXml;
  TfrmBaseGene* FRequester = nullptr;
};
