#pragma once
// The generic condition form: the window in which the user states the conditions of one
// program before it runs on the application server. It owns the program's identity, the
// start-up sequence the controller drives, keys and pages, host commands, the user's rights, the
// packing of conditions into the request, the host's services and the server connection, the
// message catalogue and its log, and the handling of date and required controls. The layers
// below it plug in through the virtual operations, each calling the inherited one first.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TKWForm.h"
#include "TMethod.h"
#include "TStringList.h"
#include "TWeakRef.h"
#include "Variant.h"

class TBitBtn;
class TControl;
class TDataSet;
class TField;
class TImageList;
class TListItem;
class TListView;
class TMenuItem;
class TPopupMenu;
class TSplitter;
class TToolBar;
class TToolButton;
class TwwClientDataSet;
class TCustomMaskEdit;
class TLabel;
class TMaskEdit;
class TPageControl;
class TPanel;
class TSimpleObjectBroker;
class TSocketConnection;
class TSpeedButton;
class TTabSheet;
class TWinControl;

// The lookup request a control sends to its form, naming the control to fill (LParam).
constexpr uint32_t WM_F2LOOKUP = 0x0400 + 10;

// Handlers replaced by the form's own, kept under "<component>.<event>"; the first entry of a
// name is the one that counts.
using TSavedHandlers = std::vector<std::pair<std::string, TMethod>>;

class TfrmBaseGene : public TKWForm {
 public:
  explicit TfrmBaseGene(TComponent* owner);
  ~TfrmBaseGene() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // ---- Virtual operations, in slot order ----
  virtual void LayoutSystemPage();
  virtual bool BuildRequest();
  virtual void SetupProgram();
  virtual void LoadPhrase(TControl* control);
  virtual void SetRequiredFields(const std::string& spec);
  virtual bool RunServerLibrary(const std::string& t1, const std::string& t2, const std::string& t3, int k4,
                                const Variant& x5, const std::string& t6, const std::string& t7,
                                const std::string& t8, const std::string& t9, const std::string& t10,
                                const std::string& t11);
  virtual void HookDataSetTexts();
  virtual void InitHostServices();
  // The host's parameter array: [user ID, company ID, database name, host window, reserved].
  // False when the form was initialised before, could not reach its server, or failed.
  virtual bool Initialize(const Variant& params);
  virtual void ReservedHook();
  virtual bool PackOptionValues(Variant& values, int count);
  virtual bool AcceptHostConditions(const Variant& conditions);
  virtual void ResetOptions();
  virtual bool PackEnvironment(Variant& environment, int count);
  virtual bool PackOptionCaptions(Variant& captions, int count);
  virtual void AfterRightsParsed();
  virtual void LookupData(const std::string& table, const std::string& kind, Variant& result, bool multiSelect,
                          const std::string& extra, const Variant& params);
  virtual void ConfigureConnection(TSocketConnection* connection);
  // Stores the values of the field list's controls as the scheme `name` of this user and program
  // (replacing one of that name when `replace`); with `keepRules` the date rules of
  // SchemeDateEntries go with it, and opening it later applies them to the day it is opened.
  // False when anything failed; SchemeError then holds the reason.
  virtual bool SaveScheme(const std::string& fields, const std::string& name, bool replace, bool keepRules = false);
  // Gives the field list's controls the values of the value text (one line per item). Controls the
  // user may not change (disabled or read-only) keep what they hold. False when a line could not be
  // restored; the controls restored before it keep their new values.
  virtual bool RestoreScheme(const std::string& fields, const std::string& values);
  // Lists the user's schemes of this program; False without a server object or when it failed.
  virtual bool LoadSchemeList();
  virtual void AfterSchemeOpened();
  virtual void HostAction(int kind);
  virtual void BeforeRestoreValue(TControl* control, std::string& text);
  virtual void AfterRestoreValue(TControl* control, std::string& text);

  // ---- Further overridable operations ----
  virtual void LookupRequest(uint16_t key, TControl* control);
  virtual void CreateHostServices();
  virtual void CreateLookupService();

  // ---- Controller entry points ----
  void SetModuleFileName(const std::string& path) { ModuleFileName = path; }
  // A command of the host: [mode, [conditions by control?, conditions]].
  void ExecuteHostCommand(const Variant& command);

  // ---- Identity, rights, options ----
  void SetOptionCount(int count);
  void ParseProgramRights(const Variant& reply);

  // ---- Request packing ----
  void PackPanelValue(TControl* panel, Variant& values, int index);
  void PackPanelStripped(TControl* panel, Variant& values, const std::string& separator, int index);
  void PackDateRange(const std::string& fromText, const std::string& toText, int index, Variant& values);

