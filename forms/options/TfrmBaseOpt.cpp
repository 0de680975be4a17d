/*
 * Adds the report-option layer to the condition form: a generation-time group (at once, queue or
 * at a chosen time), a periodic schedule page, notification recipients, and an OK button that can
 * close the form after submitting or keep it open. Initialize asks the report server for its SQL
 * type and the program's rights, and once the rights are parsed the scheme field list is built
 * from the option pages. Required fields are merged in both directions between this layer and the
 * concrete form. On OK, the request is built and converted to code page 936. CallSubmission then
 * sends it with a TSubmissionKey, so that after a lost reply the same job can be resubmitted
 * without being stored twice. The server's answer is either reported as an error or kept as the
 * form's result.
 */
#include "TfrmBaseOpt.h"

#include <algorithm>
#include <functional>
#include <set>

#include "ClassBuilder.h"
#include "CodePageText.h"
#include "DateRuleEntry.h"
#include "DateText.h"
#include "DateTime.h"
#include "Dispatch.h"
#include "Format.h"
#include "KwNotify.h"
#include "RemoteDispatch.h"
#include "ScopeEnd.h"
#include "SelectPanelAccess.h"
#include "TAnimate.h"
#include "TBitBtn.h"
#include "TBitCheckBox.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TCustomEdit.h"
#include "TEdit.h"
#include "TF2Button.h"
#include "TGSpeedButton.h"
#include "TGroupBox.h"
#include "TKwRadioButton.h"
#include "TKwRadioGroup.h"
#include "TKwSpinEdit.h"
#include "TLabel.h"
#include "TMaskEdit.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TPopupMenu.h"
#include "TRadioButton.h"
#include "TRadioGroup.h"
#include "TSocketConnection.h"
#include "TSpeedButton.h"
#include "TTabSheet.h"
#include "TfrmRunningWinC.h"
#include "Text.h"
#include "TextPieces.h"

namespace {
// Forces the class information to be built when the program loads rather than on first use.
[[maybe_unused]] const ClassInfo& Registered = TfrmBaseOpt::StaticClass();

// The report server object every report form submits its jobs to.
constexpr const char* ReportServerName = "RuvariVodivovO.dmReportCounter";

// Joins the parts with commas and skips empty ones, so no leading or doubled comma appears: {"a",
// "", "b"} gives "a,b", and all-empty parts give an empty string.
std::string JoinNonEmpty(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += ",";
    joined += part;
  }
  return joined;
}

// A whole text read as an integer from low to high; false otherwise.
bool ReadClockPart(const std::string& input, int low, int high, int& value) {
  const std::string text = Trim(input);
  // Texts longer than four digits are refused before stoi, so the conversion cannot overflow. A
  // sign, an inner space or a letter fails the digit loop, and "07" reads as 7.
  if (text.empty() || text.size() > 4) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::stoi(text);
  return value >= low && value <= high;
}

// The tab sheet a control lies on: its parents walked up to the one whose parent is a page
// control or a form.
TTabSheet* SheetOf(TControl* control) {
  // The search starts at the control itself, so a tab sheet passed in is its own sheet. It returns
  // nullptr when neither the control nor any ancestor is a tab sheet.
  for (TControl* c = control; c; c = c->GetParent())
    if (auto* sheet = dynamic_cast<TTabSheet*>(c)) return sheet;
  return nullptr;
}

// The property a saved scheme keeps of a condition control; empty for controls it does not keep.
std::string SchemeSuffix(const TControl& control) {
  // The memo test comes before the edit test, so a memo gets no suffix even if it also matches
  // TCustomEdit.
  if (SelectPanelAccess::IsSelectPanel(&control)) return ".style";
  if (dynamic_cast<const TMemo*>(&control)) return {};
  if (dynamic_cast<const TCustomEdit*>(&control)) return ".text";
  if (dynamic_cast<const TComboBox*>(&control)) return ".itemindex";
  if (dynamic_cast<const TCheckBox*>(&control) || dynamic_cast<const TBitCheckBox*>(&control) ||
      dynamic_cast<const TRadioButton*>(&control))
    return ".checked";
  if (dynamic_cast<const TRadioGroup*>(&control) || dynamic_cast<const TKwRadioGroup*>(&control))
    return ".itemindex";
  return {};
}

// Controls whose inner controls are parts of one condition.
bool IsCompound(const TControl& control) {
  // BuildSchemeFieldList does not descend into these controls, so the inner parts of an edit,
  // combo box, radio group or select panel are never listed as conditions of their own.
  return SelectPanelAccess::IsSelectPanel(&control) || dynamic_cast<const TRadioGroup*>(&control) ||
         dynamic_cast<const TKwRadioGroup*>(&control) || dynamic_cast<const TCustomEdit*>(&control) ||
         dynamic_cast<const TComboBox*>(&control);
}

