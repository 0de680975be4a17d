/*
 * Registers the assembly-order report form and makes it the class held in frmBaseGeneClass, then
 * fills in the report layer's hooks for it. Setup declares the two date panels and the six own
 * options. Initialize gives the order panel its mask and sets the default states. Lookup keys go
 * to either the order lookup or the date shortcut. The packing methods write options 1 to 6. The
 * order lookup, FitsOrderFields and WriteOrder share one rule: an order is listed or written only
 * when its type and number come back unchanged through the mask.
 */
#include "TfrmZelr07.h"

#include "ClassBuilder.h"
#include "EditMask.h"
#include "TBitCheckBox.h"
#include "TComboBox.h"
#include "TCustomMaskEdit.h"
#include "TKirListView.h"
#include "TKirMaskEdit.h"
#include "TKwRadioGroup.h"
#include "TLabel.h"
#include "TSelectPanel.h"
#include "TStrings.h"
#include "TTabSheet.h"
#include "Text.h"
#include "Utf8Text.h"

namespace {
// The library's report form: the class the controller creates.
[[maybe_unused]] const bool Registered = [] {
  // Runs during this unit's static initialisation; the lambda exists only so the assignment
  // happens there.
  frmBaseGeneClass = &TfrmZelr07::StaticClass();
  return true;
}();

// The text followed by blanks up to `length` characters.
std::string Padded(const std::string& text, size_t length) {
  // Counts UTF-8 characters, not bytes, so multibyte text is padded to the same visible width;
  // e.g. "AB" with length 4 becomes "AB  ". A text already at or past the length comes back
  // unchanged and is never cut.
  const size_t count = Utf8Length(text);
  return count >= length ? text : text + std::string(length - count, ' ');
}

// Reads the element `index` places past the row's low bound, as text; e.g. with bounds 1..2, index
// 1 reads element 2. A row that is not an array, or an index past the high bound, gives an empty
// text.
std::string Column(const Variant& row, int index) {
  if (!row.IsArray()) return {};
  const int at = row.LowBound() + index;
  return at <= row.HighBound() ? VarToStr(row[at]) : std::string();
}

// The text of an edit as the user sees it (a masked edit's literals included).
std::string ShownText(const TControl& control) {
  if (auto* masked = dynamic_cast<const TCustomMaskEdit*>(&control)) return masked->GetEditText();
  return control.GetText();
}

// Turns a zero-based item index into a one-based number paired with its text: index 0 with "Date"
// gives [1, "Date"], and no selection (-1) with an empty text gives [0, ""].
Variant Choice(int index, const std::string& text) { return Variant::ArrayOf({Variant(index + 1), Variant(text)}); }
}  // namespace

const ClassInfo& TfrmZelr07::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TfrmZelr07>("TfrmZelr07", TfrmBaseRpt::StaticClass())
                                     .Field("sp01", &TfrmZelr07::sp01)
                                     .Field("sp02", &TfrmZelr07::sp02)
                                     .Field("TabSheet1", &TfrmZelr07::TabSheet1)
                                     .Field("lbl03", &TfrmZelr07::lbl03)
                                     .Field("cbo03", &TfrmZelr07::cbo03)
                                     .Field("chk04", &TfrmZelr07::chk04)
                                     .Field("sp05", &TfrmZelr07::sp05)
                                     .Field("rg06", &TfrmZelr07::rg06)
                                     .Method("FormCreate", &TfrmZelr07::FormCreate)
                                     .Method("btnOkClick", &TfrmZelr07::btnOkClick)
                                     .Build();
  return info;
}

TfrmZelr07::TfrmZelr07(TComponent* owner) : TfrmBaseRpt(owner) {}

void TfrmZelr07::FormCreate(TObject* sender) {
  TfrmBaseRpt::FormCreate(sender);
  // Assigned after the base FormCreate, so this value stands even if the base preparation sets
  // VersionText itself.
  VersionText = "890607";
}

void TfrmZelr07::btnOkClick(TObject* sender) { TfrmBaseRpt::btnOkClick(sender); }

void TfrmZelr07::SetupProgram() {
  TfrmBaseRpt::SetupProgram();
  // The date panels are named in one comma-separated list; OwnOptionCount declares the six options
  // that the packing methods below fill.
  SetDateFields("sp02,sp05");
  SetOptionCount(OwnOptionCount);
}