  // ---- Host services and server ----
  bool ConnectServer(TSocketConnection* connection);
  bool CreateServerObject();
  std::string SysInfoValue(const std::string& name);
  bool CheckMasterValue(const std::string& table, const std::string& kind, bool query, Variant& row,
                        const Variant& params);
  bool CheckValueWithMessage(const std::string& table, const std::string& kind, const std::string& severity,
                             int index, Variant& value, const Variant& params);
  void GetCounterValue(const std::string& name, const Variant& params, Variant& value);

  // ---- Messages ----
  std::string GetMessageText(const std::string& type, const std::string& number);
  void ShowMessageCode(const std::string& code);
  int ShowMessageF(const std::string& type, const std::string& number, const std::vector<std::string>& args,
                   TMsgDlgButtons buttons = 0);
  void LogError(const std::string& text);
  int ShowDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

  // ---- Dates and required controls ----
  int GetDateFormatType();
  std::string GetDateSeparator();
  std::string DateMask();
  std::string EmptyDateText();
  void SetDateFields(const std::string& list);
  bool CheckDateField(TControl* control, bool setMask);
  std::string ToStorageDate(const std::string& text);
  std::string DateShortcut(const std::string& text);
  bool CheckRequired(const std::string& spec);
  bool IsBlankText(TComponent* component);
  void SaveColours(TWinControl* container);
  void RestoreColours(TWinControl* container);
  void RunExitCheck(TWinControl* control);
  void DateFieldEnter(TObject* sender);
  void DateFieldExit(TObject* sender);
  void RequiredExit(TObject* sender);

  // ---- Published handlers ----
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void FormDestroy(TObject* sender);
  void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void FormKeyPress(TObject* sender, char32_t& key);
  void FormResize(TObject* sender);
  void btnOkClick(TObject* sender);
  void btnCancelClick(TObject* sender);
  void pgOptionChange(TObject* sender);
  void pgOptionChanging(TObject* sender, bool& allowChange);
  void tsOption2Show(TObject* sender);

  // ---- Saved condition schemes ----
  // Saves the scheme and lists the schemes again; a refused save shows its reason and lists nothing.
  bool StoreScheme(const std::string& name, bool replace, bool keepRules = false);
  // The value text with each date the scheme's rules follow moved to the rule applied to the day
  // of opening; rules that no longer read leave their dates as stored.
  std::string FollowOpeningDay(const std::string& fields, const std::string& values, const std::string& rules);
  // The day schemes are saved and opened on (today; tests may pin it).
  virtual double SchemeDay();
  void btnInsertClick(TObject* sender);
  void btnOpenClick(TObject* sender);
  void btnDeleteClick(TObject* sender);
  void lstConditionEdited(TObject* sender, TListItem* item, std::string& text);
  void lstConditionKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void ToolButton1Click(TObject* sender);
  void ViewIconExecute(TObject* sender);
  void ViewSmallIconExecute(TObject* sender);
  void ViewListExecute(TObject* sender);
  void ViewReportExecute(TObject* sender);

  // ---- Components ----
  TPageControl* pgOption = nullptr;
  TTabSheet* tsOption1 = nullptr;
  TTabSheet* tsOption2 = nullptr;
  TLabel* lblToday = nullptr;
  TSpeedButton* btnPrintDate = nullptr;
  TMaskEdit* edPrintDate = nullptr;
  TPanel* Panel1 = nullptr;
  TBitBtn* btnOk = nullptr;
  TBitBtn* btnCancel = nullptr;
  TSocketConnection* MainMidas = nullptr;
  TPopupMenu* muOperation = nullptr;
  TMenuItem* N2 = nullptr;
  TMenuItem* N3 = nullptr;
  TPopupMenu* mnList = nullptr;
  TMenuItem* N7 = nullptr;
  TMenuItem* N8 = nullptr;
  TMenuItem* N9 = nullptr;
  TMenuItem* N10 = nullptr;
  TwwClientDataSet* ClientDataSet1 = nullptr;
  TPanel* pnlCondition = nullptr;
  TLabel* lblCondition = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TToolButton* btnInsert = nullptr;
  TToolButton* btnOpen = nullptr;
  TToolButton* btnDelete = nullptr;
  TToolButton* ToolButton1 = nullptr;
  TListView* lstCondition = nullptr;
  TImageList* ImageList2 = nullptr;
  TImageList* ImageList1 = nullptr;
  TSplitter* Splitter1 = nullptr;
  std::unique_ptr<TSimpleObjectBroker> ObjBroker;