// Takes only windowed children and sorts them by tab order. The stable sort keeps child-list order
// among equal tab orders, so the scheme field list comes out in a fixed order.
std::vector<TWinControl*> InTabOrder(TWinControl& container) {
  std::vector<TWinControl*> controls;
  for (int i = 0; i < container.ControlCount(); ++i)
    if (auto* control = dynamic_cast<TWinControl*>(container.Controls(i))) controls.push_back(control);
  std::stable_sort(controls.begin(), controls.end(),
                   [](TWinControl* a, TWinControl* b) { return a->GetTabOrder() < b->GetTabOrder(); });
  return controls;
}
}  // namespace

const ClassInfo& TfrmBaseOpt::StaticClass() {
  // Maps each published field and event-handler name to its member. It is a function-local static,
  // so it is built once, on the first call, and each name string must match the member it points
  // at.
  static const ClassInfo& info =
      ClassBuilder<TfrmBaseOpt>("TfrmBaseOpt", TfrmBaseGene::StaticClass())
          .Field("grpGenTime", &TfrmBaseOpt::grpGenTime)
          .Field("rdoRealTime", &TfrmBaseOpt::rdoRealTime)
          .Field("rdoQueue", &TfrmBaseOpt::rdoQueue)
          .Field("rdoExceptTime", &TfrmBaseOpt::rdoExceptTime)
          .Field("pnlTime", &TfrmBaseOpt::pnlTime)
          .Field("edDate", &TfrmBaseOpt::edDate)
          .Field("btnDate", &TfrmBaseOpt::btnDate)
          .Field("edHour", &TfrmBaseOpt::edHour)
          .Field("edMin", &TfrmBaseOpt::edMin)
          .Field("edSec", &TfrmBaseOpt::edSec)
          .Field("chkNotify", &TfrmBaseOpt::chkNotify)
          .Field("btnNotify", &TfrmBaseOpt::btnNotify)
          .Field("grpAlarm", &TfrmBaseOpt::grpAlarm)
          .Field("chkAlarm", &TfrmBaseOpt::chkAlarm)
          .Field("chkKwPager", &TfrmBaseOpt::chkKwPager)
          .Field("btnSpd", &TfrmBaseOpt::btnSpd)
          .Field("btnOK01", &TfrmBaseOpt::btnOK01)
          .Field("btnOK02", &TfrmBaseOpt::btnOK02)
          .Field("btnPeriod", &TfrmBaseOpt::btnPeriod)
          .Field("pmOKExit", &TfrmBaseOpt::pmOKExit)
          .Field("miOKExit", &TfrmBaseOpt::miOKExit)
          .Field("miOKNoExit", &TfrmBaseOpt::miOKNoExit)
          .Field("tsPeriodOption", &TfrmBaseOpt::tsPeriodOption)
          .Field("sePeriodHour", &TfrmBaseOpt::sePeriodHour)
          .Field("sePeriodMin", &TfrmBaseOpt::sePeriodMin)
          .Field("gbCycleStyle", &TfrmBaseOpt::gbCycleStyle)
          .Field("rdoEveryday", &TfrmBaseOpt::rdoEveryday)
          .Field("rdoEveryWeek", &TfrmBaseOpt::rdoEveryWeek)
          .Field("rdoEveryMonth", &TfrmBaseOpt::rdoEveryMonth)
          .Field("rbEveryHour", &TfrmBaseOpt::rbEveryHour)
          .Field("pnDay", &TfrmBaseOpt::pnDay)
          .Field("meDay", &TfrmBaseOpt::meDay)
          .Field("pnWeek", &TfrmBaseOpt::pnWeek)
          .Field("meWeek", &TfrmBaseOpt::meWeek)
          .Field("cboDayofWeek", &TfrmBaseOpt::cboDayofWeek)
          .Field("pnMonth", &TfrmBaseOpt::pnMonth)
          .Field("rdomonth_1", &TfrmBaseOpt::rdomonth_1)
          .Field("meMonth_M1", &TfrmBaseOpt::meMonth_M1)
          .Field("meMonth_D", &TfrmBaseOpt::meMonth_D)
          .Field("rdomonth_2", &TfrmBaseOpt::rdomonth_2)
          .Field("meMonth_M2", &TfrmBaseOpt::meMonth_M2)
          .Field("cbo1Month_M2", &TfrmBaseOpt::cbo1Month_M2)
          .Field("cbo2Month_M2", &TfrmBaseOpt::cbo2Month_M2)
          .Field("pnEveryHour", &TfrmBaseOpt::pnEveryHour)
          .Field("edEveryHour", &TfrmBaseOpt::edEveryHour)
          .Field("gbCycleRang", &TfrmBaseOpt::gbCycleRang)
          .Field("lblPeriod11", &TfrmBaseOpt::lblPeriod11)
          .Field("meStartDate", &TfrmBaseOpt::meStartDate)
          .Field("btnStartDate", &TfrmBaseOpt::btnStartDate)
          .Field("rbCycleRang_1", &TfrmBaseOpt::rbCycleRang_1)
          .Field("rbCycleRang_2", &TfrmBaseOpt::rbCycleRang_2)
          .Field("meCycleRang_2", &TfrmBaseOpt::meCycleRang_2)
          .Field("rbCycleRang_3", &TfrmBaseOpt::rbCycleRang_3)
          .Field("meEndDate", &TfrmBaseOpt::meEndDate)
          .Field("btnEndDate", &TfrmBaseOpt::btnEndDate)
          .Field("gbDynamicFields", &TfrmBaseOpt::gbDynamicFields)
          .Field("cbocondition", &TfrmBaseOpt::cbocondition)
          .Field("pnSp", &TfrmBaseOpt::pnSp)
          .Field("spChangeDate_B", &TfrmBaseOpt::spChangeDate_B)
          .Field("seDay_B1", &TfrmBaseOpt::seDay_B1)
          .Field("cboDay_B1", &TfrmBaseOpt::cboDay_B1)
          .Field("cboDay_B2", &TfrmBaseOpt::cboDay_B2)
          .Field("seDay_B2", &TfrmBaseOpt::seDay_B2)
          .Field("spChangeDate_E", &TfrmBaseOpt::spChangeDate_E)
          .Field("seDay_E1", &TfrmBaseOpt::seDay_E1)
          .Field("cboDay_E1", &TfrmBaseOpt::cboDay_E1)
          .Field("cboDay_E2", &TfrmBaseOpt::cboDay_E2)
          .Field("seDay_E2", &TfrmBaseOpt::seDay_E2)
          .Field("pnEdit", &TfrmBaseOpt::pnEdit)
          .Field("edChangeDate", &TfrmBaseOpt::edChangeDate)
          .Field("seDay1", &TfrmBaseOpt::seDay1)
          .Field("cboDay1", &TfrmBaseOpt::cboDay1)
          .Field("cboDay2", &TfrmBaseOpt::cboDay2)
          .Field("seDay2", &TfrmBaseOpt::seDay2)
          .Field("gbPreview", &TfrmBaseOpt::gbPreview)
          .Field("lblPreview", &TfrmBaseOpt::lblPreview)
          .Method("FormCreate", &TfrmBaseOpt::FormCreate)
          .Method("FormShow", &TfrmBaseOpt::FormShow)
          .Method("FormDestroy", &TfrmBaseOpt::FormDestroy)
          .Method("btnInsertClick", &TfrmBaseOpt::btnInsertClick)
          .Method("rdoQueueClick", &TfrmBaseOpt::rdoQueueClick)
          .Method("rdoExceptTimeClick", &TfrmBaseOpt::rdoExceptTimeClick)
          .Method("edDateEnter", &TfrmBaseOpt::edDateEnter)
          .Method("edDateExit", &TfrmBaseOpt::edDateExit)
          .Method("chkNotifyClick", &TfrmBaseOpt::chkNotifyClick)
          .Method("btnNotifyClick", &TfrmBaseOpt::btnNotifyClick)
          .Method("btnOkClick", &TfrmBaseOpt::btnOkClick)
          .Method("btnSpdClick", &TfrmBaseOpt::btnSpdClick)
          .Method("miOKExitClick", &TfrmBaseOpt::miOKExitClick)
          .Method("miOKNoExitClick", &TfrmBaseOpt::miOKNoExitClick)
          .Method("btnCancelClick", &TfrmBaseOpt::btnCancelClick)
          .Method("pgOptionChange", &TfrmBaseOpt::pgOptionChange)
          .Method("btnPeriodClick", &TfrmBaseOpt::btnPeriodClick)
          .Method("rdoEverydayClick", &TfrmBaseOpt::rdoEverydayClick)
          .Method("rdoEveryWeekClick", &TfrmBaseOpt::rdoEveryWeekClick)
          .Method("rdoEveryMonthClick", &TfrmBaseOpt::rdoEveryMonthClick)
          .Method("rbEveryHourClick", &TfrmBaseOpt::rbEveryHourClick)
          .Method("rdomonth_1Click", &TfrmBaseOpt::rdomonth_1Click)
          .Method("rdomonth_2Click", &TfrmBaseOpt::rdomonth_2Click)
          .Method("rbCycleRang_1Click", &TfrmBaseOpt::rbCycleRang_1Click)
          .Method("rbCycleRang_2Click", &TfrmBaseOpt::rbCycleRang_2Click)
          .Method("rbCycleRang_3Click", &TfrmBaseOpt::rbCycleRang_3Click)
          .Method("meCycleRang_2Change", &TfrmBaseOpt::meCycleRang_2Change)
          .Method("meEndDateChange", &TfrmBaseOpt::meEndDateChange)
          .Method("meDayExit", &TfrmBaseOpt::meDayExit)
          .Method("meMonth_DExit", &TfrmBaseOpt::meMonth_DExit)
          .Method("sePeriodHourExit", &TfrmBaseOpt::sePeriodHourExit)
          .Method("meEndDateExit", &TfrmBaseOpt::meEndDateExit)
          .Method("edEveryHourKeyPress", &TfrmBaseOpt::edEveryHourKeyPress)
          .Method("edEveryHourExit", &TfrmBaseOpt::edEveryHourExit)
          .Method("tsPeriodOptionShow", &TfrmBaseOpt::tsPeriodOptionShow)
          .Method("PeriodFieldChange", &TfrmBaseOpt::PeriodFieldChange)
          .Method("cboconditionChange", &TfrmBaseOpt::cboconditionChange)
          .Method("spChangeDate_BClick", &TfrmBaseOpt::spChangeDate_BClick)
          .Method("spChangeDate_EClick", &TfrmBaseOpt::spChangeDate_EClick)
          .Method("edChangeDateClick", &TfrmBaseOpt::edChangeDateClick)
          .Method("cboDay2Change", &TfrmBaseOpt::cboDay2Change)
          .Method("cboDay_B2Change", &TfrmBaseOpt::cboDay_B2Change)
          .Method("cboDay_E2Change", &TfrmBaseOpt::cboDay_E2Change)
          .Method("seDay1Change", &TfrmBaseOpt::seDay1Change)
          .Method("seDay_B1Change", &TfrmBaseOpt::seDay_B1Change)
          .Method("seDay1Enter", &TfrmBaseOpt::seDay1Enter)
          .Method("seDay_B1Enter", &TfrmBaseOpt::seDay_B1Enter)
          .Method("seDay_B1Exit", &TfrmBaseOpt::seDay_B1Exit)
          .Build();
  return info;
}

