/*
 * Implements the base of forms driven by a host program. The host calls Initialize with its
 * parameter array and later passes commands to ExecuteHostCommand. Initialize resets per-run
 * state, reads the user, company, database and host window, and derives ProgramID from the module
 * file name. It then checks ProgramID against the form name and connects MainMidas; each failure
 * shows a coded message and requests a close that is posted once Initialize returns. Key handlers
 * move Enter through controls and pages, open help keyed by ProgramID, start lookups and switch
 * pages. Many virtual hooks are empty here for descendants to fill.
 */
#include "TfrmBaseGene.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "DateTime.h"
#include "ScopeEnd.h"
#include "Dispatch.h"
#include "FilePath.h"
#include "MessageQueue.h"
#include "Shell.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TDrawGrid.h"
#include "TImageList.h"
#include "TLabel.h"
#include "TListView.h"
#include "TMenuItem.h"
#include "TPopupMenu.h"
#include "TSplitter.h"
#include "TToolBar.h"
#include "TToolButton.h"
#include "TCodeConverter.h"
#include "TField.h"
#include "TwwClientDataSet.h"
#include "TMaskEdit.h"
#include "TMemo.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TRadioButton.h"
#include "TRadioGroup.h"
#include "TSimpleObjectBroker.h"
#include "TSocketConnection.h"
#include "TF2Button.h"
#include "TSpeedButton.h"
#include "TTabSheet.h"
#include "Text.h"
#include "TypInfo.h"

const ClassInfo* frmBaseGeneClass = nullptr;

namespace {
// Calls StaticClass during static initialization, so the class record is built before any later
// lookup by name.
[[maybe_unused]] const ClassInfo& Registered = TfrmBaseGene::StaticClass();

constexpr int HintHidePause = 500000;

// Enter in a draw grid: the next cell; after the last column the first non-fixed column of the
// next row, with a new row when on the last one.
void MoveToNextCell(TDrawGrid& grid) {
  // For example, take a grid with 4 columns, 1 of them fixed, with focus on column 3 of the last
  // row. The row count grows by one, and focus goes to column 1 of the new row.
  if (grid.GetCol() < grid.GetColCount() - 1) {
    grid.SetCol(grid.GetCol() + 1);
    return;
  }
  if (grid.GetRow() >= grid.GetRowCount() - 1) grid.SetRowCount(grid.GetRowCount() + 1);
  grid.FocusCell(grid.GetFixedCols(), grid.GetRow() + 1);
}

// A character of a text counted from 1; empty when the text is shorter.
std::string CharAt(const std::string& text, size_t position) {
  // CharAt("ABCR01", 4) is "R". Position 0 or a position past the end gives an empty string, which
  // makes OpenHelp return without calling help.
  return position >= 1 && position <= text.size() ? text.substr(position - 1, 1) : std::string();
}
}  // namespace

