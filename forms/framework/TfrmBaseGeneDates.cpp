// Date controls (display types, masks, validation, storage form, the date shortcut) and required
// controls (painted, and enforced on the buttons that run the program), both by hooking: the
// form puts its own handler in the control's event and calls the replaced one after its check.

#include <cstdio>

#include "DateText.h"
#include "DateTime.h"
#include "Dispatch.h"
#include "SelectPanelAccess.h"
#include "TApplication.h"
#include "TCustomEdit.h"
#include "TCustomMaskEdit.h"
#include "TMaskEdit.h"
#include "TPageControl.h"
#include "TTabSheet.h"
#include "TfrmBaseGene.h"
#include "Text.h"
#include "TextPieces.h"
#include "TypInfo.h"

namespace Panel = SelectPanelAccess;

namespace {
// The colour SetRequiredFields paints on required controls and parts of select panels;
// RestoreColours later puts back what SaveColours recorded.
constexpr TColor RequiredColour = 0x00AFFFFF;

// Returns the earliest entry saved under the name, or null. Hooking a control again appends a
// second entry that holds the form's own handler, so taking the first keeps the control's original
// handler.
const TMethod* FirstSaved(const TSavedHandlers& handlers, const std::string& name) {
  for (const auto& [entry, method] : handlers)
    if (entry == name) return &method;
  return nullptr;
}

// Calls the saved handler as a notify event with the given sender; when nothing was saved under
// the name, nothing runs.
void CallSaved(const TSavedHandlers& handlers, const std::string& name, TObject* sender) {
  if (const TMethod* saved = FirstSaved(handlers, name)) TNotifyEvent::FromMethod(*saved)(sender);
}

// The value the user entered in an edit (a masked edit's value, literals as its mask keeps them).
std::string EditValue(const TControl& edit) {
  if (auto* masked = dynamic_cast<const TCustomMaskEdit*>(&edit)) return masked->GetText();
  return edit.GetText();
}

bool IsEdit(const TControl* control) { return dynamic_cast<const TCustomEdit*>(control) != nullptr; }

// Walks up the parent chain to the nearest tab sheet; null when the control sits on no page or is
// null.
TTabSheet* SheetOf(TControl* control) {
  for (TControl* c = control; c; c = c->GetParent())
    if (auto* sheet = dynamic_cast<TTabSheet*>(c)) return sheet;
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- date settings

int TfrmBaseGene::GetDateFormatType() {
  // Reads Sys001 from the system information on every call and caches it; a value that is missing
  // or not an integer gives type 1.
  DateFormatType = ReadInt(Trim(SysInfoValue("Sys001"))).value_or(1);
  return DateFormatType;
}

std::string TfrmBaseGene::GetDateSeparator() {
  // Reads Sys002 on every call; an empty value falls back to "/".
  DateSeparator = SysInfoValue("Sys002");
  if (DateSeparator.empty()) DateSeparator = "/";
  return DateSeparator;
}

std::string TfrmBaseGene::DateMask() {
  // Types 2 and 3 put a four-digit year last. Types 1, 4 and 5 put a year of 4, 2 or 3 digits
  // first, and any other type gets no year digits, so the mask starts with the separator. For
  // example, type 1 with "/" gives "9999/99/99;1; ": literals are kept in the text and a blank is
  // the placeholder.
  const int type = GetDateFormatType();
  const std::string s = GetDateSeparator();
  if (type == 2 || type == 3) return "99" + s + "99" + s + "9999;1; ";
  const std::string year = type == 1 ? "9999" : type == 4 ? "99" : type == 5 ? "999" : "";
  return year + s + "99" + s + "99;1; ";
}

std::string TfrmBaseGene::EmptyDateText() {
  // Mirrors DateMask with a space for each digit, which is what an empty masked edit shows; type 1
  // with "/" gives "    /  /  ".
  const int type = GetDateFormatType();
  const std::string s = GetDateSeparator();
  if (type == 2 || type == 3) return "  " + s + "  " + s + "    ";
  const std::string year = type == 1 ? "    " : type == 4 ? "  " : type == 5 ? "   " : "";
  return year + s + "  " + s + "  ";
}

std::string TfrmBaseGene::ToStorageDate(const std::string& input) {
  // An empty entry or the blank mask text gives an empty result, which callers read as "no date".
  // Otherwise the text is cut at the separator into three pieces, and the rest after the third
  // piece is ignored. A piece that does not read as an integer, or reads as -1, returns the
  // trimmed text unchanged, so callers see a non-empty text that is not a valid date.
  const std::string text = Trim(input);
  if (text.empty() || text == Trim(EmptyDateText())) return {};
  const std::string separator = GetDateSeparator();
  std::vector<int> parts;
  std::string rest = text;
  for (int i = 0; i < 3; ++i) {
    const size_t at = rest.find(separator);
    const std::string piece = Trim(rest.substr(0, at));
    rest = at == std::string::npos ? std::string() : rest.substr(at + separator.size());
    const std::optional<int> value = ReadInt(piece);
    if (!value || *value == -1) return text;
    parts.push_back(*value);
  }
  int year = 0, month = 0, day = 0;
  // The piece order follows the format type. For example, type 3 with "05/01/2024" gives day 5,
  // month 1, year 2024, which yields "20240105". Types 4 and 5 add 1911 to the first piece, and an
  // unknown type gives no date. Ranges are not checked here: IsValidYMDStr does that later.
  switch (GetDateFormatType()) {
    case 1:
      year = parts[0], month = parts[1], day = parts[2];
      break;
    case 2:
      month = parts[0], day = parts[1], year = parts[2];
      break;
    case 3:
      day = parts[0], month = parts[1], year = parts[2];
      break;
    case 4:
    case 5:
      year = parts[0] + 1911, month = parts[1], day = parts[2];
      break;
    default:
      return {};
  }
  char monthDay[32];
  std::snprintf(monthDay, sizeof monthDay, "%02d%02d", month, day);
  return std::to_string(year) + monthDay;
}

std::string TfrmBaseGene::DateShortcut(const std::string& text) {
  // Without a lookup service there is no shortcut window; the entry stays as it is.
  if (LookupService.IsBlank()) return text;
  const int type = GetDateFormatType();
  // A text of exactly eight characters is passed as the window's starting day; any other length
  // starts the window at today.
  const std::string start = text.size() == 8 ? text : DateToYMDStr(Now());
  std::string answer;
  // A failing call is logged and keeps the entry. An empty answer, or one that YMDStrToDate reads
  // as 0, also keeps it. A readable answer comes back in the current display format.
  try {
    answer = Trim(VarToStr(CallMethod(
        LookupService, "ShowInputDay",
        {Variant::ArrayOf({Variant(type > 3), Variant(start), Variant(DatabaseName)})})));
  } catch (const std::exception& error) {
    LogError(error.what());
    return text;
  }
  if (answer.empty()) return text;
  const double date = YMDStrToDate(answer);
  if (date == 0) return text;
  return DateToDisplayStr(type, GetDateSeparator(), date);
}

// ---------------------------------------------------------------- date controls

void TfrmBaseGene::SetDateFields(const std::string& list) {
  // An unchanged list does nothing. The controls of the old list are unhooked first, which puts
  // back their first saved handlers. When the new list does not mention edPrintDate, the old names
  // are appended. For example, old "edA" and new "edB" give "edB,edA", so names add up until a
  // list naming edPrintDate replaces them.
  std::string fields = Trim(list);
  if (fields == DateFields) return;
  if (!DateFields.empty())
    for (const std::string& name : SplitTrimmed(DateFields, ',')) UnhookDateControl(name);
  if (fields.find("edPrintDate") == std::string::npos && !DateFields.empty()) fields += "," + DateFields;
  DateFields = fields;
  for (const std::string& name : SplitTrimmed(DateFields, ',')) HookDateControl(name);
}

// Each published OnEnter or OnExit is saved under "name.event" and then pointed at the form's
// published handler. A select panel also gets the current date type and separator.
void TfrmBaseGene::HookDateControl(const std::string& name) {
  TComponent* component = name.empty() ? nullptr : FindComponent(name);
  if (!component) return;
  for (const auto& [event, handler] : {std::pair{"OnEnter", "OnDateFieldEnter"}, std::pair{"OnExit", "OnDateFieldExit"}}) {
    if (!IsPublishedProp(*component, event)) continue;
    SavedEnterExit.emplace_back(name + "." + event, GetMethodProp(*component, event));
    SetMethodProp(*component, event, MethodByName(*this, handler));
  }
  if (Panel::IsSelectPanel(component)) Panel::SetDateType(*component, GetDateFormatType(), GetDateSeparator());
}

// Puts back the first handler saved for each event; with nothing saved, the event is cleared.
void TfrmBaseGene::UnhookDateControl(const std::string& name) {
  TComponent* component = name.empty() ? nullptr : FindComponent(name);
  if (!component) return;
  for (const char* event : {"OnEnter", "OnExit"}) {
    if (!IsPublishedProp(*component, event)) continue;
    const TMethod* saved = FirstSaved(SavedEnterExit, name + "." + event);
    SetMethodProp(*component, event, saved ? *saved : TMethod{});
  }
}

// Clears ValidationFailed so the check on entry starts fresh. Senders that are not windowed
// controls are ignored.
void TfrmBaseGene::DateFieldEnter(TObject* sender) {
  ValidationFailed = false;
  if (auto* control = dynamic_cast<TWinControl*>(sender)) DateEvent(control, "OnEnter");
}

void TfrmBaseGene::DateFieldExit(TObject* sender) {
  // When Cancel holds the focus, leaving the date control neither validates it nor runs its own
  // exit handler.
  if (CancelIsActive()) return;
  ValidationFailed = false;
  if (auto* control = dynamic_cast<TControl*>(sender)) DateEvent(control, "OnExit");
}

void TfrmBaseGene::DateEvent(TControl* control, const std::string& event) {
  // Only names that appear in DateFields are checked. On entry, CheckDateField just sets the mask
  // and passes. On exit it validates, and a failure stops the control's saved handler from
  // running.
  const std::string& name = control->GetName();
  if (!name.empty() && DateFields.find(name) != std::string::npos)
    ValidationFailed = ValidationFailed || !CheckDateField(control, event == "OnEnter");
  if (!ValidationFailed) CallSaved(SavedEnterExit, name + "." + event, control);
}

// Fires the OnExit of the active control directly, or of the select panel that owns it, so its
// checks run without the focus moving. ValidationFailed is reset first, so afterwards it reflects
// only this run.
void TfrmBaseGene::RunExitCheck(TWinControl* active) {
  TControl* control = active;
  if (TWinControl* panel = Panel::OwningPanel(active)) control = panel;
  ValidationFailed = false;
  if (!control || !IsPublishedProp(*control, "OnExit")) return;
  TNotifyEvent::FromMethod(GetMethodProp(*control, "OnExit"))(control);
}

// With setMask, nothing is validated. A select panel or masked edit gets the date mask, and a
// plain edit gets the blank date text only when it holds no date. Without setMask, the panel's two
// ends or the edit itself are checked: empty dates pass, and the first invalid one gets one
// message and the focus. Any other kind of control gets a message box and fails.
bool TfrmBaseGene::CheckDateField(TControl* control, bool setMask) {
  std::vector<TControl*> edits;
  if (Panel::IsSelectPanel(control)) {
    if (setMask) {
      Panel::SetEditMask(*control, DateMask());
      return true;
    }
    edits = {Panel::BeginEdit(*control), Panel::EndEdit(*control)};
  } else if (IsEdit(control)) {
    if (setMask) {
      if (auto* masked = dynamic_cast<TCustomMaskEdit*>(control))
        masked->SetEditMask(DateMask());
      else if (ToStorageDate(control->GetText()).empty())
        control->SetText(EmptyDateText());  // only an empty edit: a date the user typed is kept
      return true;
    }
    edits = {control};
  } else {
    Application->MessageBox(
        FormText("TfrmBaseGene", "sDatePramError", "判断日期的函数第一个参数错误, 只能传下列三种物件:") +
            "\rTSelectPanel, TMaskedit, TEdit",
        GetCaption());
    return false;
  }
  TControl* firstWrong = nullptr;
  for (TControl* edit : edits) {
    if (!edit) continue;
    const std::string date = ToStorageDate(EditValue(*edit));
    if (!date.empty() && !IsValidYMDStr(date) && !firstWrong) firstWrong = edit;
  }
  if (!firstWrong) return true;
  ShowMessageCode("E;000005");
  if (auto* wrong = dynamic_cast<TWinControl*>(firstWrong); wrong && wrong->CanFocus()) wrong->SetFocus();
  return false;
}

// The same rule as CheckDateField's check, without a message or a focus change.
bool TfrmBaseGene::CheckDateEdit(TControl* edit) {
  const std::string date = ToStorageDate(EditValue(*edit));
  return date.empty() || IsValidYMDStr(date);
}

// ---------------------------------------------------------------- colours

void TfrmBaseGene::SaveColours(TWinControl* container) {
  // Recurses into windowed containers. Select panels store their begin edit, end edit and list
  // under "name.edBegin", "name.edFinal" and "name.ListBox". Only childless named controls with a
  // Color property are stored directly, so a spin edit that has children is neither entered nor
  // stored. Entries are appended on each call.
  for (int i = 0; i < container->ControlCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(container->Controls(i));
    if (!control) continue;
    const std::string& name = control->GetName();
    if (Panel::IsSelectPanel(control)) {
      const std::pair<const char*, TWinControl*> parts[] = {{".edBegin", Panel::BeginEdit(*control)},
                                                            {".edFinal", Panel::EndEdit(*control)},
                                                            {".ListBox", Panel::ListView(*control)}};
      for (const auto& [suffix, part] : parts)
        if (part) SavedColours.Add(name + suffix + "=" + std::to_string(part->GetColor()));
    } else if (control->ControlCount() > 0 && !control->InheritsFrom("TSpinEdit") &&
               !control->InheritsFrom("TKwSpinEdit")) {
      SaveColours(control);
    } else if (control->ControlCount() == 0 && !name.empty() && IsPublishedProp(*control, "Color")) {
      SavedColours.Add(name + "=" + std::to_string(control->GetColor()));
    }
  }
}

// Follows the same walk as SaveColours. A control whose entry is missing or not an integer keeps
// its current colour.
void TfrmBaseGene::RestoreColours(TWinControl* container) {
  auto restore = [this](TControl* control, const std::string& entry) {
    const std::optional<int> colour = ReadInt(SavedColours.Values(entry));
    if (control && colour) control->SetColor(static_cast<TColor>(*colour));
  };
  for (int i = 0; i < container->ControlCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(container->Controls(i));
    if (!control) continue;
    const std::string& name = control->GetName();
    if (Panel::IsSelectPanel(control)) {
      restore(Panel::BeginEdit(*control), name + ".edBegin");
      restore(Panel::EndEdit(*control), name + ".edFinal");
      restore(Panel::ListView(*control), name + ".ListBox");
    } else if (control->ControlCount() > 0 && !control->InheritsFrom("TSpinEdit") &&
               !control->InheritsFrom("TKwSpinEdit")) {
      RestoreColours(control);
    } else if (!name.empty()) {
      restore(control, name);
    }
  }
}

// ---------------------------------------------------------------- required controls

void TfrmBaseGene::SetRequiredFields(const std::string& specText) {
  // The spec is a comma-separated list of "name;flag;part" entries. When a previous spec exists,
  // the colours and the buttons' first saved OnClick handlers are put back before the new spec is
  // applied.
  const std::string spec = Trim(specText);
  if (!RequiredSpec.empty()) {
    RestoreColours(this);
    for (const char* button : {"btnOk", "btnQuery", "btnDesign", "btnPeriod"}) {
      TComponent* component = FindComponent(button);
      const TMethod* saved = FirstSaved(SavedRequiredClicks, std::string(button) + ".OnClick");
      if (component && saved) SetMethodProp(*component, "OnClick", *saved);
    }
  }
  RequiredSpec = spec;
  if (spec.empty()) return;
  for (const std::string& entry : SplitTrimmed(spec, ',')) {
    const std::vector<std::string> pieces = SplitTrimmed(entry, ';');
    TComponent* component = pieces[0].empty() ? nullptr : FindComponent(pieces[0]);
    if (!component) continue;
    // Part 1, 2 or 3 paints only the begin edit, end edit or list. Part 0, a missing part or one
    // out of range paints all three. For example, "spDate;;2" paints only the end edit.
    if (Panel::IsSelectPanel(component)) {
      int part = pieces.size() > 2 ? ReadInt(pieces[2]).value_or(0) : 0;
      if (part < 0 || part > 3) part = 0;
      const TWinControl* parts[] = {Panel::BeginEdit(*component), Panel::EndEdit(*component),
                                    Panel::ListView(*component)};
      for (int p = 1; p <= 3; ++p)
        if ((part == 0 || part == p) && parts[p - 1]) const_cast<TWinControl*>(parts[p - 1])->SetColor(RequiredColour);
    } else if (IsPublishedProp(*component, "Color")) {
      SetOrdProp(*component, "Color", RequiredColour);
    }
    // Every entry hooks the buttons again and appends another saved pair. Because FirstSaved takes
    // the earliest pair, the buttons' original handlers stay the ones called.
    for (const char* button : {"btnOk", "btnQuery", "btnDesign", "btnPeriod"}) {
      TComponent* target = FindComponent(button);
      if (!target || !IsPublishedProp(*target, "OnClick")) continue;
      SavedRequiredClicks.emplace_back(std::string(button) + ".OnClick", GetMethodProp(*target, "OnClick"));
      SetMethodProp(*target, "OnClick", MethodByName(*this, "OnRequiredExit"));
    }
  }
}

// Ok, Query and Design are always checked; btnPeriod is checked only when it was pressed down. On
// failure, the original click does not run. If the last page is not showing, btnPeriod is released
// and the last page's tab is hidden.
void TfrmBaseGene::RequiredExit(TObject* sender) {
  ValidationFailed = false;
  auto* source = dynamic_cast<TComponent*>(sender);
  const std::string name = source ? source->GetName() : std::string();
  TComponent* period = FindComponent("btnPeriod");
  bool failed = false;
  if (name == "btnOk" || name == "btnQuery" || name == "btnDesign")
    failed = CheckRequired(RequiredSpec);
  else if (period && source == period && GetOrdProp(*period, "Down") != 0)
    failed = CheckRequired(RequiredSpec);
  if (failed) {
    if (period && pgOption && pgOption->GetActivePageIndex() != pgOption->PageCount() - 1) {
      SetOrdProp(*period, "Down", 0);
      if (pgOption->PageCount() > 0) pgOption->Pages(pgOption->PageCount() - 1)->SetTabVisible(false);
    }
    return;
  }
  CallSaved(SavedRequiredClicks, name + ".OnClick", sender);
}

// Returns true when a required control is empty, stopping at the first one. A flag of "N" or any
// integer skips the entry: "edName;N" is skipped, while "edName" or "edName;Y" is checked. A range
// panel needs both ends filled, and a list panel needs at least one row. The control's page is
// then activated, and the focus goes to it when it is enabled.
bool TfrmBaseGene::CheckRequired(const std::string& spec) {
  for (const std::string& entry : SplitTrimmed(Trim(spec), ',')) {
    const std::vector<std::string> pieces = SplitTrimmed(entry, ';');
    const std::string flag = pieces.size() > 1 ? pieces[1] : std::string();
    if (SameText(flag, "N") || ReadInt(flag)) continue;
    TComponent* component = pieces[0].empty() ? nullptr : FindComponent(pieces[0]);
    if (!component) continue;
    TWinControl* focusTarget = dynamic_cast<TWinControl*>(component);
    bool missing = false;
    if (Panel::IsSelectPanel(component)) {
      if (Panel::IsRange(*component)) {
        missing = IsBlankText(Panel::BeginEdit(*component)) || IsBlankText(Panel::EndEdit(*component));
        focusTarget = Panel::BeginEdit(*component);
      } else {
        missing = Panel::RowCount(*component) == 0;
        focusTarget = Panel::ListView(*component);
      }
    } else {
      missing = IsBlankText(component);
    }
    if (!missing) continue;
    ShowMessageCode("E;000037");
    auto* control = dynamic_cast<TControl*>(component);
    if (TTabSheet* sheet = SheetOf(control); sheet && pgOption) pgOption->SetActivePage(sheet);
    if (control && control->GetEnabled() && focusTarget && focusTarget->CanFocus()) focusTarget->SetFocus();
    return true;
  }
  return false;
}

// A component without a Text property never counts as blank.
bool TfrmBaseGene::IsBlankText(TComponent* component) {
  if (!component || !IsPublishedProp(*component, "Text")) return false;
  std::string emptyText;
  if (IsPublishedProp(*component, "EditMask")) {
    const std::string mask = GetStrProp(*component, "EditMask");
    const std::vector<std::string> fields = SplitTrimmed(mask, ';');
    // When the mask keeps literals ("1" in its second field), the blank text is found by trial.
    // The mask is switched to one without literals, the text is cleared, the mask is put back and
    // the shown text is read. The user's text is restored afterwards. For example, "9999/99/99;1;
    // " is tried as "9999/99/99;0; ". Without such a mask, blank means the trimmed text is empty.
    if (fields.size() > 1 && fields[1] == "1") {
      const size_t first = mask.find(';');
      const size_t second = mask.find(';', first + 1);
      const std::string literalFree = mask.substr(0, first + 1) + "0" + mask.substr(second);
      const std::string text = GetStrProp(*component, "Text");
      SetStrProp(*component, "EditMask", literalFree);
      SetStrProp(*component, "Text", "");
      SetStrProp(*component, "EditMask", mask);
      emptyText = GetStrProp(*component, "Text");
      SetStrProp(*component, "Text", text);
    }
  }
  return Trim(GetStrProp(*component, "Text")) == Trim(emptyText);
}