TfrmBaseOpt::TfrmBaseOpt(TComponent* owner) : TfrmBaseGene(owner) {}

TfrmBaseOpt::~TfrmBaseOpt() = default;

// ---------------------------------------------------------------- life

void TfrmBaseOpt::FormCreate(TObject* sender) {
  // The base creation runs first. The OK button then shows the OK-and-exit glyph, matching
  // ExitAfterSubmit being true; miOKExitClick sets these two together in the same way.
  TfrmBaseGene::FormCreate(sender);
  if (btnOk && btnOK02) btnOk->SetGlyph(btnOK02->GetGlyph());
  if (edDate) edDate->SetText("");
  // Stays 0 until Initialize asks the server for its SQL type.
  ServerSqlType = 0;
  ShowExitChoice = true;
  ExitAfterSubmit = true;
}

void TfrmBaseOpt::SetupProgram() {
  TfrmBaseGene::SetupProgram();
  SetDateFields("edDate,meStartDate,meEndDate");
  EnvCount = 12;
  // Flag 4 is the bit CreateLookupService tests, so option forms get the host's lookup service.
  OptionFlags = 4;
}

void TfrmBaseOpt::ConfigureConnection(TSocketConnection* connection) {
  TfrmBaseGene::ConfigureConnection(connection);
  // This is set after the base configuration, so it replaces any server name the base chose.
  connection->SetServerName(ReportServerName);
}

