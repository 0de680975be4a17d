#pragma once
// The save-scheme dialog: asks for the scheme's name, offers to replace a scheme of that name, and
// gives each date condition of the report a rule that moves its date before it is stored (the
// same entries, editor and arithmetic as the dynamic dates of a periodic job, with the date the
// condition holds as the base). The rules go into the owner's SchemeDateEntries, item i of the
// condition list being entry i. A check box lets the scheme keep its rules, so that opening it
// applies them to the day it is opened instead of restoring the stored dates.

#include <string>

#include "TKWForm.h"
#include "Variant.h"

class TBitBtn;
class TBitCheckBox;
class TCheckBox;
class TComboBox;
class TDBLabel;
class TEdit;
class TGroupBox;
class TKwSpinEdit;
class TPanel;
class TfrmBaseGene;
struct TDateRule;

class TfrmGeneCondition : public TKWForm {
 public:
  explicit TfrmGeneCondition(TComponent* owner);
  ~TfrmGeneCondition() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Shows the dialog for `form` modally and frees it. Answers [name, the date fields given,
  // replace (Boolean), keep the rules (Boolean)]; a cancelled dialog answers empty texts and False.
  // `trailingCount` date fields at the end of the list (those of the option pages and the print
  // date) get no rule.
  static Variant Execute(TfrmBaseGene& form, const std::string& dateFields, int trailingCount);

  // Takes the owner's identity and date conditions; builds the rule list.
  void Prepare(TfrmBaseGene& form, const std::string& dateFields, int trailingCount);
  void SetDateEnv();

  // ---- Published handlers ----
  void btnOkClick(TObject* sender);
  void FormKeyPress(TObject* sender, char32_t& key);
  void cbodateconditionChange(TObject* sender);
  void spDate_BClick(TObject* sender);
  void spDate_EClick(TObject* sender);
  void edSetDateClick(TObject* sender);
  void cboSetDay_B2Change(TObject* sender);
  void cboSetDay_E2Change(TObject* sender);
  void cboSetDay2Change(TObject* sender);
  void seSetDay_B1Change(TObject* sender);
  void seSetDay1Change(TObject* sender);
  void cboSetDay1Change(TObject* sender);
  void seSetDay_B1Enter(TObject* sender);
  void seSetDay1Enter(TObject* sender);
  void seSetDay_B1Exit(TObject* sender);
  void seSetDay1Exit(TObject* sender);

  // ---- Components ----
  TDBLabel* lblCondition = nullptr;
  TEdit* edConName = nullptr;
  TGroupBox* gbDateFields = nullptr;
  TDBLabel* lblDateCondition = nullptr;
  TComboBox* cbodatecondition = nullptr;
  TPanel* pnSp = nullptr;
  TBitCheckBox* spDate_B = nullptr;
  TKwSpinEdit* seSetDay_B1 = nullptr;
  TComboBox* cboSetDay_B1 = nullptr;
  TComboBox* cboSetDay_B2 = nullptr;
  TKwSpinEdit* seSetDay_B2 = nullptr;
  TBitCheckBox* spDate_E = nullptr;
  TKwSpinEdit* seSetDay_E1 = nullptr;
  TComboBox* cboSetDay_E1 = nullptr;
  TComboBox* cboSetDay_E2 = nullptr;
  TKwSpinEdit* seSetDay_E2 = nullptr;
  TPanel* pnEdit = nullptr;
  TBitCheckBox* edSetDate = nullptr;
  TKwSpinEdit* seSetDay1 = nullptr;
  TComboBox* cboSetDay1 = nullptr;
  TComboBox* cboSetDay2 = nullptr;
  TKwSpinEdit* seSetDay2 = nullptr;
  TCheckBox* chkDatesFollow = nullptr;
  TBitBtn* btnOk = nullptr;
  TBitBtn* btnCancel = nullptr;

  // ---- State ----
  std::string DateFields;
  int TrailingCount = 0;
  bool Replace = false;
  // Set when the user enters an editor control: changes then write the rule back.
  bool Editing = false;

 private:
  struct TSide {
    TBitCheckBox* Box;
    TKwSpinEdit* Count;
    TComboBox* Unit;
    TComboBox* Mode;
    TKwSpinEdit* Days;
  };
  TSide BeginSide() const;
  TSide EndSide() const;
  TSide SingleSide() const;
  // The item text of a date edit: its option caption, its Caption, an attached label's caption,
  // or its name.
  std::string EditItemText(TComponent& edit, const Variant& captions) const;
  void LoadSide(const TSide& side, const TDateRule& rule);
  TDateRule SideRule(const TSide& side) const;
  // Controls of a side enabled as its box says (the days spin then follows the mode).
  void ApplyBoxRule(const TSide& side);
  void ApplyModeRule(const TSide& side);
  void StoreEntry();
  void ShowPanels(bool range);
  bool SelectedIsRange() const;
  int ShowMessage(const std::string& key, const std::string& defaultText, TMsgDlgType type, TMsgDlgButtons buttons);

  TfrmBaseGene* FForm = nullptr;
  bool FLoading = false;
};
