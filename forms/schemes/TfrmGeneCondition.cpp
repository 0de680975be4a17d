/*
 * Builds and runs the save-scheme dialog. Execute creates it owned by the report form, and Prepare
 * records that owner and its date fields before calling SetDateEnv. SetDateEnv rebuilds both the
 * condition list and the owner's SchemeDateEntries in one pass, which keeps list item i on entry
 * i. Selecting a condition decodes its entry into either the begin/end editor or the single-date
 * editor. Later edits write the editor back into that entry through StoreEntry, and FLoading and
 * Editing decide which change events may do so. btnOkClick checks the name, and confirms before
 * replacing an existing scheme, before closing with mrOk.
 */
#include "TfrmGeneCondition.h"

#include <algorithm>
#include <optional>

#include "ClassBuilder.h"
#include "DateRuleEntry.h"
#include "SelectPanelAccess.h"
#include "TBitBtn.h"
#include "TBitCheckBox.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TDBLabel.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TKwSpinEdit.h"
#include "TPanel.h"
#include "TfrmBaseGene.h"
#include "Text.h"
#include "TextPieces.h"
#include "TypInfo.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TfrmGeneCondition::StaticClass();

// An all-blank list gives no names instead of one empty name; otherwise the list is split at
// commas.
std::vector<std::string> DateFieldNames(const std::string& list) {
  if (Trim(list).empty()) return {};
  return SplitTrimmed(list, ',');
}

int SpinNumber(const TKwSpinEdit* spin, int low, int high) {
  // Empty or unreadable text counts as 0 before clamping, so the result always lies within
  // low..high, even when 0 does not; e.g. "99" with limits 1..31 gives 31.
  return std::clamp(ReadInt(Trim(spin->GetText())).value_or(0), low, high);
}

// The caption of a label on the form attached to the control, if any.
std::optional<std::string> AttachedLabelText(const TComponent& owner, const TComponent& control) {
  // The first component, in component order, whose published FocusControl points at the control
  // and which also has a published Caption supplies the text.
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* component = owner.Components(i);
    if (!IsPublishedProp(*component, "FocusControl") || !IsPublishedProp(*component, "Caption")) continue;
    if (GetObjectProp(*component, "FocusControl") == &control) return GetStrProp(*component, "Caption");
  }
  return std::nullopt;
}
}  // namespace

const ClassInfo& TfrmGeneCondition::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TfrmGeneCondition>("TfrmGeneCondition", TKWForm::StaticClass())
          .Field("lblCondition", &TfrmGeneCondition::lblCondition)
          .Field("edConName", &TfrmGeneCondition::edConName)
          .Field("gbDateFields", &TfrmGeneCondition::gbDateFields)
          .Field("lblDateCondition", &TfrmGeneCondition::lblDateCondition)
          .Field("cbodatecondition", &TfrmGeneCondition::cbodatecondition)
          .Field("pnSp", &TfrmGeneCondition::pnSp)
          .Field("spDate_B", &TfrmGeneCondition::spDate_B)
          .Field("seSetDay_B1", &TfrmGeneCondition::seSetDay_B1)
          .Field("cboSetDay_B1", &TfrmGeneCondition::cboSetDay_B1)
          .Field("cboSetDay_B2", &TfrmGeneCondition::cboSetDay_B2)
          .Field("seSetDay_B2", &TfrmGeneCondition::seSetDay_B2)
          .Field("spDate_E", &TfrmGeneCondition::spDate_E)
          .Field("seSetDay_E1", &TfrmGeneCondition::seSetDay_E1)
          .Field("cboSetDay_E1", &TfrmGeneCondition::cboSetDay_E1)
          .Field("cboSetDay_E2", &TfrmGeneCondition::cboSetDay_E2)
          .Field("seSetDay_E2", &TfrmGeneCondition::seSetDay_E2)
          .Field("pnEdit", &TfrmGeneCondition::pnEdit)
          .Field("edSetDate", &TfrmGeneCondition::edSetDate)
          .Field("seSetDay1", &TfrmGeneCondition::seSetDay1)
          .Field("cboSetDay1", &TfrmGeneCondition::cboSetDay1)
          .Field("cboSetDay2", &TfrmGeneCondition::cboSetDay2)
          .Field("seSetDay2", &TfrmGeneCondition::seSetDay2)
          .Field("chkDatesFollow", &TfrmGeneCondition::chkDatesFollow)
          .Field("btnOk", &TfrmGeneCondition::btnOk)
          .Field("btnCancel", &TfrmGeneCondition::btnCancel)
          .Method("SetDateEnv", &TfrmGeneCondition::SetDateEnv)
          .Method("btnOkClick", &TfrmGeneCondition::btnOkClick)
          .Method("FormKeyPress", &TfrmGeneCondition::FormKeyPress)
          .Method("cbodateconditionChange", &TfrmGeneCondition::cbodateconditionChange)
          .Method("spDate_BClick", &TfrmGeneCondition::spDate_BClick)
          .Method("spDate_EClick", &TfrmGeneCondition::spDate_EClick)
          .Method("edSetDateClick", &TfrmGeneCondition::edSetDateClick)
          .Method("cboSetDay_B2Change", &TfrmGeneCondition::cboSetDay_B2Change)
          .Method("cboSetDay_E2Change", &TfrmGeneCondition::cboSetDay_E2Change)
          .Method("cboSetDay2Change", &TfrmGeneCondition::cboSetDay2Change)
          .Method("seSetDay_B1Change", &TfrmGeneCondition::seSetDay_B1Change)
          .Method("seSetDay1Change", &TfrmGeneCondition::seSetDay1Change)
          .Method("cboSetDay1Change", &TfrmGeneCondition::cboSetDay1Change)
          .Method("seSetDay_B1Enter", &TfrmGeneCondition::seSetDay_B1Enter)
          .Method("seSetDay1Enter", &TfrmGeneCondition::seSetDay1Enter)
          .Method("seSetDay_B1Exit", &TfrmGeneCondition::seSetDay_B1Exit)
          .Method("seSetDay1Exit", &TfrmGeneCondition::seSetDay1Exit)
          .Build();
  return info;
}

