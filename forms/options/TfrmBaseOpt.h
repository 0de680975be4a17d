#pragma once
// The option layer of the report forms: when the job runs (work queue, at once, at a given time
// or on a periodic schedule whose date conditions follow the run day), who is notified when it
// is done, and the submission of the job to the application server.
//
// The job array it submits: [0] environment (elements 10..12 added here: run mode, start,
// recipients), [1] option captions, [2] option values; a periodic job adds [3] the schedule and
// [4] the date rules, and its option values are those of the first run.

#include <optional>
#include <string>
#include <vector>

#include "PeriodSchedule.h"
#include "TStringList.h"
#include "TSubmissionKey.h"
#include "TfrmBaseGene.h"

class TBitCheckBox;
class TComboBox;
class TEdit;
class TF2Button;
class TGSpeedButton;
class TGroupBox;
class TKwRadioButton;
class TKwSpinEdit;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
class TfrmRunningWinC;
struct TDateRule;
struct TDateRuleEntry;

// Run modes of environment element 10.
enum TRunMode { rmQueue = 0, rmAtOnce = 1, rmAtTime = 2 };

// How a call to the application server failed on the way: it never reached the server (nothing
// was stored), or its reply never came back (the server may have stored the job).
enum TCallFailure { cfNone, cfUnreachable, cfUnconfirmed };

// What a job submission came to: the server's answer (a job identifier or "ERROR"), or "ERROR"
// with the failure of the call on the way and its reason.
struct TSubmitOutcome {
  std::string Answer;
  TCallFailure Failure = cfNone;
  std::string Detail;
};

class TfrmBaseOpt : public TfrmBaseGene {
 public:
  explicit TfrmBaseOpt(TComponent* owner);
  ~TfrmBaseOpt() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // ---- Virtual operations of the layer, in slot order ----
  // Asks the server for the user's rights on the program and applies them.
  virtual void ApplyProgramRights();
  // Defaults of the periodic page (first time), start date today, the selected style again.
  virtual void PreparePeriodPage();
  // PeriodSpec from the selected cycle style.
  virtual void BuildPeriodSpec();
  // The selected date rule rebuilt from the editor controls.
  virtual void StoreDynamicEntry();
  // The controls a saved scheme covers, appended to SchemeFields once the rights are applied.
  virtual void BuildSchemeFieldList();

  // ---- Framework operations ----
  void LayoutSystemPage() override;
  bool BuildRequest() override;
  void SetupProgram() override;
  void SetRequiredFields(const std::string& spec) override;
  bool Initialize(const Variant& params) override;
  bool PackEnvironment(Variant& environment, int count) override;
  void ConfigureConnection(TSocketConnection* connection) override;
  void AfterRightsParsed() override;
  void LookupRequest(uint16_t key, TControl* control) override;

  // ---- Saved schemes ----
  // Saves the conditions under a name chosen in the save dialog.
  void btnInsertClick(TObject* sender);

  // ---- Generation time, notification, OK ----
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormDestroy(TObject* sender);
  void rdoQueueClick(TObject* sender);
  void rdoExceptTimeClick(TObject* sender);
  void edDateEnter(TObject* sender);
  void edDateExit(TObject* sender);
  void chkNotifyClick(TObject* sender);
  void btnNotifyClick(TObject* sender);
  void btnOkClick(TObject* sender);
  void btnSpdClick(TObject* sender);
  void miOKExitClick(TObject* sender);
  void miOKNoExitClick(TObject* sender);
  void btnCancelClick(TObject* sender);
  void pgOptionChange(TObject* sender);

  // ---- Periodic page ----
  void btnPeriodClick(TObject* sender);
  void rdoEverydayClick(TObject* sender);
  void rdoEveryWeekClick(TObject* sender);
  void rdoEveryMonthClick(TObject* sender);
  void rbEveryHourClick(TObject* sender);
  void rdomonth_1Click(TObject* sender);
  void rdomonth_2Click(TObject* sender);
  void rbCycleRang_1Click(TObject* sender);
  void rbCycleRang_2Click(TObject* sender);
  void rbCycleRang_3Click(TObject* sender);
  void meCycleRang_2Change(TObject* sender);
  void meEndDateChange(TObject* sender);
  void meDayExit(TObject* sender);
  void meMonth_DExit(TObject* sender);
  void sePeriodHourExit(TObject* sender);
  void meEndDateExit(TObject* sender);
  void edEveryHourKeyPress(TObject* sender, char32_t& key);
  void edEveryHourExit(TObject* sender);
  void tsPeriodOptionShow(TObject* sender);
  void PeriodFieldChange(TObject* sender);