  // ---- Fields ----
  Variant HostObject;
  Variant LookupService;
  Variant ValidatorService;
  Variant CounterService;
  int DateFormatType = 1;
  std::string DateSeparator = "/";
  uint8_t OptionFlags = 0;
  std::string UserID;
  std::string RightsItem2;
  std::string RightsItem3;
  std::string CompanyID;
  std::string CompanyTitle;
  std::string DatabaseName;
  std::string VersionText;
  TStringList SysInfo;
  std::string ServerClassName;
  int EnvCount = 0;
  std::string CaptionTitle;
  int OptionCount = 0;
  std::string ProgramID;
  std::string ProgramTitle;
  std::vector<TControl*> PageEndControls;
  std::string ProgramKind;
  int BaseOptionCount = 1;
  Variant Request;
  std::string MessageCodes;
  std::string MessageTexts;
  Variant LastHostCommand;
  bool ConditionsByControl = true;
  bool AutoConfirm = false;
  intptr_t HostWindow = 0;
  TStringList SavedColours;
  std::string DateFields;
  std::string YearMonthFields;
  TSavedHandlers SavedEnterExit;
  TSavedHandlers SavedRequiredClicks;
  bool ValidationFailed = false;
  bool RightCharSeven = false;
  bool RightCharEight = false;
  std::vector<std::string> RightsTokens = std::vector<std::string>(6);
  TWeakRef<TWinControl> LastFocused;
  bool PageChanging = false;
  Variant ResultValue;
  int ResultKind = 0;
  bool SystemPageShown = false;
  Variant ServerObject;
  Variant HostParam4;
  int VersionType = 0;
  int ProductID = 0;
  bool ShowInfoMessages = true;
  std::string SchemeFields;
  bool WantLog = false;
  bool OptionsPacked = false;
  std::string BaseLimited;
  std::string ModuleFileName;
  bool LocalServer = false;
  std::string RequiredSpec;
  // The date rule of each date condition, made by the save dialog for the next save.
  TStringList SchemeDateEntries;
  // Why the last SaveScheme failed: the server's answer or the error raised.
  std::string SchemeError;

 protected:
  void WMF2Lookup(TMessage& message);
  void WMMove(TMessage& message);
  void CMFocusChanged(TMessage& message);

 private:
  // The user is leaving: Cancel has the focus.
  bool CancelIsActive() const;
  void PostClose();
  std::string HostSessionToken();
  void RepaintHostWindow();
  bool CheckPackedArray(Variant& array, int count, const std::string& key, const std::string& defaultText);
  bool CheckHostControls(const Variant& conditions);
  void OpenHelp();
  void HookDataSetFields(TDataSet* dataSet);
  // Values of the data sets' text fields in the display code page, and typed text back.
  void DataFieldGetText(TField* sender, std::string& text, bool display);
  void DataFieldSetText(TField* sender, const std::string& text);
  void HookDateControl(const std::string& name);
  void UnhookDateControl(const std::string& name);
  void DateEvent(TControl* control, const std::string& event);
  bool CheckDateEdit(TControl* edit);
  void FocusFirstOnPage();
  void EnterKey(char32_t& key);
  std::string SchemeLine(TComponent* component, const std::string& property);
  std::string PanelSchemeLine(TComponent* panel);
  std::string DateConditionValue(const std::string& name, const std::string& date);
  std::string RangeConditionValue(const std::string& name, const std::string& begin, const std::string& end);
  // False: restoring stops here with success (a property of a kind no line describes).
  bool RestoreValue(TComponent* component, const std::string& property, const std::string& line);
  void RestorePanel(TComponent* panel, const std::string& line);
  void RestoreDateEdit(TControl* edit, const std::string& date);
  bool IsDateCondition(const std::string& name) const;
  bool IsYearMonthCondition(const std::string& name) const;
  std::string SchemeDateText(const std::string& storageDate);
  std::string YearMonthStorage(const std::string& text);
  std::string SchemeRulesText() const;
  void SetSchemeViewStyle(int style);
  void ShowSchemeColumns();
  bool SchemeNameExists(const std::string& name, const TListItem* except) const;
  // Makes the scheme of that name (as listed) the current row of the data set.
  bool FindSchemeRow(const std::string& name);
  // A scheme's stored texts: its field list, its value text in the display code page and its date
  // rules (none from a server that keeps no rules).
  struct TSchemeTexts {
    std::string Fields;
    std::string Values;
    std::optional<std::string> Rules;
  };
  // Reads the rows of the scheme list into the data set: names and dates only, or the schemes
  // whole from a server that does not know the light list.
  void OpenSchemeRows();
  // The texts of the listed scheme `name`: from its row when the list holds them, otherwise read
  // from the server for that scheme alone. Nothing when the server no longer has it.
  std::optional<TSchemeTexts> SchemeTexts(const std::string& name);
  std::optional<TSchemeTexts> FetchSchemeTexts(const std::string& name);

  bool FClosePending = false;
};

// The report form class the controller creates; set at start-up by the library's report module.
extern const ClassInfo* frmBaseGeneClass;
