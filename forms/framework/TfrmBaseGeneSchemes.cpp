// Saved condition schemes: the panel left of the condition pages that lists the user's schemes of
// this program, opens, deletes and renames them, and the text a scheme is stored as.
//
// A scheme is a field list ("component.property;" items) and a value text with one CR LF ended
// line per item. Date conditions are kept in storage form (YYYYMMDD, year-months YYYYMM) after the
// date rule the save dialog gave them, so a scheme opens the same whatever the user's display type.
// A selection panel's line is its style and its values joined by #3: a range's begin and end, or
// the list's rows (each row's columns joined by #1, every row ended by #4).

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "DateRuleEntry.h"
#include "DateText.h"
#include "DateTime.h"
#include "Dispatch.h"
#include "Format.h"
#include "ScopeEnd.h"
#include "TComboBox.h"
#include "TForm.h"
#include "TStrings.h"
#include "TClientDataSet.h"
#include "TCustomMaskEdit.h"
#include "TField.h"
#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TListColumns.h"
#include "TListItem.h"
#include "TListItems.h"
#include "TListView.h"
#include "TMenuItem.h"
#include "TScreen.h"
#include "TSelectPanel.h"
#include "TToolButton.h"
#include "TfrmBaseGene.h"
#include "Text.h"
#include "TextPieces.h"
#include "TypInfo.h"
#include "Utf8Text.h"
#include "TwwClientDataSet.h"

