/*
 * Extends the option form for reports. The static class info registers the report's controls and
 * handlers by name on top of TfrmBaseOpt's. SetupProgram, FormCreate and Initialize set the report
 * counts, the default output and the date-type list, and FormShow shortens that list again. The
 * view, HTML and direct-print boxes are kept as a three-bit OutputFlags value. When a job is
 * packed, the environment gets the flags and the extension name in slots 13 and 14, and the option
 * captions and values get three report slots after the concrete options: sign-off note, footer
 * note and date type. HostAction passes design and query commands to their buttons and then closes
 * the form.
 */
#include "TfrmBaseRpt.h"

#include "ClassBuilder.h"
#include "TBitBtn.h"
#include "TBitCheckBox.h"
#include "TComboBox.h"
#include "TDBLabel.h"
#include "TF2Button.h"
#include "TGroupBox.h"
#include "TKwEdit.h"
#include "TMaskEdit.h"
#include "TStrings.h"
#include "Text.h"
#include "Utf8Text.h"

namespace {
// Calling StaticClass during this file's static initialization builds the class info without
// waiting for another caller.
[[maybe_unused]] const ClassInfo& Registered = TfrmBaseRpt::StaticClass();

// Maximum length of each of the six note and sign-in lines.
constexpr int LineLength = 255;
constexpr int ExtraWidth = 80;
// The two Minguo-year date types close the list; a company that does not use them loses both.
constexpr int FirstMinguoType = 3;

// Looks a control up by name; the result is null when it is absent or of another type.
template <typename T>
T* Named(TComponent& form, const char* name) {
  return dynamic_cast<T*>(form.FindComponent(name));
}
}  // namespace

const ClassInfo& TfrmBaseRpt::StaticClass() {
  // Built once, on the first call, from TfrmBaseOpt's class info; each registered name maps to a
  // field or handler of this class.
  static const ClassInfo& info = ClassBuilder<TfrmBaseRpt>("TfrmBaseRpt", TfrmBaseOpt::StaticClass())
                                     .Field("grpGenType", &TfrmBaseRpt::grpGenType)
                                     .Field("chkView", &TfrmBaseRpt::chkView)
                                     .Field("chkHTML", &TfrmBaseRpt::chkHTML)
                                     .Field("chkDirectPrint", &TfrmBaseRpt::chkDirectPrint)
                                     .Field("lblDateType", &TfrmBaseRpt::lblDateType)
                                     .Field("cboDateType", &TfrmBaseRpt::cboDateType)
                                     .Field("grpNote", &TfrmBaseRpt::grpNote)
                                     .Field("edNoteID", &TfrmBaseRpt::edNoteID)
                                     .Field("btnNote", &TfrmBaseRpt::btnNote)
                                     .Field("edNote1", &TfrmBaseRpt::edNote1)
                                     .Field("edNote2", &TfrmBaseRpt::edNote2)
                                     .Field("edNote3", &TfrmBaseRpt::edNote3)
                                     .Field("chkNoteEPPrint", &TfrmBaseRpt::chkNoteEPPrint)
                                     .Field("grpSignIn", &TfrmBaseRpt::grpSignIn)
                                     .Field("edSignInID", &TfrmBaseRpt::edSignInID)
                                     .Field("btnSignIn", &TfrmBaseRpt::btnSignIn)
                                     .Field("edSignIn1", &TfrmBaseRpt::edSignIn1)
                                     .Field("edSignIn2", &TfrmBaseRpt::edSignIn2)
                                     .Field("edSignIn3", &TfrmBaseRpt::edSignIn3)
                                     .Field("chkSignInEPPrint", &TfrmBaseRpt::chkSignInEPPrint)
                                     .Field("btnQuery", &TfrmBaseRpt::btnQuery)
                                     .Field("btnDesign", &TfrmBaseRpt::btnDesign)
                                     .Field("btnWebDesign", &TfrmBaseRpt::btnWebDesign)
                                     .Method("FormCreate", &TfrmBaseRpt::FormCreate)
                                     .Method("FormShow", &TfrmBaseRpt::FormShow)
                                     .Method("chkViewClick", &TfrmBaseRpt::chkViewClick)
                                     .Method("edNoteIDEnter", &TfrmBaseRpt::edNoteIDEnter)
                                     .Method("edNoteIDExit", &TfrmBaseRpt::edNoteIDExit)
                                     .Method("edSignInIDExit", &TfrmBaseRpt::edSignInIDExit)
                                     .Method("btnQueryClick", &TfrmBaseRpt::btnQueryClick)
                                     .Method("btnDesignClick", &TfrmBaseRpt::btnDesignClick)
                                     .Method("btnWebDesignClick", &TfrmBaseRpt::btnWebDesignClick)
                                     .Method("btnPeriodClick", &TfrmBaseRpt::btnPeriodClick)
                                     .Build();
  return info;
}