bool TfrmBaseOpt::Initialize(const Variant& params) {
  // ScopeEnd clears the recipients on every exit, including early returns and exceptions, so
  // recipients from an earlier use never carry into this run.
  ScopeEnd forgetRecipients([this] { NotifyRecipients.clear(); });
  if (!TfrmBaseGene::Initialize(params)) return false;
  if (edDate) edDate->SetText("");
  if (ServerObject.IsBlank()) return true;  // the form is closing: no server to ask
  // Unlike the host-service calls, these server calls are not wrapped in try, so their failures
  // leave Initialize as exceptions.
  ServerSqlType = CallMethod(ServerObject, "SQLType").ToInt();
  ApplyProgramRights();
  // The period page is shown only while the period button is down.
  if (tsPeriodOption) tsPeriodOption->SetTabVisible(IsPeriodic());
  PeriodPageUnprepared = true;
  return true;
}

void TfrmBaseOpt::ApplyProgramRights() {
  // GetPower takes a single array holding the database, the user, the program and an empty fourth
  // element; its answer goes to the base's rights parser.
  const Variant reply = CallMethod(
      ServerObject, "GetPower",
      {Variant::ArrayOf({Variant(DatabaseName), Variant(UserID), Variant(ProgramID), Variant(std::string())})});
  ParseProgramRights(reply);
}

void TfrmBaseOpt::AfterRightsParsed() {
  // The base's handling runs first; the scheme list is then built from the form's controls as they
  // stand at that point.
  TfrmBaseGene::AfterRightsParsed();
  BuildSchemeFieldList();
}