const ClassInfo& TfrmBaseGene::StaticClass() {
  // Registers WantLog as a property defaulting to false, the designer fields by name, and the
  // handlers streamed events bind to by name. The date and required handlers are registered as
  // OnDateFieldEnter, OnDateFieldExit and OnRequiredExit, not under their method names. Three
  // message handlers are registered as well.
  static const ClassInfo& info =
      ClassBuilder<TfrmBaseGene>("TfrmBaseGene", TKWForm::StaticClass())
          .Property("WantLog", [](const TfrmBaseGene& f) { return f.WantLog; },
                    [](TfrmBaseGene& f, bool v) { f.WantLog = v; }, false)
          .Field("pgOption", &TfrmBaseGene::pgOption)
          .Field("tsOption1", &TfrmBaseGene::tsOption1)
          .Field("tsOption2", &TfrmBaseGene::tsOption2)
          .Field("lblToday", &TfrmBaseGene::lblToday)
          .Field("btnPrintDate", &TfrmBaseGene::btnPrintDate)
          .Field("edPrintDate", &TfrmBaseGene::edPrintDate)
          .Field("Panel1", &TfrmBaseGene::Panel1)
          .Field("btnOk", &TfrmBaseGene::btnOk)
          .Field("btnCancel", &TfrmBaseGene::btnCancel)
          .Field("MainMidas", &TfrmBaseGene::MainMidas)
          .Field("muOperation", &TfrmBaseGene::muOperation)
          .Field("N2", &TfrmBaseGene::N2)
          .Field("N3", &TfrmBaseGene::N3)
          .Field("mnList", &TfrmBaseGene::mnList)
          .Field("N7", &TfrmBaseGene::N7)
          .Field("N8", &TfrmBaseGene::N8)
          .Field("N9", &TfrmBaseGene::N9)
          .Field("N10", &TfrmBaseGene::N10)
          .Field("ClientDataSet1", &TfrmBaseGene::ClientDataSet1)
          .Field("pnlCondition", &TfrmBaseGene::pnlCondition)
          .Field("lblCondition", &TfrmBaseGene::lblCondition)
          .Field("ToolBar1", &TfrmBaseGene::ToolBar1)
          .Field("btnInsert", &TfrmBaseGene::btnInsert)
          .Field("btnOpen", &TfrmBaseGene::btnOpen)
          .Field("btnDelete", &TfrmBaseGene::btnDelete)
          .Field("ToolButton1", &TfrmBaseGene::ToolButton1)
          .Field("lstCondition", &TfrmBaseGene::lstCondition)
          .Field("ImageList2", &TfrmBaseGene::ImageList2)
          .Field("ImageList1", &TfrmBaseGene::ImageList1)
          .Field("Splitter1", &TfrmBaseGene::Splitter1)
          .Method("FormCreate", &TfrmBaseGene::FormCreate)
          .Method("FormShow", &TfrmBaseGene::FormShow)
          .Method("FormClose", &TfrmBaseGene::FormClose)
          .Method("FormDestroy", &TfrmBaseGene::FormDestroy)
          .Method("FormKeyDown", &TfrmBaseGene::FormKeyDown)
          .Method("FormKeyPress", &TfrmBaseGene::FormKeyPress)
          .Method("FormResize", &TfrmBaseGene::FormResize)
          .Method("btnOkClick", &TfrmBaseGene::btnOkClick)
          .Method("btnCancelClick", &TfrmBaseGene::btnCancelClick)
          .Method("pgOptionChange", &TfrmBaseGene::pgOptionChange)
          .Method("pgOptionChanging", &TfrmBaseGene::pgOptionChanging)
          .Method("tsOption2Show", &TfrmBaseGene::tsOption2Show)
          .Method("btnInsertClick", &TfrmBaseGene::btnInsertClick)
          .Method("btnOpenClick", &TfrmBaseGene::btnOpenClick)
          .Method("btnDeleteClick", &TfrmBaseGene::btnDeleteClick)
          .Method("lstConditionEdited", &TfrmBaseGene::lstConditionEdited)
          .Method("lstConditionKeyDown", &TfrmBaseGene::lstConditionKeyDown)
          .Method("ToolButton1Click", &TfrmBaseGene::ToolButton1Click)
          .Method("ViewIconExecute", &TfrmBaseGene::ViewIconExecute)
          .Method("ViewSmallIconExecute", &TfrmBaseGene::ViewSmallIconExecute)
          .Method("ViewListExecute", &TfrmBaseGene::ViewListExecute)
          .Method("ViewReportExecute", &TfrmBaseGene::ViewReportExecute)
          .Method("OnDateFieldEnter", &TfrmBaseGene::DateFieldEnter)
          .Method("OnDateFieldExit", &TfrmBaseGene::DateFieldExit)
          .Method("OnRequiredExit", &TfrmBaseGene::RequiredExit)
          .Message(WM_F2LOOKUP, &TfrmBaseGene::WMF2Lookup)
          .Message(WM_MOVE, &TfrmBaseGene::WMMove)
          .Message(CM_FOCUSCHANGED, &TfrmBaseGene::CMFocusChanged)
          .Build();
  return info;
}

// The object broker exists from construction, and LastHostCommand starts as Null rather than
// empty.
TfrmBaseGene::TfrmBaseGene(TComponent* owner) : TKWForm(owner), ObjBroker(std::make_unique<TSimpleObjectBroker>()) {
  LastHostCommand = Variant::Null();
}

TfrmBaseGene::~TfrmBaseGene() = default;

// ---------------------------------------------------------------- life

