#pragma once
// The report layer of the report forms: which outputs a job produces (report file, web page,
// direct print), the date display type of the report, the page footer and the sign-off lines
// chosen by ID from the company's tables, and the three immediate actions beside the background
// job (direct query, design report, web report). Its choices travel as environment elements 13
// and 14 and as the three options in front of the print date.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TfrmBaseOpt.h"

class TBitBtn;
class TBitCheckBox;
class TComboBox;
class TDBLabel;
class TF2Button;
class TGroupBox;
class TKwEdit;

// The address of the report site's viewer page: the site, "/Server/ReportView.aspx" and the query,
// each value percent-encoded (a blank becomes "%20"), so that no value can add or change a key.
std::string BuildWebReportAddress(const std::string& site,
                                  const std::vector<std::pair<std::string, std::string>>& query);
// Asks the site for the address with a plain GET (http only; an https address is left to the
// browser). False, with the reason, when no HTTP answer came.
bool WebSiteAnswers(const std::string& address, std::string& reason);

class TfrmBaseRpt : public TfrmBaseOpt {
 public:
  explicit TfrmBaseRpt(TComponent* owner);
  ~TfrmBaseRpt() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // The environment this layer packs: 12 of the option layer, then 13 and 14.
  static constexpr int ReportEnvCount = 14;
  // Options at the end of the arrays: sign-off, footer, date type and the print date.
  static constexpr int ReportBaseOptions = 4;
  static constexpr size_t ExtensionNameLength = 10;

  // ---- Overrides ----
  void SetupProgram() override;
  bool Initialize(const Variant& params) override;
  void LayoutSystemPage() override;
  bool PackEnvironment(Variant& environment, int count) override;
  bool PackOptionCaptions(Variant& captions, int count) override;
  bool PackOptionValues(Variant& values, int count) override;
  void LookupRequest(uint16_t key, TControl* control) override;
  void BuildSchemeFieldList() override;
  void HostAction(int kind) override;

  // ---- Operations of the layer ----
  // Upper case, trimmed, at most ten characters.
  void SetExtensionName(const std::string& text);
  // The program's default footer and sign-off; a group the defaults do not let the user change
  // becomes read-only.
  void LoadReportDefaults();
  // Checks an ID against the footer (sign-off) table and fills the lines of a known one. An
  // unknown ID answers false with `report` (after warning W-000004) and keeps what the user typed.
  bool ValidateFooterID(const std::string& id, bool report);
  bool ValidateSignOffID(const std::string& id, bool report);
  // Direct query and design need the application server on this computer; direct query may be
  // barred for the program.
  void ApplyActionAvailability();

  // ---- Published handlers ----
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void chkViewClick(TObject* sender);
  void edNoteIDEnter(TObject* sender);
  void edNoteIDExit(TObject* sender);
  void edSignInIDExit(TObject* sender);
  void btnQueryClick(TObject* sender);
  void btnDesignClick(TObject* sender);
  void btnWebDesignClick(TObject* sender);
  // The periodic toggle: a periodic job has no immediate actions.
  void btnPeriodClick(TObject* sender);

  // ---- Components ----
  TGroupBox* grpGenType = nullptr;
  TBitCheckBox* chkView = nullptr;
  TBitCheckBox* chkHTML = nullptr;
  TBitCheckBox* chkDirectPrint = nullptr;
  TDBLabel* lblDateType = nullptr;
  TComboBox* cboDateType = nullptr;
  TGroupBox* grpNote = nullptr;
  TKwEdit* edNoteID = nullptr;
  TF2Button* btnNote = nullptr;
  TKwEdit* edNote1 = nullptr;
  TKwEdit* edNote2 = nullptr;
  TKwEdit* edNote3 = nullptr;
  TBitCheckBox* chkNoteEPPrint = nullptr;
  TGroupBox* grpSignIn = nullptr;
  TKwEdit* edSignInID = nullptr;
  TF2Button* btnSignIn = nullptr;
  TKwEdit* edSignIn1 = nullptr;
  TKwEdit* edSignIn2 = nullptr;
  TKwEdit* edSignIn3 = nullptr;
  TBitCheckBox* chkSignInEPPrint = nullptr;
  TBitBtn* btnQuery = nullptr;
  TBitBtn* btnDesign = nullptr;
  TBitBtn* btnWebDesign = nullptr;

  // ---- State ----
  // Bit 1 report file, bit 2 HTML, bit 4 direct print.
  uint8_t OutputFlags = 1;
  std::string ExtensionName;
  // The text of the footer or sign-off ID edit when the user entered it (or a lookup filled it).
  std::string LookupEntryText;

 private:
  // One footer or sign-off group: its ID edit, lookup button, lines and the table kind.
  struct TNoteGroup {
    TKwEdit* Id;
    TF2Button* Button;
    TKwEdit* Lines[3];
    TBitCheckBox* EveryPage;
    TGroupBox* Box;
    const char* Kind;           // "1" footer, "2" sign-off
    const char* NotFoundText;   // message R-… naming the table in the warning
    std::string* Verified;      // the ID whose lines the group shows
  };
  TNoteGroup FooterGroup();
  TNoteGroup SignOffGroup();
  bool ValidateNoteID(const TNoteGroup& group, const std::string& id, bool report);
  void LookupNote(const TNoteGroup& group);
  void CheckNoteOnExit(const TNoteGroup& group);
  // A typed ID that was never checked (the user left it with a refused ID) is checked again.
  bool NoteReadyToSend(const TNoteGroup& group);
  static void SetGroupReadOnly(const TNoteGroup& group, bool readOnly);
  Variant NoteCaption(const TNoteGroup& group) const;
  Variant NoteValue(const TNoteGroup& group) const;
  bool QueryBarred();
  void ReduceDateTypes();
  void SetActionButtons(bool enabled);

  // The immediate actions.
  TSubmitOutcome SubmitForLog();
  std::optional<std::string> SubmitForViewer(const std::string& kind);
  void ShowRefusal();
  bool RunLibrary(const std::string& jobId);
  void ShowFailure(const std::string& key, const std::string& defaultText, bool withLog, bool convertDefault);
  void OpenInQueueManager(const std::string& jobId);
  bool OpenWebReport(const std::string& jobId);
  std::string WebReportAddress(const std::string& site, const std::string& jobId);
  void ShowRunningWindow(bool shown);

  std::string FVerifiedNoteID;
  std::string FVerifiedSignInID;
  TForm* FRunningWindow = nullptr;
};