bool TfrmZelr07::Initialize(const Variant& params) {
  // The base result is kept, but any exception while the controls are being set up is logged and
  // turns the result into false.
  bool ok = TfrmBaseRpt::Initialize(params);
  try {
    sp01->SetEditMask(OrderMask);
    cbo03->SetItemIndex(0);
    // sp05 always ends the page; the last control then depends on RightCharSeven. With it set,
    // chk04 starts checked and follows sp05. Without it, chk04 is unchecked and disabled, so cbo03
    // follows sp05 instead.
    PageEndControls.push_back(sp05);
    if (RightCharSeven) {
      chk04->SetChecked(true);
      PageEndControls.push_back(chk04);
    } else {
      chk04->SetChecked(false);
      chk04->SetEnabled(false);
      PageEndControls.push_back(cbo03);
    }
  } catch (const std::exception& error) {
    LogError(error.what());
    ok = false;
  }
  return ok;
}

// ---------------------------------------------------------------- lookups

void TfrmZelr07::LookupRequest(uint16_t key, TControl* control) {
  // The base handling runs first for every control; a null control stops after it. Either edit of
  // sp01, or its list, opens the order lookup. An edit of sp02 or sp05 instead has its text
  // replaced by DateShortcut of what was typed.
  TfrmBaseRpt::LookupRequest(key, control);
  if (!control) return;
  if (sp01 && (control == sp01->BeginEdit() || control == sp01->EndEdit() || control == sp01->ListView())) {
    LookupOrders(control);
    return;
  }
  for (TSelectPanel* dates : {sp02, sp05}) {
    if (!dates || (control != dates->BeginEdit() && control != dates->EndEdit())) continue;
    auto* edit = static_cast<TCustomMaskEdit*>(control);
    edit->SetText(DateShortcut(edit->GetText()));
  }
}

void TfrmZelr07::LookupOrders(TControl* control) {
  // The type and number the user began, as shown: the mask keeps its minus sign out of the value.
  const std::string shown = ShownText(*control);
  // Without a minus sign the whole text is the type and the number is empty; e.g. "AB  -123" gives
  // type "AB" and number "123".
  const size_t minus = shown.find('-');
  const std::string typePart = Trim(shown.substr(0, minus));
  const std::string numberPart = minus == std::string::npos ? std::string() : Trim(shown.substr(minus + 1));
  Variant answer;
  // The fourth argument is true exactly when sp01 is not in user-choice mode; the typed type and
  // number go to the lookup as its last argument.
  LookupData("BOMTD", "01", answer, !sp01->GetUserChoice(), "",
             Variant::ArrayOf({Variant(typePart), Variant(numberPart)}));
  // A missing or empty answer leaves the control as it was.
  if (!answer.IsArray() || answer.HighBound() < answer.LowBound()) return;
  // In user-choice mode only the first row counts, and it is written through WriteOrder, which
  // shows the warning itself if the row does not fit.
  if (sp01->GetUserChoice()) {
    const Variant& row = answer[answer.LowBound()];
    if (row.IsArray()) WriteOrder(control, Column(row, 0), Column(row, 1));
    return;
  }
  // Otherwise each fitting row becomes a list line padded to the field widths, e.g. "AB" and "123"
  // give "AB  -123" followed by eight blanks. Rows that do not fit are skipped, and one warning
  // follows the loop however many were skipped.
  bool refused = false;
  for (int i = answer.LowBound(); i <= answer.HighBound(); ++i) {
    const std::string type = Column(answer[i], 0);
    const std::string number = Column(answer[i], 1);
    if (!FitsOrderFields(type, number)) {
      refused = true;
      continue;
    }
    sp01->ListView()->AddRow({Padded(type, OrderTypeLength) + "-" + Padded(number, OrderNumberLength)});
  }
  if (refused) ShowMessageCode("W;000004;" + GetMessageText("I", "000008"));
}