namespace {
// Separators of the scheme text described above: #3 between a panel line's parts, #4 after each
// list row, #1 between a row's columns.
constexpr char FieldSeparator = '\x03';
constexpr char RowSeparator = '\x04';
constexpr char ColumnSeparator = '\x01';
constexpr std::string_view LineEnd = "\r\n";
// Longest scheme name, counted by Utf8Length, that a rename accepts.
constexpr size_t MaxSchemeName = 20;
// The server's providers of schemes: whole (narrowed to one scheme when LoadTable names it) and
// the light list without texts.
const char* const SchemeProvider = "pvdConSave";
const char* const SchemeListProvider = "pvdConList";
// Indexed by ToolButton1's tag; the order follows the styles vsIcon, vsSmallIcon, vsList and
// vsReport that the named handlers set.
const char* const ViewHandlers[] = {"ViewIconExecute", "ViewSmallIconExecute", "ViewListExecute",
                                    "ViewReportExecute"};

// Cuts the text before the first separator off `text`; all of it when there is none.
std::string CutBefore(std::string& text, std::string_view separator) {
  // "a;b" cut at ";" returns "a" and leaves "b"; "a" returns "a" and leaves empty text.
  const size_t at = text.find(separator);
  std::string piece = text.substr(0, at);
  text = at == std::string::npos ? std::string() : text.substr(at + separator.size());
  return piece;
}

// Empty pieces are kept: "a" followed by #3 gives "a" and "", and empty text gives one empty
// piece, so the result is never empty.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    pieces.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

// Piece `index` of the pieces, empty when there are fewer.
std::string PieceAt(const std::vector<std::string>& pieces, size_t index) {
  return index < pieces.size() ? pieces[index] : std::string();
}

// Entries are trimmed before the exact match, so "edA, edB" contains "edB"; an empty name never
// matches.
bool InCommaList(const std::string& list, const std::string& name) {
  if (name.empty()) return false;
  for (const std::string& entry : SplitAt(list, ','))
    if (Trim(entry) == name) return true;
  return false;
}

// Walks a field list item by item (cut at ";", trimmed), each with its line of the value text.
template <typename F>
void ForEachSchemeItem(const std::string& fields, const std::string& values, F visit) {
  // Items without a dot reach the visitor with empty name and property; once the value text runs
  // out, the remaining items get empty lines. The walk ends when the field list is blank or the
  // visitor returns false.
  std::string list = fields;
  std::string lines = values;
  while (!Trim(list).empty()) {
    const std::string item = Trim(CutBefore(list, ";"));
    const std::string line = CutBefore(lines, LineEnd);
    const size_t dot = item.find('.');
    const std::string name = dot == std::string::npos ? std::string() : item.substr(0, dot);
    const std::string property = dot == std::string::npos ? std::string() : item.substr(dot + 1);
    if (!visit(name, property, line)) return;
  }
}

// Throws EConvertError on text that is not an integer, so a bad stored index fails the caller's
// try block instead of setting a value.
int StrictInt(const std::string& text) {
  const std::optional<int> value = ReadInt(Trim(text));
  if (!value) throw EConvertError("'" + text + "' is not a valid integer value");
  return *value;
}

// Two rows, "A" with column "x" and "B" alone, give "A#1x#4B#4".
std::string PanelRows(const TSelectPanel& panel) {
  std::string rows;
  const TListItems* items = panel.GetItems();
  for (int r = 0; r < items->Count(); ++r) {
    const TListItem* item = items->Item(r);
    rows += item->GetCaption();
    for (int c = 0; c < item->SubItems()->Count(); ++c) rows += ColumnSeparator + item->SubItems()->Get(c);
    rows += RowSeparator;
  }
  return rows;
}

// Replaces the panel's rows; the empty piece after the last #4 is dropped. A row with an empty
// caption, or one the list view refuses, throws and leaves the rows added before it.
void FillPanelRows(TSelectPanel& panel, const std::string& rows) {
  panel.GetItems()->Clear();
  std::vector<std::string> pieces = SplitAt(rows, RowSeparator);
  if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  // A row without its value (the caption) is no condition value.
  for (const std::string& row : pieces) {
    const std::vector<std::string> columns = SplitAt(row, ColumnSeparator);
    if (columns[0].empty() || !panel.ListView() || !panel.ListView()->AddRow(columns))
      throw EConvertError("parse spSaveValue error");
  }
}

// The user may change the control: it and the controls holding it are enabled and it is not
// read-only. What rights or the program's defaults locked stays as they set it.
bool UserMayChange(TComponent* component) {
  auto* control = dynamic_cast<TControl*>(component);
  if (!control) return true;
  // The walk stops at the form, so only the control and its parents inside the form are checked.
  for (TControl* c = control; c && !dynamic_cast<TForm*>(c); c = c->GetParent())
    if (!c->GetEnabled()) return false;
  // ReadOnly counts only when it is a published enumeration property with a non-zero value.
  return !(IsPublishedProp(*control, "ReadOnly") && PropType(*control, "ReadOnly") == tkEnumeration &&
           GetOrdProp(*control, "ReadOnly") != 0);
}

// An item-index property given an index its control has no item for.
bool IndexOutOfRange(TComponent* component, const std::string& property, const std::string& line) {
  if (!SameText(property, "ItemIndex") || !IsPublishedProp(*component, "Items")) return false;
  auto* items = dynamic_cast<TStrings*>(GetObjectProp(*component, "Items"));
  const std::optional<int> index = ReadInt(Trim(line));
  // -1 (no selection) is in range; a line that is not an integer is not reported here.
  return items && index && (*index < -1 || *index >= items->Count());
}

// The rule entry the save dialog made for a date condition.
std::optional<TDateRuleEntry> SchemeDateEntry(const TStringList& entries, const std::string& name) {
  // The second #3 piece of an entry is the condition name; the first entry naming it is decoded.
  for (int i = 0; i < entries.Count(); ++i) {
    const std::string& text = entries.Get(i);
    if (PieceAt(SplitAt(text, FieldSeparator), 1) == name) return DecodeDateRuleEntry(text);
  }
  return std::nullopt;
}

// 3 gives "03", 12 gives "12".
std::string Pad2(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Types 2 and 3 put the month before a four-digit year; type 4 puts a two-digit and type 5 a
// three-digit year before the month; other types a four-digit year. ";1; " keeps the literals and
// shows blanks as spaces.
std::string YearMonthMask(int type, const std::string& separator) {
  if (type == 2 || type == 3) return "99" + separator + "9999;1; ";
  const std::string year = type == 4 ? "99" : type == 5 ? "999" : "9999";
  return year + separator + "99;1; ";
}
}  // namespace

// ---------------------------------------------------------------- the panel

double TfrmBaseGene::SchemeDay() { return Now(); }

// Lists with fewer than two columns are left as they are.
void TfrmBaseGene::ShowSchemeColumns() {
  if (!lstCondition || lstCondition->GetColumns()->Count() < 2) return;
  lstCondition->GetColumns()->Items(0)->SetCaption(FormText("TfrmBaseGene", "sProjectName", "方案名称"));
  lstCondition->GetColumns()->Items(1)->SetCaption(FormText("TfrmBaseGene", "sCreateTime", "创建时间"));
}

// A stored text YMDStrToDate cannot read (result 0) is shown as stored.
std::string TfrmBaseGene::SchemeDateText(const std::string& storageDate) {
  const double date = YMDStrToDate(storageDate);
  return date == 0 ? storageDate : DateToDisplayStr(DateFormatType, DateSeparator, date);
}

// Needs a dispatch server object, the list and the data set; false means nothing was listed.
// Failures go to the message log through LogError rather than into a dialog.
bool TfrmBaseGene::LoadSchemeList() {
  if (!ServerObject.IsDispatch() || !lstCondition || !ClientDataSet1) return false;
  const TCursor cursor = Screen->GetCursor();
  Screen->SetCursor(crHourGlass);
  TListItems* items = lstCondition->GetItems();
  const TViewStyle style = lstCondition->GetViewStyle();
  items->BeginUpdate();
  // The list fills in vsList style inside BeginUpdate; the ScopeEnd puts back the style, ends the
  // update and restores the cursor on every exit, exceptions included.
  lstCondition->SetViewStyle(vsList);
  items->Clear();
  ScopeEnd restore([&] {
    lstCondition->SetViewStyle(style);
    items->EndUpdate();
    Screen->SetCursor(cursor);
  });
  try {
    // LoadTable gets user and program only, so the provider answers every scheme of them.
    CallMethod(ServerObject, "LoadTable", {Variant::ArrayOf({Variant(UserID), Variant(ProgramID)})});
    OpenSchemeRows();
    GetDateFormatType();
    GetDateSeparator();
    const TField* name = ClientDataSet1->FieldByName("NCONDITION");
    const TField* created = ClientDataSet1->FieldByName("CREATE_DATE");
    // Many schemes share a creation day: each day is turned into display text once.
    std::unordered_map<std::string, std::string> dateTexts;
    for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next()) {
      TListItem* item = items->Add();
      item->SetImageIndex(0);
      // Captions become UI text; FindSchemeRow turns them back with UIToData to find the row.
      item->SetCaption(VarToStr(DataToUI(Variant(name->GetAsString()))));
      const std::string date = created->GetAsString();
      auto text = dateTexts.find(date);
      if (text == dateTexts.end()) text = dateTexts.emplace(date, SchemeDateText(date)).first;
      item->SubItems()->Add(text->second);
    }
    return true;
  } catch (const std::exception& error) {
    LogError(error.what());
    return false;
  }
}