// Walks every option page except tsOption2 and the period page, depth-first in tab order. For each
// named control a scheme keeps, it appends name, suffix and ';' to SchemeFields; for example, an
// edit called edCust adds "edCust.text;".
void TfrmBaseOpt::BuildSchemeFieldList() {
  std::function<void(TWinControl&)> walk = [&](TWinControl& container) {
    for (TWinControl* control : InTabOrder(container)) {
      const std::string name = Trim(control->GetName());
      const std::string suffix = SchemeSuffix(*control);
      if (!name.empty() && !suffix.empty()) SchemeFields += name + suffix + ";";
      // Compound controls are listed but not entered. A plain container such as a panel has no
      // suffix, so it is not listed, but its children are visited.
      if (!IsCompound(*control)) walk(*control);
    }
  };
  for (int i = 0; pgOption && i < pgOption->PageCount(); ++i) {
    TTabSheet* page = pgOption->Pages(i);
    if (page == tsOption2 || page == tsPeriodOption) continue;
    walk(*page);
  }
  // When no page yields a kept field, the panel named pnlCondition is hidden, since a scheme would
  // have nothing to save.
  if (!Trim(SchemeFields).empty()) return;
  if (auto* schemes = dynamic_cast<TControl*>(FindComponent("pnlCondition"))) schemes->SetVisible(false);
}

void TfrmBaseOpt::FormShow(TObject* sender) {
  TfrmBaseGene::FormShow(sender);
  if (!btnSpd || !btnOk) return;
  // The drop-down button beside OK appears only when the exit choice is offered. It is placed
  // flush against OK's right edge, at OK's top and with OK's height.
  btnSpd->SetVisible(ShowExitChoice);
  if (ShowExitChoice)
    btnSpd->SetBounds(btnOk->GetLeft() + btnOk->GetWidth(), btnOk->GetTop(), btnSpd->GetWidth(), btnOk->GetHeight());
}

void TfrmBaseOpt::FormDestroy(TObject* sender) {
  TfrmBaseGene::FormDestroy(sender);
  // Dynamic entries are cleared after the base teardown has run.
  DynamicEntries.Clear();
}

void TfrmBaseOpt::LayoutSystemPage() {
  TfrmBaseGene::LayoutSystemPage();
  // Enforces a minimum size of 340 by 275 and fixed positions for the generation-time group and
  // the notification controls.
  if (GetHeight() < 275) SetHeight(275);
  if (GetWidth() < 340) SetWidth(340);
  if (grpGenTime) {
    grpGenTime->SetBounds(8, 41, 220, 115);
    grpGenTime->SetTabOrder(1);
  }
  int order = 0;
  // Tab orders count up in the order real time, queue, timed, skipping absent buttons; if the
  // queue button is missing, the timed button gets 1.
  for (TKwRadioButton* radio : {rdoRealTime, rdoQueue, rdoExceptTime})
    if (radio) radio->SetTabOrder(order++);
  if (chkNotify) {
    chkNotify->SetLeft(10);
    chkNotify->SetTop(162);
  }
  if (btnNotify) {
    btnNotify->SetTop(156);
    btnNotify->SetLeft(UICodePage() == "437" ? 160 : 108);  // English captions are longer
  }
}

// ---------------------------------------------------------------- generation time

bool TfrmBaseOpt::IsPeriodic() const { return btnPeriod && btnPeriod->GetDown(); }

// A queued job needs no time, so the time panel is disabled and no time field stays required.
// Passing false leaves the form's own fields out of the new spec; SetRequiredFields carries them
// over from the existing list instead.
void TfrmBaseOpt::rdoQueueClick(TObject*) {
  if (pnlTime) pnlTime->SetEnabled(false);
  TimeRequiredFields.clear();
  UpdateOptionRequired(false);
}

// A timed start needs a date, so the panel is enabled and edDate becomes required.
void TfrmBaseOpt::rdoExceptTimeClick(TObject*) {
  if (pnlTime) pnlTime->SetEnabled(true);
  TimeRequiredFields = "edDate";
  UpdateOptionRequired(false);
}

// Does nothing; it exists under its registered handler name, as does edDateExit.
void TfrmBaseOpt::edDateEnter(TObject*) {}

void TfrmBaseOpt::edDateExit(TObject*) {}

void TfrmBaseOpt::LookupRequest(uint16_t key, TControl* control) {
  TfrmBaseGene::LookupRequest(key, control);
  if (!control) return;
  // After the base has handled the lookup key, the text of the three date fields is replaced with
  // DateShortcut's reading of it.
  if (control == edDate || control == meStartDate || control == meEndDate)
    control->SetText(DateShortcut(control->GetText()));
}

// ---------------------------------------------------------------- required fields

void TfrmBaseOpt::UpdateOptionRequired(bool withFormFields) {
  const bool periodic = IsPeriodic();
  // The spec is built from the form's own fields (only when asked), the period and range fields
  // while periodic, and the time fields. For example, a queued, non-periodic job with
  // withFormFields false gives an empty spec.
  const std::string spec =
      JoinNonEmpty({withFormFields ? FormRequiredFields : std::string(), periodic ? PeriodRequiredFields : std::string(),
                    periodic ? RangeRequiredFields : std::string(), TimeRequiredFields});
  // Marks this call as the option layer's, which SetRequiredFields reads to decide whose fields to
  // carry over. ScopeEnd resets the flag even if the call throws.
  OptionRequiredUpdate = true;
  ScopeEnd done([this] { OptionRequiredUpdate = false; });
  SetRequiredFields(spec);
}