TfrmGeneCondition::TfrmGeneCondition(TComponent* owner) : TKWForm(owner) {}

TfrmGeneCondition::~TfrmGeneCondition() = default;

Variant TfrmGeneCondition::Execute(TfrmBaseGene& form, const std::string& dateFields, int trailingCount) {
  TObjectPtr<TfrmGeneCondition> dialog(CreateObject<TfrmGeneCondition>(&form));
  dialog->Prepare(form, dateFields, trailingCount);
  // Any modal result other than mrOk answers the cancelled array.
  if (dialog->ShowModal() != mrOk)
    return Variant::ArrayOf({Variant(""), Variant(""), Variant(false), Variant(false)});
  // Replace is only ever set by btnOkClick; a form without chkDatesFollow answers false as the
  // fourth element.
  return Variant::ArrayOf({Variant(dialog->edConName->GetText()), Variant(dateFields), Variant(dialog->Replace),
                           Variant(dialog->chkDatesFollow && dialog->chkDatesFollow->GetChecked())});
}

void TfrmGeneCondition::Prepare(TfrmBaseGene& form, const std::string& dateFields, int trailingCount) {
  FForm = &form;
  // Texts are converted before the caption is copied, so the owner's caption replaces whatever the
  // conversion set.
  ConvertFormTexts();
  SetCaption(form.GetCaption());
  // DateFields and TrailingCount must be set before SetDateEnv, which reads both.
  DateFields = dateFields;
  TrailingCount = trailingCount;
  SetDateEnv();
  Replace = false;
}

// ---------------------------------------------------------------- the rule list