void TfrmBaseGene::OpenSchemeRows() {
  // The rows are listed in any order (the list sorts itself); the index is put in force only to
  // find a row, so that listing many schemes does not sort them first.
  ClientDataSet1->Close();
  ClientDataSet1->SetIndexName("");
  try {
    ClientDataSet1->SetProviderName(SchemeListProvider);
    ClientDataSet1->Open();
    return;
  } catch (const std::exception&) {
    // A server without the light list refuses its provider; it lists the schemes whole.
  }
  ClientDataSet1->SetProviderName(SchemeProvider);
  ClientDataSet1->Open();
}

// Rows of the whole provider carry SCONDITION and VCONDITION; the light list has neither, and then
// the texts are fetched by name. The field list stays as stored, the values become UI text, and
// DCONDITION, when present, gives the date rules.
std::optional<TfrmBaseGene::TSchemeTexts> TfrmBaseGene::SchemeTexts(const std::string& name) {
  const TField* fields = ClientDataSet1->FindField("SCONDITION");
  const TField* values = ClientDataSet1->FindField("VCONDITION");
  if (!fields || !values) return FetchSchemeTexts(name);
  TSchemeTexts texts{fields->GetAsString(), VarToStr(DataToUI(Variant(values->GetAsString()))), std::nullopt};
  if (const TField* rules = ClientDataSet1->FindField("DCONDITION")) texts.Rules = rules->GetAsString();
  return texts;
}

// Names are compared in data form, as the rows hold them; no matching row gives nullopt. The extra
// data set shares ClientDataSet1's remote server and is freed on return.
std::optional<TfrmBaseGene::TSchemeTexts> TfrmBaseGene::FetchSchemeTexts(const std::string& name) {
  const std::string dataName = VarToStr(UIToData(Variant(name)));
  CallMethod(ServerObject, "LoadTable",
             {Variant::ArrayOf({Variant(UserID), Variant(ProgramID), Variant(dataName)})});
  TObjectPtr<TClientDataSet> scheme(CreateObject<TClientDataSet>(nullptr));
  scheme->SetRemoteServer(ClientDataSet1->GetRemoteServer());
  scheme->SetProviderName(SchemeProvider);
  scheme->Open();
  // A server that reads no name from LoadTable answers every scheme of the user and program.
  const TField* rowName = scheme->FieldByName("NCONDITION");
  for (scheme->First(); !scheme->Eof(); scheme->Next()) {
    if (rowName->GetAsString() != dataName) continue;
    TSchemeTexts texts{scheme->FieldByName("SCONDITION")->GetAsString(),
                       VarToStr(DataToUI(Variant(scheme->FieldByName("VCONDITION")->GetAsString()))), std::nullopt};
    if (const TField* rules = scheme->FindField("DCONDITION")) texts.Rules = rules->GetAsString();
    return texts;
  }
  return std::nullopt;
}