void TfrmBaseGene::FormCreate(TObject* sender) {
  // The base handler runs first, so glyphs, fonts and input methods are set before this form's
  // state is reset.
  TKWForm::FormCreate(sender);
  Application->SetHintHidePause(HintHidePause);
  VersionText = "870401-0.00.00";
  CompanyID.clear();
  ProgramID.clear();
  ProgramTitle.clear();
  RequiredSpec.clear();
  DateFields.clear();
  YearMonthFields.clear();
  ValidationFailed = false;
  SystemPageShown = false;
  // LastFocused starts at the form itself, so it is never null before the first focus change.
  LastFocused = this;
  PageChanging = false;
  ShowInfoMessages = true;
  // Does nothing when no converter is set at this point.
  HookDataSetTexts();
  SchemeDateEntries.Clear();
  for (int i = 0; i < ComponentCount(); ++i)
    if (IsPublishedProp(*Components(i), "ImeName")) SetStrProp(*Components(i), "ImeName", "");
  // Every F2 button the form owns is drawn flat.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TF2Button*>(Components(i))) button->SetFlat(true);
}

void TfrmBaseGene::FormShow(TObject* sender) {
  // The base handler applies the language files before the caption and page focus are set here.
  TKWForm::FormShow(sender);
  SetCaption(CaptionTitle + "[" + CompanyTitle + "]");
  if (pgOption && pgOption->PageCount() > 0) {
    pgOption->SetActivePageIndex(0);
    // pgOptionChange is called directly, so the first control of page 0 is focused on show as well
    // as on later page changes.
    pgOptionChange(pgOption);
  }
  ConvertFormTexts();
  ShowSchemeColumns();
  LoadSchemeList();
}

// Closing frees the form, so no pointer to it may be used after Close.
void TfrmBaseGene::FormClose(TObject*, TCloseAction& action) { action = caFree; }

void TfrmBaseGene::FormDestroy(TObject*) {
  SysInfo.Clear();
  PageEndControls.clear();
  SavedColours.Clear();
  SavedEnterExit.clear();
  SavedRequiredClicks.clear();
  LookupService = Variant();
  ValidatorService = Variant();
  CounterService = Variant();
  // MainMidas is closed only when LocalServer is false.
  if (MainMidas && !LocalServer) MainMidas->Close();
  ServerObject = Variant();
  HostObject = Variant();
  SchemeDateEntries.Clear();
}

bool TfrmBaseGene::CancelIsActive() const {
  return btnCancel && GetActiveControl() == static_cast<TWinControl*>(btnCancel);
}

// The close request is posted when Initialize has finished: a message dialog shown later in
// Initialize runs a message loop, which must not free the form while Initialize still uses it.
void TfrmBaseGene::PostClose() { FClosePending = true; }