void TfrmBaseOpt::SetRequiredFields(const std::string& specText) {
  const std::string spec = Trim(specText);
  std::set<std::string> named;
  // Collects the names the new spec already holds, cutting each item at ';' to keep just the name.
  for (const std::string& item : SplitTrimmed(spec, ',')) named.insert(SplitTrimmed(item, ';')[0]);
  std::string extra;
  // Carries over fields that are already required (from RequiredSpec), that the new spec does not
  // name, and that belong to the other layer. For example, RequiredSpec "edCust;X,edDate" with
  // option spec "edDate", where edCust is on a concrete page, gives "edDate,edCust;X".
  for (const std::string& item : SplitTrimmed(RequiredSpec, ',')) {
    const std::vector<std::string> pieces = SplitTrimmed(item, ';');
    const std::string& name = pieces[0];
    if (name.empty() || named.contains(name)) continue;
    auto* control = dynamic_cast<TWinControl*>(FindComponent(name));
    if (!control) continue;
    TTabSheet* sheet = SheetOf(control);
    const bool onOptionPage = sheet && (sheet == tsOption2 || sheet == tsPeriodOption);
    // The option layer keeps the concrete form's fields; the concrete form keeps the option pages'.
    if (OptionRequiredUpdate == onOptionPage) continue;
    // The option layer keeps the entry's piece after ';', while the concrete form's call keeps
    // only the name.
    extra += "," + (OptionRequiredUpdate && pieces.size() > 1 ? name + ";" + pieces[1] : name);
    named.insert(name);
  }
  std::string merged = spec + extra;
  // extra always starts with a comma, which is dropped when the spec is empty: spec "" and extra
  // ",edCust" give "edCust".
  if (spec.empty() && !extra.empty()) merged.erase(0, 1);
  TfrmBaseGene::SetRequiredFields(merged);
}

// ---------------------------------------------------------------- notification

void TfrmBaseOpt::chkNotifyClick(TObject*) {
  const bool ticked = chkNotify && chkNotify->GetChecked();
  if (btnNotify) btnNotify->SetEnabled(ticked);
  // Ticking enables the recipient button and, when there is no list yet, starts one naming only
  // the current user.
  if (ticked && NotifyRecipients.empty())
    NotifyRecipients = "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"" + UserID +
                       "\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>";
}

void TfrmBaseOpt::btnNotifyClick(TObject*) {
  // Portal settings are read again on each click, and the edited list replaces the old one.
  ReadPortalSettings();
  NotifyRecipients = EditNotifyRecipients(this, NotifyRecipients, PortalEnabled, PortalServiceUrl);
}

void TfrmBaseOpt::ReadPortalSettings() {
  // A setting that cannot be read keeps its previous value through value_or.
  PortalEnabled = PortalSetting("SELECT MA003 FROM KWTINTMA WHERE MA001='StartupPortal' ").value_or(PortalEnabled);
  PortalServiceUrl = PortalSetting("SELECT MA003 FROM KWTINTMA WHERE MA001='Portal WS' ").value_or(PortalServiceUrl);
}

// Runs the statement through the counter's SimpleSQL and takes the first value of the first row.
// The answer may be a two-dimensional array, an array of row arrays or an array of plain values.
// nullopt means a failed call, no counter service (blank answer), no rows or a blank value.
std::optional<std::string> TfrmBaseOpt::PortalSetting(const std::string& statement) {
  Variant answer;
  try {
    GetCounterValue("SimpleSQL", Variant::ArrayOf({Variant(statement), Variant("MA003")}), answer);
  } catch (const std::exception& error) {
    LogError(error.what());
    return std::nullopt;
  }
  const Variant& rows = answer.Deref();
  if (!rows.IsArray() || rows.HighBound() < rows.LowBound()) return std::nullopt;
  const Variant* value = nullptr;
  if (rows.DimCount() == 2) {
    if (rows.HighBound(2) < rows.LowBound(2)) return std::nullopt;
    // Dimension 2 runs over the rows, as in SysInfoValue, so At(low 1, low 2) is the first column
    // of the first row.
    value = &rows.At(rows.LowBound(1), rows.LowBound(2));
  } else {
    const Variant& row = rows[rows.LowBound()].Deref();
    // A row that is not itself an array is the value.
    if (!row.IsArray()) return row.IsBlank() ? std::nullopt : std::optional(VarToStr(row));
    if (row.HighBound() < row.LowBound()) return std::nullopt;
    value = &row[row.LowBound()];
  }
  if (value->IsBlank()) return std::nullopt;
  return VarToStr(*value);
}

// ---------------------------------------------------------------- OK modes