void TfrmBaseGene::btnInsertClick(TObject*) {
  // Leaving the field the user was in runs its exit checks.
  if (lstCondition && lstCondition->CanFocus())
    lstCondition->SetFocus();
  else if (TWinControl* active = GetActiveControl())
    RunExitCheck(active);
}

// Saves the form's SchemeFields under the name and on success reloads the list so it shows the new
// or replaced scheme; on failure the server's text is shown as an error.
bool TfrmBaseGene::StoreScheme(const std::string& name, bool replace, bool keepRules) {
  if (!SaveScheme(SchemeFields, name, replace, keepRules)) {
    ShowDialog(SchemeError, mtError, SetOf(mbOK));
    return false;
  }
  LoadSchemeList();
  return true;
}

// Index1 is set only when not already in force, since OpenSchemeRows clears it; the key is the
// name in data form, the user and the program.
bool TfrmBaseGene::FindSchemeRow(const std::string& name) {
  if (ClientDataSet1->GetIndexName() != "Index1") ClientDataSet1->SetIndexName("Index1");
  return ClientDataSet1->FindKey({UIToData(Variant(name)), Variant(UserID), Variant(ProgramID)});
}

// The selected scheme's row must be found in the loaded list before its texts are read, fetched
// when needed, moved to today by their date rules and written into the controls.
void TfrmBaseGene::btnOpenClick(TObject*) {
  TListItem* item = lstCondition ? lstCondition->GetSelected() : nullptr;
  if (!item || !ClientDataSet1 || !ClientDataSet1->GetActive()) return;
  const std::string name = item->GetCaption();
  if (!FindSchemeRow(name)) return;
  const TCursor cursor = Screen->GetCursor();
  Screen->SetCursor(crHourGlass);
  ScopeEnd restore([cursor] { Screen->SetCursor(cursor); });
  std::optional<TSchemeTexts> texts;
  try {
    texts = SchemeTexts(name);
  } catch (const std::exception& error) {
    ShowDialog(error.what(), mtError, SetOf(mbOK));
    return;
  }
  if (!texts) {
    ShowDialog("No scheme named " + name, mtError, SetOf(mbOK));
    return;
  }
  // Servers that keep no date rules answer no such field.
  if (texts->Rules) texts->Values = FollowOpeningDay(texts->Fields, texts->Values, *texts->Rules);
  // R is no dialog letter, so this notice appears as a custom dialog; AfterSchemeOpened runs
  // whether or not restoring succeeded.
  if (!RestoreScheme(texts->Fields, texts->Values)) ShowMessageCode("R;200235");
  AfterSchemeOpened();
}

// Asks Yes/No first; the server answers empty text on success, and any other answer or an
// exception's text is shown as an error, with the list left as it was.
void TfrmBaseGene::btnDeleteClick(TObject*) {
  TListItem* item = lstCondition ? lstCondition->GetSelected() : nullptr;
  if (!item) return;
  const std::string name = item->GetCaption();
  const std::string question = FormText("TfrmBaseGene", "sDeleteProj", "确实要删除此方案吗？") + name;
  if (ShowDialog(question, mtConfirmation, mbYesNo) != mrYes) return;
  std::string answer;
  try {
    answer = VarToStr(CallMethod(
        ServerObject, "DeleteConTable",
        {Variant::ArrayOf({UIToData(Variant(name)), Variant(UserID), Variant(ProgramID)})}));
  } catch (const std::exception& error) {
    answer = error.what();
  }
  if (!answer.empty()) {
    ShowDialog(answer, mtError, SetOf(mbOK));
    return;
  }
  LoadSchemeList();
}

// Exact, case-sensitive caption match, skipping the item being renamed.
bool TfrmBaseGene::SchemeNameExists(const std::string& name, const TListItem* except) const {
  const TListItems* items = lstCondition->GetItems();
  for (int i = 0; i < items->Count(); ++i)
    if (items->Item(i) != except && items->Item(i)->GetCaption() == name) return true;
  return false;
}