// Returns false at once when CompanyID is already set, so a form is initialized once; FormCreate
// clears CompanyID. The ScopeEnd posts WM_CLOSE on every exit path, including a caught exception,
// when PostClose ran. The result is true when the form key does not match and false when the
// connection fails, although both request a close.
bool TfrmBaseGene::Initialize(const Variant& hostParams) {
  if (!CompanyID.empty()) return false;
  ScopeEnd postClose([this] {
    if (FClosePending) PostMessage(this, WM_CLOSE, 0, 0);
    FClosePending = false;
  });
  try {
    const Variant& params = hostParams.Deref();
    SysInfo.Clear();
    PageEndControls.clear();
    SavedColours.Clear();
    SavedEnterExit.clear();
    SavedRequiredClicks.clear();
    LookupService = CounterService = ValidatorService = Variant();
    BaseOptionCount = 1;
    ShowMessageCode("");
    if (edPrintDate) edPrintDate->SetText("");
    LastHostCommand = Variant::Null();
    ConditionsByControl = true;
    AutoConfirm = false;
    // high is the array's upper bound, or -1 for a non-array. Element 3 is the host window and
    // element 4 goes to HostParam4. With fewer than five elements the error is shown and a close
    // is requested, but initialization goes on.
    const int high = params.IsArray() ? params.HighBound() : -1;
    HostWindow = high >= 3 ? params[3].ToInt() : 0;
    if (high < 4) {
      ShowMessageCode("E;000038");
      PostClose();
    } else {
      HostParam4 = params[4];
    }
    Hide();
    UserID = VarToStr(params[0]);
    CompanyID = VarToStr(params[1]);
    DatabaseName = VarToStr(params[2]);
    InitHostServices();
    // Characters 4 to 6 of the form name must equal the first three of ProgramID, ignoring case;
    // "frmABC01" gives "ABC". A name shorter than six gives an empty key. ProgramID is set by
    // SetupProgram inside InitHostServices, so that call must come first.
    const std::string formKey = GetName().size() >= 6 ? GetName().substr(3, 3) : std::string();
    if (!SameText(formKey, ProgramID.substr(0, 3))) {
      ShowMessageCode("E;000036");
      PostClose();
      return true;
    }
    // The connection is closed and reopened. ConfigureConnection runs only after a successful
    // connect, and a server object is created only when a server name is set.
    MainMidas->Close();
    bool connected = ConnectServer(MainMidas);
    if (connected) {
      ConfigureConnection(MainMidas);
      if (!MainMidas->ServerName().empty()) connected = CreateServerObject();
    }
    if (!connected) {
      ShowMessageCode("E;000006");
      PostClose();
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    // The exception is logged and false returned; a close requested before it is still posted.
    LogError(error.what());
    return false;
  }
}

// Colours are saved before the host services are created. VersionType falls back to 0 and
// ProductID to 3 when the host call throws. SetupProgram then derives ProgramID before the lookup
// service is created.
void TfrmBaseGene::InitHostServices() {
  SaveColours(this);
  CreateHostServices();
  try {
    VersionType = CallMethod(HostObject, "VersionType").ToInt();
  } catch (const std::exception&) {
    VersionType = 0;
  }
  try {
    ProductID = CallMethod(HostObject, "ProductID").ToInt();
  } catch (const std::exception&) {
    ProductID = 3;
  }
  SetupProgram();
  CreateLookupService();
}

void TfrmBaseGene::SetupProgram() {
  SetDateFields("edPrintDate");
  ProgramKind = "R";
  EnvCount = 9;
  OptionFlags = 0;
  // Takes the part after the last slash or backslash; with neither, npos plus one is 0 and the
  // whole path is kept.
  std::string fileName = ModuleFileName.substr(ModuleFileName.find_last_of("/\\") + 1);
  // Shared libraries on this platform carry a "lib" prefix that is no part of the program's name.
  if (fileName.starts_with("lib")) fileName.erase(0, 3);
  const size_t dot = fileName.find_last_of('.');
  const size_t extension = dot == std::string::npos ? 0 : fileName.size() - dot;
  // The length is the name size, less the extension counted with its dot, less one, but never
  // below 6. For "abcr01.so" (size 9, dot at 6) the extension is 3 and the length 5, raised to 6,
  // giving "ABCR01". With no dot the extension counts as 0.
  const size_t length = std::max<size_t>(fileName.size() > extension ? fileName.size() - extension - 1 : 0, 6);
  ProgramID = UpperCase(fileName.substr(0, length));
  // For example, "ABCR01S.Class1".
  ServerClassName = ProgramID + "S.Class1";
  std::string title = ProgramID;
  WantLog = false;
  Variant row;
  // The master row gives the title in its first element. Its fifth element equal to "Y" turns on
  // WantLog. When the row has at least eight elements and the UI code page is "437", the eighth
  // element replaces the title.
  if (CheckMasterValue("ADMMB", "01", false, row, Variant(ProgramID)) && row.IsArray()) {
    title = VarToStr(row[row.LowBound()]);
    WantLog = row.HighBound() - row.LowBound() >= 4 && VarToStr(row[row.LowBound() + 4]) == "Y";
    if (row.HighBound() - row.LowBound() + 1 >= 8 && UICodePage() == "437") title = VarToStr(row[row.LowBound() + 7]);
  }
  ProgramTitle = CaptionTitle = title;
  // Starts OptionCount from the base count through the rule in SetOptionCount.
  SetOptionCount(0);
}

void TfrmBaseGene::SetOptionCount(int count) {
  // While OptionCount is no more than BaseOptionCount, the base options are added. With
  // BaseOptionCount 1 and OptionCount 0, SetOptionCount(3) gives 4. Once above the base, the count
  // is set as given, so a following SetOptionCount(2) gives 2.
  OptionCount = OptionCount <= BaseOptionCount ? count + BaseOptionCount : count;
}

// ---------------------------------------------------------------- virtual operations, empty here

void TfrmBaseGene::LayoutSystemPage() {
  // Runs once, from the first tsOption2Show. It raises the form to at least 315 by 110, places the
  // date label and edit, and links the print-date F2 button to its edit.
  if (tsOption2) tsOption2->GetFont()->SetSize(9);
  if (GetHeight() < 110) SetHeight(110);
  if (GetWidth() < 315) SetWidth(315);
  if (lblToday) {
    lblToday->SetLeft(8);
    lblToday->SetTop(12);
    lblToday->SetAutoSize(true);
  }
  if (edPrintDate) edPrintDate->SetBounds(60, 8, 85, edPrintDate->GetHeight());
  if (auto* button = dynamic_cast<TF2Button*>(btnPrintDate)) button->SetF2Control(edPrintDate);
}

// Every client data set of the form shows its texts in the display code page: the display labels
// (built-in simplified texts) and the values of text fields, whose typed text goes back in the
// database's code page. Handlers a field already has are kept.
void TfrmBaseGene::HookDataSetTexts() {
  if (!KwConverter) return;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* dataSet = dynamic_cast<TwwClientDataSet*>(Components(i))) HookDataSetFields(dataSet);
}