  // ---- Dynamic date editor ----
  void cboconditionChange(TObject* sender);
  void spChangeDate_BClick(TObject* sender);
  void spChangeDate_EClick(TObject* sender);
  void edChangeDateClick(TObject* sender);
  void cboDay2Change(TObject* sender);
  void cboDay_B2Change(TObject* sender);
  void cboDay_E2Change(TObject* sender);
  void seDay1Change(TObject* sender);
  void seDay_B1Change(TObject* sender);
  void seDay1Enter(TObject* sender);
  void seDay_B1Enter(TObject* sender);
  void seDay_B1Exit(TObject* sender);

  // ---- Schedule and preview ----
  // The schedule the periodic page describes. Raises EDateRuleError for a field the server
  // would refuse (an unreadable start or end, an interval out of range, an end before the start).
  TPeriodSchedule PageSchedule();
  // The first run date ("YYYYMMDD") of the page's schedule; empty for the hourly style or when
  // the page does not give one.
  std::string PageFirstRunDate();
  // The date rules of the page, as entries.
  std::vector<TDateRuleEntry> DynamicRuleEntries() const;
  // Fills the preview with the next runs and the dates the rules give on the first of them.
  void RefreshPreview();
  static constexpr int PreviewRuns = 5;

  // ---- Components: generation time ----
  TGroupBox* grpGenTime = nullptr;
  TKwRadioButton* rdoRealTime = nullptr;
  TKwRadioButton* rdoQueue = nullptr;
  TKwRadioButton* rdoExceptTime = nullptr;
  TPanel* pnlTime = nullptr;
  TMaskEdit* edDate = nullptr;
  TF2Button* btnDate = nullptr;
  TKwSpinEdit* edHour = nullptr;
  TKwSpinEdit* edMin = nullptr;
  TKwSpinEdit* edSec = nullptr;
  TBitCheckBox* chkNotify = nullptr;
  TGSpeedButton* btnNotify = nullptr;
  TGroupBox* grpAlarm = nullptr;
  TBitCheckBox* chkAlarm = nullptr;
  TBitCheckBox* chkKwPager = nullptr;
  TSpeedButton* btnSpd = nullptr;
  TBitBtn* btnOK01 = nullptr;
  TBitBtn* btnOK02 = nullptr;
  TSpeedButton* btnPeriod = nullptr;
  TPopupMenu* pmOKExit = nullptr;
  TMenuItem* miOKExit = nullptr;
  TMenuItem* miOKNoExit = nullptr;

  // ---- Components: periodic page ----
  TTabSheet* tsPeriodOption = nullptr;
  TKwSpinEdit* sePeriodHour = nullptr;
  TKwSpinEdit* sePeriodMin = nullptr;
  TGroupBox* gbCycleStyle = nullptr;
  TKwRadioButton* rdoEveryday = nullptr;
  TKwRadioButton* rdoEveryWeek = nullptr;
  TKwRadioButton* rdoEveryMonth = nullptr;
  TKwRadioButton* rbEveryHour = nullptr;
  TPanel* pnDay = nullptr;
  TKwSpinEdit* meDay = nullptr;
  TPanel* pnWeek = nullptr;
  TKwSpinEdit* meWeek = nullptr;
  TComboBox* cboDayofWeek = nullptr;
  TPanel* pnMonth = nullptr;
  TKwRadioButton* rdomonth_1 = nullptr;
  TKwSpinEdit* meMonth_M1 = nullptr;
  TKwSpinEdit* meMonth_D = nullptr;
  TKwRadioButton* rdomonth_2 = nullptr;
  TKwSpinEdit* meMonth_M2 = nullptr;
  TComboBox* cbo1Month_M2 = nullptr;
  TComboBox* cbo2Month_M2 = nullptr;
  TPanel* pnEveryHour = nullptr;
  TEdit* edEveryHour = nullptr;
  TGroupBox* gbCycleRang = nullptr;
  TLabel* lblPeriod11 = nullptr;
  TMaskEdit* meStartDate = nullptr;
  TF2Button* btnStartDate = nullptr;
  TKwRadioButton* rbCycleRang_1 = nullptr;
  TKwRadioButton* rbCycleRang_2 = nullptr;
  TKwSpinEdit* meCycleRang_2 = nullptr;
  TKwRadioButton* rbCycleRang_3 = nullptr;
  TMaskEdit* meEndDate = nullptr;
  TF2Button* btnEndDate = nullptr;
  TGroupBox* gbDynamicFields = nullptr;
  TComboBox* cbocondition = nullptr;
  TPanel* pnSp = nullptr;
  TBitCheckBox* spChangeDate_B = nullptr;
  TKwSpinEdit* seDay_B1 = nullptr;
  TComboBox* cboDay_B1 = nullptr;
  TComboBox* cboDay_B2 = nullptr;
  TKwSpinEdit* seDay_B2 = nullptr;
  TBitCheckBox* spChangeDate_E = nullptr;
  TKwSpinEdit* seDay_E1 = nullptr;
  TComboBox* cboDay_E1 = nullptr;
  TComboBox* cboDay_E2 = nullptr;
  TKwSpinEdit* seDay_E2 = nullptr;
  TPanel* pnEdit = nullptr;
  TBitCheckBox* edChangeDate = nullptr;
  TKwSpinEdit* seDay1 = nullptr;
  TComboBox* cboDay1 = nullptr;
  TComboBox* cboDay2 = nullptr;
  TKwSpinEdit* seDay2 = nullptr;
  TGroupBox* gbPreview = nullptr;
  TLabel* lblPreview = nullptr;