// text holds the edited name and is set back to the old one on refusal. Checks run in order:
// blank, longer than 20, taken by another scheme; an unchanged name makes no server call.
void TfrmBaseGene::lstConditionEdited(TObject*, TListItem* item, std::string& text) {
  if (!item) return;
  const std::string old = item->GetCaption();
  auto refuse = [&](const char* key, const char* defaultText, const std::string& detail = {}) {
    ShowDialog(FormText("TfrmBaseGene", key, defaultText) + detail, mtError, SetOf(mbOK));
    text = old;
  };
  if (Trim(text).empty()) return refuse("sProjNameEmpty", "方案名不可空白!");
  if (Utf8Length(text) > MaxSchemeName) return refuse("sProjNameError", "方案名长度不可大于20!");
  if (SchemeNameExists(text, item)) return refuse("sProjNameExist", "此方案名称已经存在！");
  if (text == old) return;
  std::string answer;
  try {
    answer = VarToStr(CallMethod(ServerObject, "ChangeConName",
                                 {Variant::ArrayOf({UIToData(Variant(old)), Variant(UserID), Variant(ProgramID)}),
                                  Variant::ArrayOf({UIToData(Variant(text)), Variant(UserID), Variant(ProgramID)})}));
  } catch (const std::exception& error) {
    answer = error.what();
  }
  // The server's message follows the refusal text on a new line.
  if (!answer.empty()) return refuse("sFailedRename", "更改方案名失败!", "\r" + answer);
  // The loaded row is renamed in place so FindSchemeRow finds it by the new name without reloading
  // the list.
  if (!ClientDataSet1 || !ClientDataSet1->GetActive() || !FindSchemeRow(old)) return;
  ClientDataSet1->Edit();
  ClientDataSet1->FieldByName("NCONDITION")->SetValue(UIToData(Variant(text)));
  ClientDataSet1->Post();
}

void TfrmBaseGene::lstConditionKeyDown(TObject*, uint16_t&, TShiftState) {}

// Menu item i among N7 to N10 is checked exactly when i equals the style value; the others are
// unchecked.
void TfrmBaseGene::SetSchemeViewStyle(int style) {
  if (!lstCondition) return;
  lstCondition->GetItems()->BeginUpdate();
  lstCondition->SetViewStyle(static_cast<TViewStyle>(style));
  lstCondition->GetItems()->EndUpdate();
  TMenuItem* const items[] = {N7, N8, N9, N10};
  for (int i = 0; i < 4; ++i)
    if (items[i]) items[i]->SetChecked(i == style);
}

void TfrmBaseGene::ViewIconExecute(TObject*) { SetSchemeViewStyle(vsIcon); }
void TfrmBaseGene::ViewSmallIconExecute(TObject*) { SetSchemeViewStyle(vsSmallIcon); }
void TfrmBaseGene::ViewListExecute(TObject*) { SetSchemeViewStyle(vsList); }
void TfrmBaseGene::ViewReportExecute(TObject*) { SetSchemeViewStyle(vsReport); }

// Each click moves the tag one step through 0 to 3, wrapping 3 or anything above back to 0, then
// calls the handler named for the new tag with the form as sender.
void TfrmBaseGene::ToolButton1Click(TObject*) {
  if (!ToolButton1) return;
  const int tag = ToolButton1->GetTag() >= 3 ? 0 : ToolButton1->GetTag() + 1;
  ToolButton1->SetTag(tag);
  const TMethod handler = MethodByName(*this, ViewHandlers[tag]);
  TNotifyEvent::FromMethod(handler)(this);
}

// ---------------------------------------------------------------- saving

bool TfrmBaseGene::IsDateCondition(const std::string& name) const { return InCommaList(DateFields, name); }

bool TfrmBaseGene::IsYearMonthCondition(const std::string& name) const { return InCommaList(YearMonthFields, name); }


// A date condition without a rule keeps the date it holds.
std::string TfrmBaseGene::DateConditionValue(const std::string& name, const std::string& date) {
  const std::optional<TDateRuleEntry> entry = SchemeDateEntry(SchemeDateEntries, name);
  return entry ? SchemeDateValue(*entry, date) : date;
}