void TfrmBaseGene::HookDataSetFields(TDataSet* dataSet) {
  // Controls stay detached while fields change, and ScopeEnd reattaches them on every exit.
  dataSet->DisableControls();
  ScopeEnd enable([dataSet] { dataSet->EnableControls(); });
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    TField* field = dataSet->Fields(i);
    // Every field's display label is converted. Text handlers go only on string and memo fields,
    // and only where no handler is assigned yet.
    field->SetDisplayLabel(VarToStr(KwConverter->TextToUI(Variant(field->GetDisplayLabel()))));
    if (field->GetDataType() != ftString && field->GetDataType() != ftMemo) continue;
    if (!field->OnGetText.Assigned()) field->OnGetText = TFieldGetTextEvent(this, &TfrmBaseGene::DataFieldGetText);
    if (!field->OnSetText.Assigned()) field->OnSetText = TFieldSetTextEvent(this, &TfrmBaseGene::DataFieldSetText);
  }
}

void TfrmBaseGene::DataFieldGetText(TField* sender, std::string& text, bool) {
  // Converts the stored value to the display script. DataFieldSetText converts typed text back, so
  // the two form a round trip through KwConverter.
  text = VarToStr(KwConverter->DataToUI(Variant(sender->GetAsString())));
}

void TfrmBaseGene::DataFieldSetText(TField* sender, const std::string& text) {
  sender->SetAsString(VarToStr(KwConverter->UIToData(Variant(text))));
}
void TfrmBaseGene::ReservedHook() {}
// Returns false here, so a host command with ConditionsByControl false never counts as accepted
// unless a descendant overrides this.
bool TfrmBaseGene::AcceptHostConditions(const Variant&) { return false; }
void TfrmBaseGene::ResetOptions() {}
void TfrmBaseGene::AfterRightsParsed() {}
void TfrmBaseGene::ConfigureConnection(TSocketConnection*) {}
void TfrmBaseGene::AfterSchemeOpened() {}
void TfrmBaseGene::HostAction(int) {}
void TfrmBaseGene::BeforeRestoreValue(TControl*, std::string&) {}
void TfrmBaseGene::AfterRestoreValue(TControl*, std::string&) {}

// ---------------------------------------------------------------- buttons, pages, keys

void TfrmBaseGene::btnOkClick(TObject*) {}

// The close frees the form through FormClose.
void TfrmBaseGene::btnCancelClick(TObject*) { Close(); }

void TfrmBaseGene::tsOption2Show(TObject*) {
  // SystemPageShown keeps the layout to the first time the page is shown.
  if (SystemPageShown) return;
  SystemPageShown = true;
  LayoutSystemPage();
}

void TfrmBaseGene::pgOptionChanging(TObject*, bool& allowChange) {
  // PageChanging is true only while the active control's exit check runs. The page change is
  // allowed only when that check leaves ValidationFailed false.
  PageChanging = true;
  if (auto* active = GetActiveControl()) RunExitCheck(active);
  PageChanging = false;
  allowChange = !ValidationFailed;
}