  // ---- State ----
  bool ExitAfterSubmit = true;
  bool ShowExitChoice = true;
  std::string NotifyRecipients;
  std::string PortalEnabled;
  std::string PortalServiceUrl;
  int ServerSqlType = 0;
  std::string TimeRequiredFields;
  std::string PeriodRequiredFields;
  std::string RangeRequiredFields;
  std::string FormRequiredFields;
  bool OptionRequiredUpdate = false;
  Variant PeriodSpec;
  std::string FirstRunDate;
  bool PeriodPageUnprepared = true;
  TStringList DynamicEntries;  // parallel to the items of cbocondition
  bool DynamicEditing = false;

 protected:
  // The periodic toggle is down.
  bool IsPeriodic() const;
  // Calls the server's submission `method` with the arguments and the submission key; shows
  // nothing. A server that raises a failure answers "ERROR".
  TSubmitOutcome CallSubmission(const std::string& method, std::vector<Variant> args);
  // Tells the user why a call failed on the way, and that the conditions are kept; false when the
  // call was answered.
  bool ShowCallFailure(const TSubmitOutcome& outcome);

  // The key of the job submissions, kept while a submission's outcome is unknown.
  TSubmissionKey SubmissionKey;
  // The option layer hands its own part of the required fields to SetRequiredFields.
  void UpdateOptionRequired(bool withFormFields);

 private:
  // The start of a timed run; false (with the message shown) when it cannot be read.
  bool TimedStart(double& start);
  bool PeriodicStart(double& start);
  // The schedule and date rules of a periodic job added to Request.
  bool AddPeriodicParts();
  TObjectPtr<TfrmRunningWinC> ShowRunningWindow();
  void RefuseStart();
  void RefuseWith(const std::string& key, const std::string& defaultText, const std::string& detail);
  void ReadPortalSettings();
  // The value of a portal setting; nothing when the answer holds no value.
  std::optional<std::string> PortalSetting(const std::string& statement);
  // The cycle of the selected style; raises EDateRuleError for a field out of range.
  TPeriodSpec PageSpec();
  void SelectCycleStyle(TPanel* shown, int left, int top, const std::string& required);
  void SelectCycleRange(const std::string& required);
  void ReapplyCycleStyle();
  void MirrorPeriodIntoTime();
  // Change handlers stay quiet while the form loads, is destroyed or prepares its page.
  bool IsBusy() const;
  // One rule entry for each date condition of the concrete form.
  void AddDynamicEntries(const Variant& captions);
  void AddDateFieldEntries(const std::string& list, bool yearMonth, const Variant& captions);
  void LoadDynamicEntry();
  void LoadRuleSide(const TDateRule& rule, TBitCheckBox* box, TKwSpinEdit* count, TComboBox* unit, TComboBox* mode,
                    TKwSpinEdit* days);
  TDateRule ReadRuleSide(TBitCheckBox* box, TKwSpinEdit* count, TComboBox* unit, TComboBox* mode,
                         TKwSpinEdit* days) const;
  void ApplyCheckRule(TBitCheckBox* box, bool byClick);
  void ApplyModeRule(TComboBox* mode);
  void ShowEditorPanel(bool range);
  bool SelectedIsYearMonth() const;
  std::string PreviewText();
  std::string DisplayDate(const std::string& ymd);

  bool FPreparingPage = false;
};