void TfrmGeneCondition::SetDateEnv() {
  if (!FForm) return;
  // All six unit and mode lists are reset to their first item before any entry is loaded.
  for (TComboBox* list : {cboSetDay_B1, cboSetDay_B2, cboSetDay_E1, cboSetDay_E2, cboSetDay1, cboSetDay2})
    list->SetItemIndex(0);
  // The owner's entries and the list are cleared together and refilled only together in the loop
  // below, which keeps item i on entry i. A name that finds no component, or finds one of neither
  // kind, adds to neither.
  FForm->SchemeDateEntries.Clear();
  cbodatecondition->GetItems()->Clear();
  // concrete is the number of options the report form adds past the base ones. The captions array
  // spans all options, at least one slot. If packing throws, the array is left empty, and item
  // texts fall back to the control's own Caption, a label or its name.
  const int concrete = FForm->OptionCount - FForm->BaseOptionCount;
  Variant captions = Variant::Array(1, std::max(FForm->OptionCount, 1));
  try {
    FForm->PackOptionCaptions(captions, concrete);
  } catch (const std::exception&) {
    captions = Variant();
  }
  const std::vector<std::string> names = DateFieldNames(DateFields);
  // The last TrailingCount names get no rule; e.g. five names with a trailing count of 2 give
  // rules for the first three. A trailing count larger than the list leaves no rules at all.
  const int ruled = static_cast<int>(names.size()) - TrailingCount;
  for (int i = 0; i < ruled; ++i) {
    TComponent* component = names[i].empty() ? nullptr : FForm->FindComponent(names[i]);
    if (!component) continue;
    // Select panels become range entries, and edits with published Text and MaxLength become
    // single-date entries; only panels pass true as the second argument.
    if (SelectPanelAccess::IsSelectPanel(component)) {
      cbodatecondition->GetItems()->Add(static_cast<TControl*>(component)->GetCaption());
      FForm->SchemeDateEntries.Add(EncodeDateRuleEntry(NewDateRuleEntry(names[i], true, false)));
    } else if (IsPublishedProp(*component, "Text") && IsPublishedProp(*component, "MaxLength")) {
      cbodatecondition->GetItems()->Add(EditItemText(*component, captions));
      FForm->SchemeDateEntries.Add(EncodeDateRuleEntry(NewDateRuleEntry(names[i], false, false)));
    }
  }
  // With no entries the date group is disabled and nothing is selected. Otherwise the first item
  // is selected and loaded by calling the change handler directly.
  const bool any = cbodatecondition->GetItems()->Count() > 0;
  gbDateFields->SetEnabled(any);
  if (!any) return;
  cbodatecondition->SetItemIndex(0);
  cbodateconditionChange(cbodatecondition);
}

std::string TfrmGeneCondition::EditItemText(TComponent& edit, const Variant& captions) const {
  const int concrete = FForm->OptionCount - FForm->BaseOptionCount;
  // Searches only the form's own option slots 1..concrete, also bounded by the array's high bound.
  // The pair whose second element equals the edit's name gives its first element as the item text.
  for (int i = 1; captions.IsArray() && i <= concrete && i <= captions.HighBound(); ++i) {
    const Variant& descriptor = captions[i];
    if (descriptor.IsArray() && descriptor.HighBound() >= descriptor.LowBound() + 1 &&
        VarToStr(descriptor[descriptor.LowBound() + 1]) == edit.GetName())
      return VarToStr(descriptor[descriptor.LowBound()]);
  }
  if (IsPublishedProp(edit, "Caption")) return GetStrProp(edit, "Caption");
  if (std::optional<std::string> label = AttachedLabelText(*FForm, edit)) return *label;
  return edit.GetName();
}

// ---------------------------------------------------------------- the rule editor

TfrmGeneCondition::TSide TfrmGeneCondition::BeginSide() const {
  return {spDate_B, seSetDay_B1, cboSetDay_B1, cboSetDay_B2, seSetDay_B2};
}

TfrmGeneCondition::TSide TfrmGeneCondition::EndSide() const {
  return {spDate_E, seSetDay_E1, cboSetDay_E1, cboSetDay_E2, seSetDay_E2};
}

TfrmGeneCondition::TSide TfrmGeneCondition::SingleSide() const {
  return {edSetDate, seSetDay1, cboSetDay1, cboSetDay2, seSetDay2};
}

bool TfrmGeneCondition::SelectedIsRange() const {
  const int index = cbodatecondition->GetItemIndex();
  if (!FForm || index < 0 || index >= FForm->SchemeDateEntries.Count()) return false;
  return FForm->SchemeDateEntries.Get(index).starts_with("0");
}

void TfrmGeneCondition::ShowPanels(bool range) {
  pnSp->SetVisible(range);
  pnEdit->SetVisible(!range);
}

void TfrmGeneCondition::ApplyBoxRule(const TSide& side) {
  const bool on = side.Box->GetChecked();
  for (TWinControl* control : {static_cast<TWinControl*>(side.Count), static_cast<TWinControl*>(side.Unit),
                               static_cast<TWinControl*>(side.Mode), static_cast<TWinControl*>(side.Days)})
    control->SetEnabled(on);
}