void TfrmBaseGene::pgOptionChange(TObject*) { FocusFirstOnPage(); }

void TfrmBaseGene::FocusFirstOnPage() {
  // Searches tab orders 0, 1, 2 and so on among the page's direct window controls. A disabled
  // control is passed over, and the first order that no control has ends the search. A selection
  // panel is entered through its begin edit in range mode and through its list otherwise. If the
  // chosen control cannot take focus, no later order is tried.
  TTabSheet* page = pgOption ? pgOption->GetActivePage() : nullptr;
  if (!page) return;
  std::vector<TWinControl*> controls;
  for (int i = 0; i < page->ControlCount(); ++i)
    if (auto* control = dynamic_cast<TWinControl*>(page->Controls(i))) controls.push_back(control);
  for (int order = 0;; ++order) {
    auto found = std::find_if(controls.begin(), controls.end(),
                              [order](TWinControl* c) { return c->GetTabOrder() == order; });
    if (found == controls.end()) return;
    if (!(*found)->GetEnabled()) continue;
    TWinControl* target = *found;
    if (target->InheritsFrom("TSelectPanel")) {
      const bool range = GetPropText(*target, "Style") == "sp_Range" ||
                         (GetPropText(*target, "Style") == "sp_UserChoice" && GetOrdProp(*target, "UserChoice") != 0);
      if (auto* inner = dynamic_cast<TWinControl*>(GetObjectProp(*target, range ? "BeginEdit" : "ListView")))
        target = inner;
    }
    if (target->CanFocus()) target->SetFocus();
    return;
  }
}

void TfrmBaseGene::FormKeyDown(TObject*, uint16_t& key, TShiftState shift) {
  const bool ctrl = InShift(shift, ssCtrl);
  const bool alt = InShift(shift, ssAlt);
  const bool shiftKey = InShift(shift, ssShift);
  // Escape, F1 and F2 act without clearing the key.
  switch (key) {
    case VK_ESCAPE:
      Close();
      return;
    case VK_F1:
      OpenHelp();
      return;
    case VK_F2:
      LookupRequest(VK_F2, GetActiveControl());
      return;
    default:
      break;
  }
  // Ctrl+Alt+V without Shift shows the shell properties of the module file.
  if (key == 'V' && ctrl && alt && !shiftKey) {
    RunShellVerb("properties", ModuleFileName);
    return;
  }
  if (!pgOption || !ctrl) return;
  // Ctrl+Shift+Tab or Ctrl+PageUp selects the previous page, and Ctrl+Tab or Ctrl+PageDown the
  // next; Shift does not change PageDown. The key is cleared so the control does not also get it.
  const bool previous = (key == VK_TAB && shiftKey) || key == VK_PRIOR;
  const bool next = (key == VK_TAB && !shiftKey) || key == VK_NEXT;
  if (!previous && !next) return;
  pgOption->SelectNextPage(next);
  key = 0;
}

void TfrmBaseGene::FormKeyPress(TObject*, char32_t& key) {
  if (key == U'\r') EnterKey(key);
}

void TfrmBaseGene::EnterKey(char32_t& key) {
  TWinControl* active = GetActiveControl();
  if (!active) return;
  if (auto* grid = dynamic_cast<TDrawGrid*>(active)) {
    key = 0;
    MoveToNextCell(*grid);
    return;
  }
  auto* memo = dynamic_cast<TMemo*>(active);
  const int line = memo ? memo->GetCaretPos().Y : 0;
  if (memo && line <= 1) return;
  TControl* pageEnd = active;
  // A control inside a radio group counts as the group. Inside a selection panel only its end edit
  // or list counts as the panel, and any other inner control cannot end the page.
  if (TWinControl* parent = active->GetParent()) {
    if (parent->InheritsFrom("TRadioGroup")) pageEnd = parent;
    for (TWinControl* p = parent; p; p = p->GetParent())
      if (p->InheritsFrom("TSelectPanel")) {
        const bool inEnd = GetObjectProp(*p, "EndEdit") == active || GetObjectProp(*p, "ListView") == active;
        pageEnd = inEnd ? p : nullptr;
        break;
      }
  }
  key = 0;
  const bool atPageEnd =
      pageEnd && std::find(PageEndControls.begin(), PageEndControls.end(), pageEnd) != PageEndControls.end();
  if (atPageEnd && !active->InheritsFrom("TCustomGrid")) {
    // On the last page a page-end control does nothing further.
    if (pgOption && pgOption->GetActivePageIndex() < pgOption->PageCount() - 1) pgOption->SelectNextPage(true);
    return;
  }
  // Moves focus to the next control in tab order.
  Perform(WM_NEXTDLGCTL, 0, 0);
}