// Without a rule the range is stored as begin, #3, end.
std::string TfrmBaseGene::RangeConditionValue(const std::string& name, const std::string& begin,
                                              const std::string& end) {
  const std::optional<TDateRuleEntry> entry = SchemeDateEntry(SchemeDateEntries, name);
  return entry ? SchemeRangeValue(*entry, begin, end) : begin + FieldSeparator + end;
}

// Reads year and month around the first date separator in the order the display type uses and
// returns year then two-digit month; types 4 and 5 add 1911 to the year, so type 4 with "/" turns
// "12/05" into "192305". Text without the separator or with a non-integer part gives empty text.
std::string TfrmBaseGene::YearMonthStorage(const std::string& input) {
  const std::string text = Trim(input);
  const std::string separator = GetDateSeparator();
  const size_t at = text.find(separator);
  if (text.empty() || at == std::string::npos) return {};
  const std::optional<int> first = ReadInt(Trim(text.substr(0, at)));
  const std::optional<int> second = ReadInt(Trim(text.substr(at + separator.size())));
  if (!first || !second) return {};
  const int type = GetDateFormatType();
  const bool monthFirst = type == 2 || type == 3;
  int year = monthFirst ? *second : *first;
  const int month = monthFirst ? *first : *second;
  if (type == 4 || type == 5) year += 1911;
  return std::to_string(year) + Pad2(month);
}

// Called only for TSelectPanel components. The line is "sp_Range#3begin#3end",
// "sp_Discrete#3rows", "sp_UserChoice#3True#3begin#3end" or "sp_UserChoice#3False#3rows"; a date
// condition's range sides go to storage form and through its rule.
std::string TfrmBaseGene::PanelSchemeLine(TComponent* component) {
  auto& panel = static_cast<TSelectPanel&>(*component);
  const std::string& name = panel.GetName();
  const auto range = [&] {
    const std::string begin = panel.BeginEdit() ? panel.BeginEdit()->GetText() : std::string();
    const std::string end = panel.EndEdit() ? panel.EndEdit()->GetText() : std::string();
    if (IsDateCondition(name)) return RangeConditionValue(name, ToStorageDate(begin), ToStorageDate(end));
    return begin + FieldSeparator + end;
  };
  switch (panel.GetStyle()) {
    case sp_Range:
      return "sp_Range" + std::string(1, FieldSeparator) + range();
    case sp_Discrete:
      return "sp_Discrete" + std::string(1, FieldSeparator) + PanelRows(panel);
    case sp_UserChoice:
      if (panel.GetUserChoice()) return "sp_UserChoice" + std::string(1, FieldSeparator) + "True" + FieldSeparator + range();
      return "sp_UserChoice" + std::string(1, FieldSeparator) + "False" + FieldSeparator + PanelRows(panel);
  }
  // Any other style gives an empty line.
  return {};
}

// A select panel's "style" property stands for the whole panel. A component without the published
// property gives a combo box's item index, or else empty text.
std::string TfrmBaseGene::SchemeLine(TComponent* component, const std::string& property) {
  if (dynamic_cast<TSelectPanel*>(component) && SameText(property, "style")) return PanelSchemeLine(component);
  const PropInfo* prop = GetPropInfo(*component, property);
  if (!prop) {
    auto* combo = dynamic_cast<TComboBox*>(component);
    return combo ? std::to_string(combo->GetItemIndex()) : std::string();
  }
  switch (prop->Kind) {
    case tkString: {
      const std::string text = GetStrProp(*component, property);
      const std::string& name = component->GetName();
      // Date conditions are stored in storage form after their rule, year-month conditions as year
      // and two-digit month.
      if (IsDateCondition(name)) return DateConditionValue(name, ToStorageDate(text));
      if (IsYearMonthCondition(name)) return YearMonthStorage(text);
      return text;
    }
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkFloat:
      // Ordinal and float properties are stored as their property text; every other kind as empty
      // text.
      return GetPropText(*component, property);
    default:
      return {};
  }
}

// One CR LF ended line per rule entry, the form FollowOpeningDay reads back.
std::string TfrmBaseGene::SchemeRulesText() const {
  std::string rules;
  for (int i = 0; i < SchemeDateEntries.Count(); ++i) rules += SchemeDateEntries.Get(i) + std::string(LineEnd);
  return rules;
}