// The days spin is enabled only for the first mode.
void TfrmGeneCondition::ApplyModeRule(const TSide& side) { side.Days->SetEnabled(side.Mode->GetItemIndex() == 0); }

// The box is applied right after it is set, so the other controls are switched before they are
// filled. The mode rule runs last, so the days spin ends in the state its mode asks for.
void TfrmGeneCondition::LoadSide(const TSide& side, const TDateRule& rule) {
  side.Box->SetChecked(rule.Follows);
  ApplyBoxRule(side);
  side.Count->SetText(std::to_string(rule.Count));
  side.Unit->SetItemIndex(static_cast<int>(rule.Unit));
  side.Mode->SetItemIndex(static_cast<int>(rule.Mode));
  side.Days->SetText(std::to_string(rule.Days));
  ApplyModeRule(side);
}

TDateRule TfrmGeneCondition::SideRule(const TSide& side) const {
  TDateRule rule;
  rule.Follows = side.Box->GetChecked();
  // Spin values are clamped to the rule's limits, so out-of-range or unreadable text is stored as
  // a value within them.
  rule.Count = SpinNumber(side.Count, TDateRule::MinCount, TDateRule::MaxCount);
  // Any unit item other than the second is stored as Week. The mode index is clamped to 0..2, so
  // no selection stores the first mode.
  rule.Unit = side.Unit->GetItemIndex() == 1 ? TDateRuleUnit::Month : TDateRuleUnit::Week;
  rule.Mode = static_cast<TDateRuleMode>(std::clamp(side.Mode->GetItemIndex(), 0, 2));
  rule.Days = SpinNumber(side.Days, TDateRule::MinDays, TDateRule::MaxDays);
  return rule;
}

void TfrmGeneCondition::StoreEntry() {
  const int index = cbodatecondition->GetItemIndex();
  if (!FForm || index < 0 || index >= FForm->SchemeDateEntries.Count()) return;
  // The stored entry is decoded first so its name and range kind survive; only the rules read from
  // the controls replace its contents. A single-date entry keeps its End as decoded.
  TDateRuleEntry entry = DecodeDateRuleEntry(FForm->SchemeDateEntries.Get(index));
  if (entry.IsRange) {
    entry.Begin = SideRule(BeginSide());
    entry.End = SideRule(EndSide());
  } else {
    entry.Begin = SideRule(SingleSide());
  }
  // Position is reset to 0 each time an entry is written.
  entry.Position = 0;
  FForm->SchemeDateEntries.Put(index, EncodeDateRuleEntry(entry));
  ShowPanels(entry.IsRange);
}

void TfrmGeneCondition::cbodateconditionChange(TObject*) {
  // Selecting a condition ends any edit in progress. FLoading covers the loads so change events
  // they fire do not write back. It is then cleared so StoreEntry can write the loaded rule back
  // at once, in the clamped form SideRule reads. It is cleared again after the try block so an
  // exception cannot leave it set.
  Editing = false;
  try {
    const int index = cbodatecondition->GetItemIndex();
    if (!FForm || index < 0 || index >= FForm->SchemeDateEntries.Count()) return;
    const TDateRuleEntry entry = DecodeDateRuleEntry(FForm->SchemeDateEntries.Get(index));
    FLoading = true;
    if (entry.IsRange) {
      LoadSide(BeginSide(), entry.Begin);
      LoadSide(EndSide(), entry.End);
    } else {
      LoadSide(SingleSide(), entry.Begin);
    }
    ShowPanels(entry.IsRange);
    FLoading = false;
    StoreEntry();
  } catch (const std::exception&) {
    // The controls keep what was loaded so far.
  }
  FLoading = false;
}

void TfrmGeneCondition::spDate_BClick(TObject*) {
  // Box clicks fired while an entry is loading are ignored. A user's click applies the box and
  // stores the entry at once, whether or not Editing is set.
  if (FLoading) return;
  ApplyBoxRule(BeginSide());
  StoreEntry();
}

void TfrmGeneCondition::spDate_EClick(TObject*) {
  if (FLoading) return;
  ApplyBoxRule(EndSide());
  StoreEntry();
}