// Resizing and moving both end in RepaintHostWindow.
void TfrmBaseGene::FormResize(TObject*) { RepaintHostWindow(); }

void TfrmBaseGene::WMMove(TMessage&) { RepaintHostWindow(); }

void TfrmBaseGene::RepaintHostWindow() {
  // The host's window is a handle of another program; it repaints on its own on this platform.
}

void TfrmBaseGene::CMFocusChanged(TMessage& message) {
  // LParam carries the newly focused control; a null value leaves LastFocused unchanged.
  if (auto* control = reinterpret_cast<TWinControl*>(message.LParam)) LastFocused = control;
}

void TfrmBaseGene::WMF2Lookup(TMessage& message) {
  // The control comes in LParam and takes the same path as the F2 key; the key argument is not
  // used.
  LookupRequest(VK_F2, reinterpret_cast<TControl*>(message.LParam));
}

void TfrmBaseGene::LookupRequest(uint16_t, TControl* control) {
  if (!control) return;
  if (auto* win = dynamic_cast<TWinControl*>(control); win && win->CanFocus()) win->SetFocus();
  // For the print-date edit the text is replaced by DateShortcut of its current text.
  if (control == edPrintDate) edPrintDate->SetText(DateShortcut(edPrintDate->GetText()));
}

void TfrmBaseGene::OpenHelp() {
  // The fourth character "A" or "M" gives "6" or "8", and the fifth character is then tested; any
  // other fourth character gives "1" and is tested itself. A tested "B" adds "3" and "R" adds "2";
  // anything else opens no help. For "XYZMR05" the key is "82" + "05" + "0000", which is
  // "82050000".
  std::string c = UpperCase(CharAt(ProgramID, 4));
  std::string key;
  if (c == "A" || c == "M") {
    key = c == "A" ? "6" : "8";
    c = UpperCase(CharAt(ProgramID, 5));
  } else {
    key = "1";
  }
  if (c == "B")
    key += "3";
  else if (c == "R")
    key += "2";
  else
    return;
  key += (ProgramID.size() >= 2 ? ProgramID.substr(ProgramID.size() - 2) : ProgramID) + "0000";
  try {
    // The host gets a two-element array of the first three ProgramID characters and the key.
    // Errors are logged, not raised.
    CallMethod(HostObject, "CallHelp", {Variant::ArrayOf({Variant(ProgramID.substr(0, 3)), Variant(key)})});
  } catch (const std::exception& error) {
    LogError(error.what());
  }
}

// ---------------------------------------------------------------- host commands and rights

void TfrmBaseGene::ExecuteHostCommand(const Variant& hostCommand) {
  const Variant& command = hostCommand.Deref();
  // The command is kept even when it turns out to be malformed.
  LastHostCommand = command;
  if (!command.IsArray() || command.HighBound() < command.LowBound()) return;
  const Variant& mode = command[command.LowBound()];
  // The first element is the mode. A non-numeric mode counts as -1, and info messages are shown
  // only for modes 0 and 1.
  const int modeNumber = mode.IsNumeric() ? mode.ToInt() : -1;
  ShowInfoMessages = modeNumber == 0 || modeNumber == 1;
  bool ok = false;
  if (command.HighBound() >= command.LowBound() + 1) {
    const Variant& pair = command[command.LowBound() + 1];
    // The second element is a pair: a flag choosing checks against the form's controls, then the
    // condition array. AutoConfirm is set only when the conditions are accepted and the mode is
    // not 0.
    if (pair.IsArray() && pair.HighBound() >= pair.LowBound() + 1) {
      ConditionsByControl = pair[pair.LowBound()].ToBool();
      const Variant& conditions = pair[pair.LowBound() + 1];
      if (conditions.IsArray()) {
        ok = ConditionsByControl ? CheckHostControls(conditions) : AcceptHostConditions(conditions);
        AutoConfirm = ok && modeNumber != 0;
      }
    }
  }
  if (!Converted) {
    ConvertFormTexts();
    // Texts are converted on the first command if FormShow has not converted them yet. Code page
    // "950" also converts the caption title.
    if (SystemCodePage() == "950") {
      CaptionTitle = VarToStr(TextToUI(Variant(CaptionTitle)));
      SetCaption(CaptionTitle + "[" + CompanyTitle + "]");
    }
  }
  // Mode 5 with accepted conditions runs HostAction(5) without clicking OK. Mode 1 with accepted
  // conditions clicks OK, and mode 0 never does.
  if (modeNumber > 2 && ok)
    HostAction(modeNumber);
  else if (AutoConfirm && btnOk)
    btnOk->Click();
}