// Clears SchemeError, then builds and sends the record; an empty SchemeError afterwards means
// success.
bool TfrmBaseGene::SaveScheme(const std::string& fields, const std::string& name, bool replace, bool keepRules) {
  SchemeError.clear();
  try {
    std::string values;
    // Every item adds one line, empty when its component or property is missing, so line n of the
    // values always belongs to item n.
    ForEachSchemeItem(fields, std::string(), [&](const std::string& component, const std::string& property,
                                                 const std::string&) {
      TComponent* found = component.empty() || property.empty() ? nullptr : FindComponent(component);
      values += (found ? SchemeLine(found, property) : std::string()) + std::string(LineEnd);
      return true;
    });
    // Slots 0 to 6 hold name, user, creation day, program, field list, values and the replace
    // flag; slot 7, the rules text, exists only when keepRules is set.
    Variant record = Variant::Array(0, keepRules ? 7 : 6);
    record[0] = UIToData(Variant(name));
    record[1] = Variant(UserID);
    record[2] = Variant(DateToYMDStr(SchemeDay()));
    record[3] = Variant(ProgramID);
    record[4] = Variant(fields);
    record[5] = UIToData(Variant(values));
    record[6] = Variant(replace);
    if (keepRules) record[7] = Variant(SchemeRulesText());
    // The server answers empty text on success and an error text otherwise.
    SchemeError = VarToStr(CallMethod(ServerObject, "InsertConTable", {record}));
  } catch (const std::exception& error) {
    SchemeError = error.what();
    // An exception without text still leaves a non-empty error, so the call counts as failed.
    if (SchemeError.empty()) SchemeError = "InsertConTable failed";
  }
  return SchemeError.empty();
}

// ---------------------------------------------------------------- opening

std::string TfrmBaseGene::FollowOpeningDay(const std::string& fields, const std::string& values,
                                           const std::string& rulesText) {
  // Rules that fail to decode are skipped; with no readable rule the values come back unchanged.
  std::vector<TDateRuleEntry> entries;
  for (std::string rules = rulesText; !rules.empty();) {
    const std::string line = CutBefore(rules, LineEnd);
    try {
      if (!line.empty()) entries.push_back(DecodeDateRuleEntry(line));
    } catch (const std::exception&) {
      // A rule that no longer reads leaves its condition at the stored date.
    }
  }
  if (entries.empty()) return values;
  // Today as year, month and day; a year-month entry's rule gets only its first six characters.
  const std::string today = DateToYMDStr(SchemeDay());
  auto follow = [&](const TDateRuleEntry& entry, const TDateRule& rule, const std::string& stored) {
    // A rule that does not follow the opening day, or a blank stored value, keeps what is stored;
    // a rule that throws keeps it too.
    if (!rule.Follows || Trim(stored).empty()) return stored;
    try {
      return ApplyDateRule(rule, entry.YearMonth ? today.substr(0, 6) : today);
    } catch (const std::exception&) {
      return stored;
    }
  };
  std::string result;
  ForEachSchemeItem(fields, values, [&](const std::string& component, const std::string&, const std::string& line) {
    std::string out = line;
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const TDateRuleEntry& e) { return !component.empty() && e.Name == component; });
    if (entry != entries.end() && !entry->IsRange) out = follow(*entry, entry->Begin, line);
    if (entry != entries.end() && entry->IsRange) {
      std::vector<std::string> pieces = SplitAt(line, FieldSeparator);
      // The begin value sits in piece 1 of an sp_Range line and piece 2 of an sp_UserChoice line
      // holding a range; lists and other lines give 0 and stay as stored. Both begin and end must
      // be present.
      const size_t first = pieces[0] == "sp_Range" ? 1 : pieces[0] == "sp_UserChoice" && PieceAt(pieces, 1) == "True" ? 2 : 0;
      if (first > 0 && pieces.size() >= first + 2) {
        pieces[first] = follow(*entry, entry->Begin, pieces[first]);
        pieces[first + 1] = follow(*entry, entry->End, pieces[first + 1]);
        out = pieces[0];
        for (size_t i = 1; i < pieces.size(); ++i) out += FieldSeparator + pieces[i];
      }
    }
    result += out + std::string(LineEnd);
    return true;
  });
  return result;
}