TfrmBaseRpt::TfrmBaseRpt(TComponent* owner) : TfrmBaseOpt(owner) {}

TfrmBaseRpt::~TfrmBaseRpt() = default;

// ---------------------------------------------------------------- life

void TfrmBaseRpt::SetupProgram() {
  TfrmBaseOpt::SetupProgram();
  // The report counts replace the base ones, and OutputFlags 1 starts with only the view output.
  EnvCount = ReportEnvCount;
  BaseOptionCount = ReportBaseOptions;
  SetOptionCount(0);
  ProgramKind = "R";
  OutputFlags = 1;
  // The combo index is the date format type minus 1; PackOptionValues sends the index plus 1.
  if (cboDateType) cboDateType->SetItemIndex(GetDateFormatType() - 1);
  for (TKwEdit* line : {edNote1, edNote2, edNote3, edSignIn1, edSignIn2, edSignIn3})
    if (line) line->SetMaxLength(LineLength);
  SetWidth(GetWidth() + ExtraWidth);
}

void TfrmBaseRpt::FormCreate(TObject* sender) {
  TfrmBaseOpt::FormCreate(sender);
  ExtensionName.clear();
  LookupEntryText.clear();
  auto* period = Named<TControl>(*this, "btnPeriod");
  if (period && btnWebDesign) btnWebDesign->SetLeft(period->GetLeft() + period->GetWidth() + 15);
}

bool TfrmBaseRpt::Initialize(const Variant& params) {
  // The defaults load and the date types shrink only after the base succeeds. An exception makes
  // the result false, and ApplyActionAvailability runs in every case.
  bool ok = TfrmBaseOpt::Initialize(params);
  if (ok) {
    try {
      LoadReportDefaults();
      ReduceDateTypes();
    } catch (const std::exception& error) {
      LogError(error.what());
      ok = false;
    }
  }
  ApplyActionAvailability();
  return ok;
}

// A company that does not use Minguo years loses those date types.
void TfrmBaseRpt::ReduceDateTypes() {
  // Runs only with the combo present and the setting equal to "2"; otherwise every date type
  // stays.
  if (!cboDateType || SysInfoValue("SYS026") != "2") return;
  const int chosen = cboDateType->GetItemIndex();
  TStrings* items = cboDateType->GetItems();
  while (items->Count() > FirstMinguoType) items->Delete(items->Count() - 1);
  cboDateType->SetItemIndex(chosen < FirstMinguoType ? chosen : -1);
}

void TfrmBaseRpt::FormShow(TObject* sender) {
  TfrmBaseOpt::FormShow(sender);
  // A language file names every date type; those the company does not use go again.
  ReduceDateTypes();
  if (btnNote) btnNote->SetF2Control(edNoteID);
  if (btnSignIn) btnSignIn->SetF2Control(edSignInID);
  if (btnWebDesign) btnWebDesign->SetVisible(SysInfoValue("SYS181") != "N");
}

void TfrmBaseRpt::SetExtensionName(const std::string& text) {
  // The name is trimmed and upper-cased, then cut by Utf8Prefix to at most ExtensionNameLength.
  const std::string name = UpperCase(Trim(text));
  ExtensionName = std::string(Utf8Prefix(name, ExtensionNameLength));
}

// ---------------------------------------------------------------- output types

void TfrmBaseRpt::chkViewClick(TObject*) {
  // Bit 1 is view, bit 2 HTML and bit 4 direct print, so view plus direct print gives 5.
  const uint8_t flags = (chkView && chkView->GetChecked() ? 1 : 0) | (chkHTML && chkHTML->GetChecked() ? 2 : 0) |
                        (chkDirectPrint && chkDirectPrint->GetChecked() ? 4 : 0);
  if (flags != 0) {
    OutputFlags = flags;
    return;
  }
  // A job needs at least one output and keeps the previous ones: the boxes show them again, so
  // that the form never shows a choice other than the one that will be sent.
  if (chkView) chkView->SetChecked((OutputFlags & 1) != 0);
  if (chkHTML) chkHTML->SetChecked((OutputFlags & 2) != 0);
  if (chkDirectPrint) chkDirectPrint->SetChecked((OutputFlags & 4) != 0);
  ShowMessageF("I", "000005", {});
}