bool TfrmBaseGene::CheckHostControls(const Variant& conditions) {
  // The conditions' first element must be the list of captions; an empty or non-array list warns
  // and fails.
  if (conditions.HighBound() < conditions.LowBound() || !conditions[conditions.LowBound()].IsArray()) {
    ShowMessageCode("W;000014");
    return false;
  }
  const Variant& captions = conditions[conditions.LowBound()];
  bool ok = false;
  // ok is reset for each entry, so the result is that of the last entry. An entry that is not an
  // array of at least two elements leaves it false.
  for (int i = captions.LowBound(); i <= captions.HighBound(); ++i) {
    ok = false;
    const Variant& caption = captions[i];
    if (!caption.IsArray() || caption.HighBound() < caption.LowBound() + 1) continue;
    TComponent* control = FindComponent(VarToStr(caption[caption.LowBound() + 1]));
    // The second element of an entry names a component. It is accepted when it is a selection
    // panel or combo box, or when it publishes ItemIndex, Checked, Text or Lines.
    ok = control && (control->InheritsFrom("TSelectPanel") || control->InheritsFrom("TCustomComboBox") ||
                     IsPublishedProp(*control, "ItemIndex") || IsPublishedProp(*control, "Checked") ||
                     IsPublishedProp(*control, "Text") || IsPublishedProp(*control, "Lines"));
  }
  if (!ok) ShowMessageCode("W;000014");
  return ok;
}

void TfrmBaseGene::ParseProgramRights(const Variant& reply) {
  const Variant& r = reply.Deref();
  std::string items = VarToStr(r[1]);
  // Splits element 1 at commas into exactly six tokens; missing ones stay empty, and text after
  // the sixth comma is dropped.
  RightsTokens.assign(6, std::string());
  for (size_t i = 0; i < RightsTokens.size(); ++i) {
    const size_t comma = items.find(',');
    RightsTokens[i] = items.substr(0, comma);
    items = comma == std::string::npos ? std::string() : items.substr(comma + 1);
  }
  RightsItem2 = VarToStr(r[2]);
  RightsItem3 = VarToStr(r[3]);
  const std::string& rights = RightsTokens[3];
  // With "a,b,c,YYYYYYNY" the fourth token has 'N' at index 6 and 'Y' at index 7, so
  // RightCharSeven is false and RightCharEight true. Tokens shorter than 7 or 8 characters give
  // false.
  RightCharSeven = rights.size() >= 7 && rights[6] != 'N';
  RightCharEight = rights.size() >= 8 && rights[7] != 'N';
  // Each part ends with '\x03'. With element 4 "X" and list [2, "P", "Q"] the result is "X\x03"
  // "2\x03" "P\x03" "Q\x03". The count comes from the list's first element, and items are read
  // from index 1 to the count.
  std::string limited = VarToStr(r[4]) + '\x03';
  const Variant& list = r[5];
  const int count = list.IsArray() ? list[list.LowBound()].ToInt() : 0;
  limited += std::to_string(count) + '\x03';
  for (int i = 1; i <= count; ++i) limited += VarToStr(list[i]) + '\x03';
  BaseLimited = limited;
  // The hook runs after every rights field is set.
  AfterRightsParsed();
}