void TfrmGeneCondition::edSetDateClick(TObject*) {
  if (FLoading) return;
  ApplyBoxRule(SingleSide());
  StoreEntry();
}

void TfrmGeneCondition::cboSetDay_B2Change(TObject*) {
  // The mode change always updates the days spin, even while loading, but the entry is stored only
  // during an edit.
  ApplyModeRule(BeginSide());
  if (Editing && !FLoading) StoreEntry();
}

void TfrmGeneCondition::cboSetDay_E2Change(TObject*) {
  ApplyModeRule(EndSide());
  if (Editing && !FLoading) StoreEntry();
}

void TfrmGeneCondition::cboSetDay2Change(TObject*) {
  ApplyModeRule(SingleSide());
  if (Editing && !FLoading) StoreEntry();
}

void TfrmGeneCondition::seSetDay_B1Change(TObject*) {
  if (Editing && !FLoading) StoreEntry();
}

void TfrmGeneCondition::seSetDay1Change(TObject*) {
  if (Editing && !FLoading) StoreEntry();
}

void TfrmGeneCondition::cboSetDay1Change(TObject*) {
  // Unlike the other change handlers, this one stores without waiting for Editing.
  if (!FLoading) StoreEntry();
}

// Editing stays set until another condition is selected.
void TfrmGeneCondition::seSetDay_B1Enter(TObject*) { Editing = true; }

void TfrmGeneCondition::seSetDay1Enter(TObject*) { Editing = true; }

void TfrmGeneCondition::seSetDay_B1Exit(TObject* sender) {
  auto* spin = dynamic_cast<TKwSpinEdit*>(sender);
  if (!spin) return;
  const std::optional<int> value = ReadInt(Trim(spin->GetText()));
  // Empty or unreadable text, or zero, is written back as "0", so the spin is never left blank.
  // Other values stay as typed, even outside the limits SideRule clamps to.
  if (!value || *value == 0) spin->SetText("0");
}

// Shares the begin spin's exit handling, which works on whichever spin sent the event.
void TfrmGeneCondition::seSetDay1Exit(TObject* sender) { seSetDay_B1Exit(sender); }

// ---------------------------------------------------------------- name and confirmation

int TfrmGeneCondition::ShowMessage(const std::string& key, const std::string& defaultText, TMsgDlgType type,
                                   TMsgDlgButtons buttons) {
  std::string text;
  // The text is looked up in the form's texts under the key, with defaultText passed to
  // GetFormText as the fallback.
  GetFormText("TfrmGeneCondition", key, text, true, defaultText);
  return ShowMessageBox(text, type, buttons);
}

void TfrmGeneCondition::btnOkClick(TObject*) {
  const std::string name = edConName->GetText();
  // A blank name keeps the dialog open and returns focus to the name edit when it can take it.
  if (Trim(name).empty()) {
    ShowMessage("sEmptyProjName", "方案名不可空白!", mtError, SetOf(mbOK));
    if (edConName->CanFocus()) edConName->SetFocus();
    return;
  }
  Variant row;
  // Without an owner the name counts as new. The check passes the name together with the owner's
  // user and program ids.
  const bool exists =
      FForm && FForm->CheckMasterValue("GENES", "01", false, row,
                                       Variant::ArrayOf({Variant(name), Variant(FForm->UserID), Variant(FForm->ProgramID)}));
  if (exists) {
    // Declining the replacement keeps the dialog open; Replace is set only after a confirmed
    // replacement.
    if (ShowMessage("sReplaceProj", "此方案名已存在！是否将原来的方案替换为此方案?", mtConfirmation, mbOKCancel) != mrOk) {
      if (edConName->CanFocus()) edConName->SetFocus();
      return;
    }
    Replace = true;
  }
  SetModalResult(mrOk);
}

void TfrmGeneCondition::FormKeyPress(TObject*, char32_t& key) {
  // Enter moves focus to the next control as Tab would, except on a button, where it keeps its
  // normal effect; setting the key to 0 drops it.
  if (key != U'\r') return;
  TWinControl* active = GetActiveControl();
  if (active && active->InheritsFrom("TButtonControl")) return;
  key = 0;
  Perform(WM_NEXTDLGCTL, 0, 0);
}
