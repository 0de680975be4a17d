// Page footer and sign-off: the program's defaults, the lookup and the check of an ID against the
// company's footer and sign-off table, and what a saved scheme keeps of them.

#include "TBitBtn.h"
#include "TBitCheckBox.h"
#include "TF2Button.h"
#include "TGroupBox.h"
#include "TKwEdit.h"
#include "TfrmBaseRpt.h"
#include "Text.h"

namespace {
// The footer and sign-off table, asked with the group's kind ("1" footer, "2" sign-off) and, when
// checking, the ID; DefaultsTable is asked with the ProgramID instead.
constexpr const char* NoteTable = "CMSMS";
constexpr const char* DefaultsTable = "CMSMT";
constexpr const char* TableKind = "01";

// Column `index` of a row answered by the host's services, counted from its first element.
std::string Column(const Variant& row, int index) {
  if (!row.IsArray()) return {};
  // Missing columns read as empty text; for example, a row with bounds 0..7 answers "" for
  // Column(row, 9), as does a row that is not an array.
  const int at = row.LowBound() + index;
  return at <= row.HighBound() ? VarToStr(row[at]) : std::string();
}

// The row a lookup window answered: the first of its rows, or the answer itself when it is one row.
Variant ChosenRow(const Variant& answer) {
  // An empty answer gives an empty Variant, which LookupNote takes as no choice because it is not
  // an array.
  if (!answer.IsArray() || answer.HighBound() < answer.LowBound()) return {};
  const Variant& first = answer[answer.LowBound()];
  return first.IsArray() ? first : answer;
}

// Passing an empty Variant blanks all three lines, which is how ValidateNoteID's clear empties a
// group.
void SetLines(TKwEdit* const (&lines)[3], const Variant& row, int firstColumn) {
  for (int i = 0; i < 3; ++i)
    if (lines[i]) lines[i]->SetText(Column(row, firstColumn + i));
}
}  // namespace

TfrmBaseRpt::TNoteGroup TfrmBaseRpt::FooterGroup() {
  // Verified points at the form's member, so writes through this temporary group persist after it
  // is gone.
  return {edNoteID, btnNote, {edNote1, edNote2, edNote3}, chkNoteEPPrint, grpNote, "1", "100235", &FVerifiedNoteID};
}

TfrmBaseRpt::TNoteGroup TfrmBaseRpt::SignOffGroup() {
  return {edSignInID,       btnSignIn, {edSignIn1, edSignIn2, edSignIn3}, chkSignInEPPrint,
          grpSignIn,        "2",       "100236",                          &FVerifiedSignInID};
}

void TfrmBaseRpt::SetGroupReadOnly(const TNoteGroup& group, bool readOnly) {
  if (group.Id) group.Id->SetReadOnly(readOnly);
  for (TKwEdit* line : group.Lines)
    if (line) line->SetReadOnly(readOnly);
}

void TfrmBaseRpt::LoadReportDefaults() {
  // Both lookup buttons are enabled first, so a program with no defaults row leaves both groups
  // editable: read-only is derived below from the button state.
  if (btnNote) btnNote->SetEnabled(true);
  if (btnSignIn) btnSignIn->SetEnabled(true);
  Variant row;
  if (CheckMasterValue(DefaultsTable, TableKind, false, row, Variant::ArrayOf({Variant(ProgramID)})) &&
      row.IsArray() && row.HighBound() >= row.LowBound()) {
    const TNoteGroup footer = FooterGroup();
    const TNoteGroup signOff = SignOffGroup();
    const struct {
      const TNoteGroup& Group;
      int First;
    } groups[] = {{footer, 0}, {signOff, 6}};
    for (const auto& [group, first] : groups) {
      const std::string id = Column(row, first);
      if (group.Id) group.Id->SetText(id);
      *group.Verified = id;
      SetLines(group.Lines, row, first + 3);
      if (group.Button) group.Button->SetEnabled(Column(row, first + 1) == "Y");
    }
  }
  // A group becomes read-only only when its button exists and is disabled, that is, when its flag
  // was not "Y".
  for (const TNoteGroup& group : {FooterGroup(), SignOffGroup()})
    SetGroupReadOnly(group, group.Button && !group.Button->GetEnabled());
}

// ---------------------------------------------------------------- lookup

void TfrmBaseRpt::LookupRequest(uint16_t key, TControl* control) {
  for (const TNoteGroup& group : {FooterGroup(), SignOffGroup()}) {
    // Only the group's own ID edit starts a note lookup; every other control is passed to the
    // option layer.
    if (!control || control != group.Id) continue;
    if (group.Id->CanFocus()) group.Id->SetFocus();
    // The program's defaults fixed this group: a lookup would overwrite what the user may not change.
    if (!group.Id->GetReadOnly()) LookupNote(group);
    return;
  }
  TfrmBaseOpt::LookupRequest(key, control);
}