// ---------------------------------------------------------------- layout

void TfrmBaseRpt::LayoutSystemPage() {
  TfrmBaseOpt::LayoutSystemPage();
  // Sets a minimum size of 585 by 460, then gives the controls below fixed places and tab order 0
  // through 6.
  if (GetHeight() < 460) SetHeight(460);
  if (GetWidth() < 585) SetWidth(585);
  if (edPrintDate) {
    edPrintDate->SetBounds(70, edPrintDate->GetTop(), 75, edPrintDate->GetHeight());
    edPrintDate->SetTabOrder(0);
  }
  if (cboDateType) {
    cboDateType->SetLeft(280);
    cboDateType->SetTabOrder(1);
  }
  if (auto* genTime = Named<TWinControl>(*this, "grpGenTime")) {
    genTime->SetBounds(genTime->GetLeft(), 31, 225, genTime->GetHeight());
    genTime->SetTabOrder(2);
  }
  if (grpGenType) {
    grpGenType->SetBounds(242, 31, 146, 62);
    grpGenType->SetTabOrder(3);
  }
  if (auto* notify = Named<TWinControl>(*this, "chkNotify")) {
    notify->SetBounds(241, 120, notify->GetWidth(), notify->GetHeight());
    notify->SetTabOrder(4);
  }
  if (auto* notifyButton = Named<TControl>(*this, "btnNotify"))
    notifyButton->SetBounds(350, 116, notifyButton->GetWidth(), notifyButton->GetHeight());
  if (grpNote) {
    grpNote->SetBounds(8, 152, 420, 99);
    grpNote->SetTabOrder(5);
  }
  if (grpSignIn) {
    grpSignIn->SetBounds(8, 256, 420, 99);
    grpSignIn->SetTabOrder(6);
  }
}

// ---------------------------------------------------------------- packing

bool TfrmBaseRpt::PackEnvironment(Variant& environment, int count) {
  if (!TfrmBaseOpt::PackEnvironment(environment, count)) return false;
  // Only the three output bits are sent.
  environment[13] = Variant(static_cast<int>(OutputFlags & 7));
  environment[14] = Variant(ExtensionName);
  return true;
}

bool TfrmBaseRpt::PackOptionCaptions(Variant& captions, int count) {
  if (!TfrmBaseOpt::PackOptionCaptions(captions, count)) return false;
  try {
    // The three report slots follow the count concrete options: sign-off note, footer note, then
    // date type. The date-type caption is a caption and control-name pair, the same shape
    // AddDateFieldEntries reads from option descriptors.
    captions[count + 1] = NoteCaption(SignOffGroup());
    captions[count + 2] = NoteCaption(FooterGroup());
    captions[count + 3] =
        Variant::ArrayOf({Variant(lblDateType ? lblDateType->GetCaption() : std::string()), Variant("cboDateType")});
    return true;
  } catch (const std::exception& error) {
    LogError(error.what());
    ShowMessageCode("E;000030;" + GetMessageText("I", "000011"));
    return false;
  }
}

bool TfrmBaseRpt::PackOptionValues(Variant& values, int count) {
  if (!TfrmBaseOpt::PackOptionValues(values, count)) return false;
  // Both notes must be ready before any report value is written; otherwise packing stops with
  // false.
  if (!NoteReadyToSend(FooterGroup()) || !NoteReadyToSend(SignOffGroup())) return false;
  try {
    values[count + 1] = NoteValue(SignOffGroup());
    values[count + 2] = NoteValue(FooterGroup());
    const int chosen = cboDateType ? cboDateType->GetItemIndex() : -1;
    const std::string text = chosen >= 0 ? cboDateType->GetItems()->Strings(chosen) : std::string();
    // The date type is sent as its index plus 1 with its text, so no selection gives 0 and an
    // empty text.
    values[count + 3] = Variant::ArrayOf({Variant(chosen + 1), Variant(text)});
    return true;
  } catch (const std::exception& error) {
    LogError(error.what());
    ShowMessageCode("E;000030");
    return false;
  }
}

// ---------------------------------------------------------------- host commands

void TfrmBaseRpt::HostAction(int kind) {
  // The base action runs first. Kind 3 clicks Design, kind 4 clicks Query, and the form closes
  // after every kind.
  TfrmBaseOpt::HostAction(kind);
  if (kind == 3 && btnDesign) btnDesign->Click();
  if (kind == 4 && btnQuery) btnQuery->Click();
  Close();
}