// An order the fields cannot hold whole (too long, or with characters the mask does not take)
// would reach the request as another order than the one chosen.
bool TfrmZelr07::FitsOrderFields(const std::string& type, const std::string& number) const {
  // Lengths are counted in characters, so a four-character type fits even if it takes more bytes.
  if (Utf8Length(type) > OrderTypeLength || Utf8Length(number) > OrderNumberLength) return false;
  const EditMask mask(sp01->GetEditMask());
  // An edit without a mask takes any order within the lengths.
  if (mask.IsEmpty()) return true;
  // The padded order is formatted through the mask and its entered characters are read back.
  // Blanks are removed from the expected text because the padding adds them. Any other character
  // the mask changes or drops makes the comparison fail, and the order is refused.
  std::string wanted = type + number;
  std::erase(wanted, ' ');
  const std::string shown = mask.FormatText(Padded(type, OrderTypeLength) + "-" + Padded(number, OrderNumberLength));
  return mask.EnteredText(shown) == wanted;
}

bool TfrmZelr07::WriteOrder(TControl* control, const std::string& type, const std::string& number) {
  if (!FitsOrderFields(type, number)) {
    ShowMessageCode("W;000004;" + GetMessageText("I", "000008"));
    return false;
  }
  const std::string type4 = Padded(type, OrderTypeLength);
  const std::string number11 = Padded(number, OrderNumberLength);
  auto* masked = dynamic_cast<TCustomMaskEdit*>(control);
  // A control that is not a masked edit, or one with no mask, takes the display form with its
  // minus sign.
  if (!masked || !masked->IsMasked()) {
    control->SetText(type4 + "-" + number11);
    return true;
  }
  // A mask that leaves its literals out of the value takes the value without them; given the
  // minus sign it would count it as a character of the order.
  masked->SetText(masked->Mask().SaveLiterals() ? type4 + "-" + number11 : type4 + number11);
  return true;
}

// ---------------------------------------------------------------- packing

bool TfrmZelr07::PackOptionCaptions(Variant& captions, int count) {
  // Slots 1 to 6 get [caption, control name] pairs. Slot 5 uses the caption of label lbl03 but
  // names cbo03, so the combo box is reported under the label's text. An exception from any
  // control is logged and gives false.
  if (!TfrmBaseRpt::PackOptionCaptions(captions, count)) return false;
  try {
    auto caption = [](const TControl* control, const char* name) {
      return Variant::ArrayOf({Variant(control->GetCaption()), Variant(name)});
    };
    captions[1] = caption(sp01, "sp01");
    captions[2] = caption(sp02, "sp02");
    captions[3] = caption(sp05, "sp05");
    captions[4] = caption(rg06, "rg06");
    captions[5] = caption(lbl03, "cbo03");
    captions[6] = caption(chk04, "chk04");
    return true;
  } catch (const std::exception& error) {
    LogError(error.what());
    return false;
  }
}

bool TfrmZelr07::PackOptionValues(Variant& values, int count) {
  // The extension name is set before the base packing and before any later check can fail. It is
  // "A" only when rg06's second item is chosen, and empty otherwise, including when rg06 is null.
  SetExtensionName(rg06 && rg06->GetItemIndex() == 1 ? "A" : "");
  if (!TfrmBaseRpt::PackOptionValues(values, count)) return false;
  // A date that does not exist is refused here too: the focus may never have left its panel.
  for (TSelectPanel* dates : {sp02, sp05})
    if (!CheckDateField(dates, false)) return false;
  try {
    // Option 1 comes from sp01, with the minus sign passed as the text to strip from its values.
    PackPanelStripped(sp01, values, "-", 1);
    // Options 2 and 3 are the begin and end texts of the two date panels, in the order the panels
    // were declared in SetupProgram.
    PackDateRange(sp02->BeginEdit()->GetText(), sp02->EndEdit()->GetText(), 2, values);
    PackDateRange(sp05->BeginEdit()->GetText(), sp05->EndEdit()->GetText(), 3, values);
    const int sort = rg06->GetItemIndex();
    // Choice packs no selection as [0, ""], so item -1 is never read.
    values[4] = Choice(sort, sort >= 0 ? rg06->GetItems()->Strings(sort) : std::string());
    const int status = cbo03->GetItemIndex();
    values[5] = Choice(status, status >= 0 ? cbo03->GetItems()->Strings(status) : std::string());
    // Option 6 is "Y" when cost amounts are ticked, "N" otherwise.
    values[6] = Variant(chk04->GetChecked() ? "Y" : "N");
    return true;
  } catch (const std::exception& error) {
    LogError(error.what());
    return false;
  }
}