void TfrmBaseRpt::LookupNote(const TNoteGroup& group) {
  Variant answer;
  // A chosen lookup row holds the ID at column 0 and the lines at columns 2 to 4. Setting
  // LookupEntryText and Verified to that ID lets CheckNoteOnExit skip the check.
  LookupData(NoteTable, TableKind, answer, false, "", Variant::ArrayOf({Variant(group.Kind)}));
  const Variant row = ChosenRow(answer);
  if (!row.IsArray()) return;
  const std::string id = Column(row, 0);
  group.Id->SetText(id);
  LookupEntryText = id;
  *group.Verified = id;
  SetLines(group.Lines, row, 2);
}

// ---------------------------------------------------------------- checks

bool TfrmBaseRpt::ValidateFooterID(const std::string& id, bool report) {
  return ValidateNoteID(FooterGroup(), id, report);
}

bool TfrmBaseRpt::ValidateSignOffID(const std::string& id, bool report) {
  return ValidateNoteID(SignOffGroup(), id, report);
}

bool TfrmBaseRpt::ValidateNoteID(const TNoteGroup& group, const std::string& id, bool report) {
  auto clear = [&] {
    if (group.Id) group.Id->SetText("");
    SetLines(group.Lines, Variant(), 0);
    group.Verified->clear();
  };
  // An empty ID is valid: the group is emptied, lines and verified ID included.
  if (id.empty()) {
    clear();
    return true;
  }
  Variant row;
  if (CheckMasterValue(NoteTable, TableKind, false, row, Variant::ArrayOf({Variant(group.Kind), Variant(id)}))) {
    if (group.Id) group.Id->SetText(id);
    // A row from the check carries the lines at columns 1 to 3, one column earlier than a lookup
    // row.
    SetLines(group.Lines, row, 1);
    *group.Verified = id;
    return true;
  }
  // Without report, an unknown ID is dropped silently and the answer is still true.
  if (!report) {
    clear();
    return true;
  }
  // The user's ID and lines stay for correcting; the warning names the table.
  ShowMessageF("W", "000004", {GetMessageText("R", group.NotFoundText)});
  return false;
}

void TfrmBaseRpt::edNoteIDEnter(TObject* sender) {
  // The text on entry is compared on exit to tell an untouched ID from an edited one.
  if (auto* edit = dynamic_cast<TControl*>(sender)) LookupEntryText = edit->GetText();
}

void TfrmBaseRpt::edNoteIDExit(TObject*) { CheckNoteOnExit(FooterGroup()); }

void TfrmBaseRpt::edSignInIDExit(TObject*) { CheckNoteOnExit(SignOffGroup()); }

void TfrmBaseRpt::CheckNoteOnExit(const TNoteGroup& group) {
  // Leaving toward Cancel skips the check, so the form can be cancelled without a warning.
  if (!group.Id || (btnCancel && GetActiveControl() == static_cast<TWinControl*>(btnCancel))) return;
  const std::string text = group.Id->GetText();
  // The check is skipped only when the text is unchanged since entry and is also the verified ID;
  // for example, "F01" entered and left as "F01" is not queried, but "F02" typed over it is.
  if (text == LookupEntryText && text == *group.Verified) return;
  if (ValidateNoteID(group, text, true)) return;
  // The flag and the returned focus keep the user on the refused ID.
  ValidationFailed = true;
  if (group.Id->CanFocus()) group.Id->SetFocus();
}

bool TfrmBaseRpt::NoteReadyToSend(const TNoteGroup& group) {
  // Text equal to the verified ID, including both being empty, needs no query.
  if (!group.Id || group.Id->GetText() == *group.Verified) return true;
  if (ValidateNoteID(group, group.Id->GetText(), true)) return true;
  if (group.Id->CanFocus()) group.Id->SetFocus();
  return false;
}

// ---------------------------------------------------------------- packing and schemes

Variant TfrmBaseRpt::NoteCaption(const TNoteGroup& group) const {
  return Variant::ArrayOf({Variant(group.Box ? group.Box->GetCaption() : std::string()),
                           Variant(group.Box ? group.Box->GetName() : std::string())});
}

Variant TfrmBaseRpt::NoteValue(const TNoteGroup& group) const {
  auto text = [](const TKwEdit* edit) { return Variant(edit ? edit->GetText() : std::string()); };
  // Six values in this order: the every-page caption, its checked state, the ID, then the three
  // lines.
  return Variant::ArrayOf({Variant(group.EveryPage ? group.EveryPage->GetCaption() : std::string()),
                           Variant(group.EveryPage && group.EveryPage->GetChecked()), text(group.Id),
                           text(group.Lines[0]), text(group.Lines[1]), text(group.Lines[2])});
}

void TfrmBaseRpt::BuildSchemeFieldList() {
  TfrmBaseOpt::BuildSchemeFieldList();
  // The footer fields come first, then the sign-off fields, for example
  // "edNoteID.text;edNote1.text;edNote2.text;edNote3.text;chkNoteEPPrint.checked;".
  for (const TNoteGroup& group : {FooterGroup(), SignOffGroup()}) {
    SchemeFields += group.Id->GetName() + ".text;";
    for (const TKwEdit* line : group.Lines) SchemeFields += line->GetName() + ".text;";
    SchemeFields += group.EveryPage->GetName() + ".checked;";
  }
}