// Missing components and those the user may not change are skipped. An exception, such as an
// unreadable integer or sp_Discrete list, makes the result false, and a property kind RestoreValue
// does not handle ends the walk at that item.
bool TfrmBaseGene::RestoreScheme(const std::string& fields, const std::string& values) {
  try {
    ForEachSchemeItem(fields, values, [&](const std::string& name, const std::string& property, const std::string& line) {
      TComponent* component = name.empty() || property.empty() ? nullptr : FindComponent(name);
      if (!component || !UserMayChange(component)) return true;
      auto* control = dynamic_cast<TControl*>(component);
      std::string value = line;
      // BeforeRestoreValue may rewrite the value before it is applied; AfterRestoreValue gets the
      // value as applied.
      BeforeRestoreValue(control, value);
      if (dynamic_cast<TSelectPanel*>(component)) {
        RestorePanel(component, value);
      } else if (!RestoreValue(component, property, value)) {
        return false;
      }
      AfterRestoreValue(control, value);
      return true;
    });
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The date mask is set before the text so the display text fits it; an unreadable date empties the
// edit.
void TfrmBaseGene::RestoreDateEdit(TControl* edit, const std::string& date) {
  if (!edit) return;
  if (auto* masked = dynamic_cast<TCustomMaskEdit*>(edit)) masked->SetEditMask(DateMask());
  const double value = YMDStrToDate(Trim(date));
  edit->SetText(value == 0 ? std::string() : DateToDisplayStr(GetDateFormatType(), GetDateSeparator(), value));
}

// pieces[0] always exists because SplitAt never returns an empty list; a first piece naming no
// known style changes nothing.
void TfrmBaseGene::RestorePanel(TComponent* component, const std::string& line) {
  auto& panel = static_cast<TSelectPanel&>(*component);
  const std::vector<std::string> pieces = SplitAt(line, FieldSeparator);
  const bool date = IsDateCondition(panel.GetName());
  auto range = [&](size_t first) {
    if (date) {
      panel.SetEditMask(DateMask());
      RestoreDateEdit(panel.BeginEdit(), PieceAt(pieces, first));
      RestoreDateEdit(panel.EndEdit(), PieceAt(pieces, first + 1));
      return;
    }
    if (panel.BeginEdit()) panel.BeginEdit()->SetText(PieceAt(pieces, first));
    if (panel.EndEdit()) panel.EndEdit()->SetText(PieceAt(pieces, first + 1));
  };
  if (pieces[0] == "sp_Range") {
    range(1);
  } else if (pieces[0] == "sp_Discrete") {
    // An unreadable sp_Discrete list throws on to RestoreScheme, unlike the user-choice list
    // below.
    FillPanelRows(panel, PieceAt(pieces, 1));
  } else if (pieces[0] == "sp_UserChoice") {
    const bool rangeChosen = PieceAt(pieces, 1) == "True";
    panel.SetUserChoice(rangeChosen);
    if (rangeChosen) {
      range(2);
      return;
    }
    try {
      FillPanelRows(panel, PieceAt(pieces, 2));
    } catch (const std::exception&) {
      // A list of the user's choice that does not read stays as far as it was filled.
    }
  }
}

// Returns false only for property kinds it does not handle; unreadable integers throw instead.
bool TfrmBaseGene::RestoreValue(TComponent* component, const std::string& property, const std::string& line) {
  const PropInfo* prop = GetPropInfo(*component, property);
  if (!prop) {
    if (auto* combo = dynamic_cast<TComboBox*>(component)) {
      const int index = StrictInt(line);
      // An index outside -1 to the item count leaves the combo box as it is.
      if (index >= -1 && index < combo->GetItems()->Count()) combo->SetItemIndex(index);
    }
    return true;
  }
  switch (prop->Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkFloat:
      // Read here only to throw on a non-integer index; an index outside the items is then skipped
      // rather than set.
      if (SameText(property, "ItemIndex")) StrictInt(line);
      if (!IndexOutOfRange(component, property, line)) SetPropText(*component, property, line);
      return true;
    case tkString: {
      const std::string& name = component->GetName();
      auto* control = dynamic_cast<TControl*>(component);
      if (IsDateCondition(name) && control) {
        RestoreDateEdit(control, line);
      } else if (IsYearMonthCondition(name) && control) {
        if (auto* masked = dynamic_cast<TCustomMaskEdit*>(control))
          masked->SetEditMask(YearMonthMask(GetDateFormatType(), GetDateSeparator()));
        // A stored year and month get day 01 to form a date; text that does not read empties the
        // control.
        const double value = YMDStrToDate(Trim(line) + "01");
        control->SetText(value == 0 ? std::string()
                                    : YearMonthToDisplayStr(GetDateFormatType(), GetDateSeparator(), value));
      } else {
        SetStrProp(*component, property, line);
      }
      return true;
    }
    default:
      return false;
  }
}