void TfrmBaseOpt::btnSpdClick(TObject*) {
  if (!pmOKExit || !btnOk) return;
  // The menu pops up at OK's lower-left corner, converted to screen coordinates.
  const TPoint corner = btnOk->ClientToScreen(TPoint{0, btnOk->GetHeight()});
  pmOKExit->Popup(corner.X, corner.Y);
}

void TfrmBaseOpt::miOKExitClick(TObject*) {
  // Each mode sets the glyph and ExitAfterSubmit together, then submits at once through OK's
  // click.
  if (btnOk && btnOK02) btnOk->SetGlyph(btnOK02->GetGlyph());
  ExitAfterSubmit = true;
  if (btnOk) btnOk->Click();
}

void TfrmBaseOpt::miOKNoExitClick(TObject*) {
  if (btnOk && btnOK01) btnOk->SetGlyph(btnOK01->GetGlyph());
  ExitAfterSubmit = false;
  if (btnOk) btnOk->Click();
}

// ---------------------------------------------------------------- the job

bool TfrmBaseOpt::PackEnvironment(Variant& environment, int count) {
  // On top of the base's packing, this fills element 9 (the program kind, periodic only), 10 (run
  // mode), 11 (start) and 12 (the recipients XML, or empty). Element 11 is first stamped with now,
  // which is why JobOf ignores it unless the mode is timed.
  if (!TfrmBaseGene::PackEnvironment(environment, count)) return false;
  if (IsPeriodic()) environment[9] = Variant(LowerCase(ProgramKind));
  environment[11] = Variant::Date(Now());
  if (rdoQueue && rdoQueue->GetChecked()) {
    environment[10] = Variant(static_cast<int>(rmQueue));
  } else if (rdoRealTime && rdoRealTime->GetChecked()) {
    environment[10] = Variant(static_cast<int>(rmAtOnce));
  } else {
    environment[10] = Variant(static_cast<int>(rmAtTime));
    double start = 0;
    // When the chosen start cannot be read, the mode falls back to queue and false is returned;
    // RefuseStart has already told the user.
    if (!(IsPeriodic() ? PeriodicStart(start) : TimedStart(start))) {
      environment[10] = Variant(static_cast<int>(rmQueue));
      return false;
    }
    environment[11] = Variant::Date(start);
  }
  environment[12] = Variant(chkNotify && chkNotify->GetChecked() ? NotifyRecipients : std::string());
  return true;
}

// The date and time of the generation-time group, read exactly: a date that does not exist, an
// emptied or out-of-range time part, or a moment already past cannot start a job.
bool TfrmBaseOpt::TimedStart(double& start) {
  const std::string date = edDate ? ToStorageDate(edDate->GetText()) : std::string();
  int hour = 0, minute = 0, second = 0;
  double time = 0;
  // For example, hour "24" fails the 0 to 23 range and an emptied minute fails as empty.
  // TryEncodeTime gives the time as a fraction of a day, which is added to the date.
  const bool readable = !date.empty() && IsValidYMDStr(date) && edHour && edMin && edSec &&
                        ReadClockPart(edHour->GetText(), 0, 23, hour) &&
                        ReadClockPart(edMin->GetText(), 0, 59, minute) &&
                        ReadClockPart(edSec->GetText(), 0, 59, second) && TryEncodeTime(hour, minute, second, 0, time);
  // The past test uses the same value that becomes the start, and a moment equal to now still
  // passes.
  if (!readable || YMDStrToDate(date) + time < Now()) {
    RefuseStart();
    return false;
  }
  start = YMDStrToDate(date) + time;
  return true;
}

bool TfrmBaseOpt::PeriodicStart(double& start) {
  // The period's hour and minute are copied into the time edits, with seconds 00, so the
  // generation-time group shows the start. Every-hour jobs start now; any other job needs a first
  // run date from the period page.
  BuildPeriodSpec();
  FirstRunDate = PageFirstRunDate();
  // "%.2d" pads to two digits, so 7 shows as "07".
  if (edHour && sePeriodHour) edHour->SetText(Format("%.2d", {Variant(sePeriodHour->GetValue())}));
  if (edMin && sePeriodMin) edMin->SetText(Format("%.2d", {Variant(sePeriodMin->GetValue())}));
  if (edSec) edSec->SetText("00");
  if (rbEveryHour && rbEveryHour->GetChecked()) {
    start = Now();
    return true;
  }
  if (FirstRunDate.empty()) {
    RefuseStart();
    return false;
  }
  // For example, hour 8 and minute 30 add 8.5/24 of a day to the first run date.
  start = YMDStrToDate(FirstRunDate) + EncodeTime(sePeriodHour->GetValue(), sePeriodMin->GetValue(), 0, 0);
  return true;
}

void TfrmBaseOpt::RefuseStart() {
  // A single error dialog built from two message texts, shared by the timed and periodic starts.
  ShowMessageCode("E;000005;" + GetMessageText("I", "000009") + GetMessageText("I", "000010"));
}

void TfrmBaseOpt::RefuseWith(const std::string& key, const std::string& defaultText, const std::string& detail) {
  // Takes the text from the form's text table under key, falling back to defaultText, appends the
  // detail, and both logs it and shows it.
  const std::string text = FormText("TfrmBaseOpt", key, defaultText) + detail;
  LogError(text);
  ShowDialog(text, mtError, SetOf(mbOK));
}

bool TfrmBaseOpt::BuildRequest() {
  if (!TfrmBaseGene::BuildRequest()) return false;
  if (!IsPeriodic()) return true;
  // Periodic parts are added only when the base request has been built and the period button is
  // down.
  return AddPeriodicParts();
}

void TfrmBaseOpt::btnOkClick(TObject* sender) {
  TfrmBaseGene::btnOkClick(sender);
  // The base's OK handling runs first; BuildRequest then decides whether anything is submitted.
  if (!BuildRequest()) return;
  // The request is converted before sending, and this converted request is what the submission key
  // compares between attempts.
  Request = VarFromCodePage(Request, 936);
  TSubmitOutcome outcome;
  {
    // The running window lives only within this block, so it is gone before any dialog appears. A
    // null window, from failed creation, does not stop the call.
    TObjectPtr<TfrmRunningWinC> running = ShowRunningWindow();
    outcome = CallSubmission("Request", {Request});
  }
  // Unreachable and unconfirmed calls have already been reported and stop here, leaving the
  // conditions and the unsettled key in place for a resubmit.
  if (ShowCallFailure(outcome)) return;
  const std::string& answer = outcome.Answer;
  // Other failures and the server's own refusal both arrive as the text ERROR. The reason comes
  // from ErrorDescript and is blank if that call fails.
  if (SameText(answer, "ERROR")) {
    std::string reason;
    try {
      reason = VarToStr(CallMethod(ServerObject, "ErrorDescript"));
    } catch (const std::exception& error) {
      LogError(error.what());
    }
    ShowMessageCode("E;000013;" + reason);
    return;
  }
  // ResultKind 1 marks a submitted job, with the server's answer as ResultValue; btnCancelClick
  // sets 2 instead.
  ResultKind = 1;
  ResultValue = Variant(answer);
  // The message runs a message loop, in which the host may close and free the form.
  TWeakRef<TfrmBaseOpt> self(this);
  ShowMessageCode((ShowInfoMessages ? "I;000004;" : "I;-000004;") + answer);
  // Closes only if the form survived the message and the OK-and-exit mode is chosen.
  if (self && ExitAfterSubmit) Close();
}

TSubmitOutcome TfrmBaseOpt::CallSubmission(const std::string& method, std::vector<Variant> args) {
  TSubmitOutcome outcome;
  // The key is appended as the last argument and is derived from the first argument, the request.
  args.emplace_back(SubmissionKey.For(args.front()));
  try {
    outcome.Answer = VarToStr(CallMethod(ServerObject, method, std::move(args)));
  } catch (const ELostReply& error) {
    outcome = {"ERROR", cfUnconfirmed, error.what()};
    return outcome;
  } catch (const EServerUnreachable& error) {
    outcome = {"ERROR", cfUnreachable, error.what()};
    return outcome;
  } catch (const std::exception& error) {
    LogError(error.what());
    outcome.Answer = "ERROR";
  }
  SubmissionKey.Settle();
  return outcome;
}

bool TfrmBaseOpt::ShowCallFailure(const TSubmitOutcome& outcome) {
  if (outcome.Failure == cfUnreachable)
    RefuseWith("sServerUnreachable", "无法连接应用服务器，作业未提交；条件已保留，请稍后再提交。原因：", outcome.Detail);
  else if (outcome.Failure == cfUnconfirmed)
    RefuseWith("sServerNoAnswer",
               "应用服务器未确认作业，作业可能已保存也可能未保存；条件已保留，再次提交相同条件不会重复保存。原因：",
               outcome.Detail);
  // True for any outcome that carries a failure; only the two kinds above produce a dialog here.
  return outcome.Failure != cfNone;
}

// The running window covers the call to the server; a window that cannot be made does not stop
// the submission.
TObjectPtr<TfrmRunningWinC> TfrmBaseOpt::ShowRunningWindow() {
  try {
    TObjectPtr<TfrmRunningWinC> window(CreateObject<TfrmRunningWinC>(this));
    window->Show();
    // The animation starts only if the window has its animate control.
    if (window->Animate1) window->Animate1->SetActive(true);
    return window;
  } catch (const std::exception& error) {
    LogError(error.what());
    return nullptr;
  }
}

void TfrmBaseOpt::btnCancelClick(TObject* sender) {
  // ResultKind 2 marks a cancel, against 1 for a submitted job, and is set before the base
  // handling runs.
  ResultKind = 2;
  TfrmBaseGene::btnCancelClick(sender);
}
