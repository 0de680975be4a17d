/*
 * Converts between Big5 and GB text, for form display and for data, by the code pages and
 * conversion kinds read from the client or server settings at construction. Values go through
 * ConvertVariant, which recurses into one- and two-dimensional arrays. The UIToData and UIToText
 * directions use the reverse kind and fall back to the input on any error. ConvertForm runs a
 * TFormPass with the display kind over the form's own texts, the screen fonts and each owned
 * component, switching fonts to SimSun and list-like controls to owner-draw styles.
 */
#include "TCodeConverter.h"

#include <exception>

#include "ClassBuilder.h"
#include "PropertyPath.h"
#include "TApplication.h"
#include "TComboBox.h"
#include "TFont.h"
#include "TForm.h"
#include "TListBox.h"
#include "TListColumns.h"
#include "TListItem.h"
#include "TListItems.h"
#include "TListView.h"
#include "TMainMenu.h"
#include "TMenu.h"
#include "TOrvaneIniC.h"
#include "TOrvaneIniS.h"
#include "TPopupMenu.h"
#include "TScreen.h"
#include "TStringAlignGrid.h"
#include "TStringGrid.h"
#include "TStrings.h"
#include "TTranslator.h"
#include "TypInfo.h"

namespace {
// Builds the class info during static initialisation, so the class is registered when the library
// loads rather than on first use.
[[maybe_unused]] const ClassInfo& Registered = TCodeConverter::StaticClass();

// The blanks a message gets on a GB interface: dialogs size themselves to their text, and GB
// glyphs need more room than the metrics give them.
const char* const MessagePadding = "      ";

// Only these two kinds change text; other kinds such as ckGBFontOnly change fonts only.
bool IsTextKind(TConvertKind kind) { return kind == ckBig5ToGB || kind == ckGBToBig5; }

// The object a published class property holds, when it is of (or derives from) `className`.
template <class T>
T* ObjectProp(TObject* object, std::string_view name) {
  const PropInfo* prop = GetPropInfo(*object, name);
  if (!prop || prop->Kind != tkClass || !prop->GetObject) return nullptr;
  // dynamic_cast yields nullptr when the held object is of another class, so callers treat it like
  // a missing property.
  return dynamic_cast<T*>(prop->GetObject(*object));
}

// A published enumeration property of that type name.
const PropInfo* EnumProp(TObject* object, std::string_view name, std::string_view typeName) {
  const PropInfo* prop = GetPropInfo(*object, name);
  // A property without a setter is treated as absent, so the Style rewrites below never write to a
  // read-only property.
  return prop && prop->Kind == tkEnumeration && prop->TypeName == typeName && prop->Set ? prop : nullptr;
}

// Owner-draw styles keep the texts drawn with the converted fonts.
TComboBoxStyle OwnerDrawComboStyle(int64_t style) {
  // csDropDown becomes csOwnerDrawVariable and csDropDownList becomes csOwnerDrawFixed; any other
  // style is returned unchanged.
  if (style == csDropDown) return csOwnerDrawVariable;
  if (style == csDropDownList) return csOwnerDrawFixed;
  return static_cast<TComboBoxStyle>(style);
}

}  // namespace

const ClassInfo& TCodeConverter::StaticClass() {
  // Publishes DesignType as an enumeration property with default dtClient.
  static const ClassInfo& info = ClassBuilder<TCodeConverter>("TCodeConverter", TComponent::StaticClass())
                                     .Enum("DesignType", &TCodeConverter::GetDesignType,
                                           &TCodeConverter::SetDesignType, DesignTypeEnum(), dtClient)
                                     .Build();
  return info;
}

TCodeConverter::TCodeConverter(TComponent* owner) : TComponent(owner) {
  // Reads the settings with the design type the object has while it is being constructed.
  ReadSettings();
  // The data conversion needs the translator as much as the display does: without it, data of a
  // Big5 database would reach a GB interface (and conditions go back) unconverted.
  if (FDisplayConvert != ckNone || FDataConvert != ckNone) FTranslator = std::make_unique<TTranslator>();
}

TCodeConverter::~TCodeConverter() = default;

void TCodeConverter::ReadSettings() {
  // Both settings classes answer through the TOrvaneIni interface, so one lambda fills the same
  // five fields from either.
  auto take = [this](const TOrvaneIni& settings) {
    FSystemCodePage = settings.SystemCodePage();
    FUICodePage = settings.UICodePage();
    FDBCodePage = settings.DBCodePage();
    FDisplayConvert = settings.DisplayConvert();
    FDataConvert = settings.DataConvert();
  };
  if (FDesignType == dtServer)
    take(TOrvaneIniS());
  else
    take(TOrvaneIniC());
}

// ---- texts and values ------------------------------------------------------------------------

// A text the library cannot take (not valid UTF-8) is shown as it is rather than failing a pass.
std::string TCodeConverter::ToGB(const std::string& text) const {
  if (text.empty() || !FTranslator) return text;
  try {
    return FTranslator->ToGB(text);
  } catch (const ETranslatorError&) {
    return text;
  }
}

std::string TCodeConverter::ToBig5(const std::string& text) const {
  if (text.empty() || !FTranslator) return text;
  try {
    return FTranslator->ToBig5(text);
  } catch (const ETranslatorError&) {
    return text;
  }
}

std::string TCodeConverter::ConvertText(TConvertKind kind, const std::string& text) const {
  if (kind == ckBig5ToGB) return ToGB(text);
  if (kind == ckGBToBig5) return ToBig5(text);
  return text;
}

Variant TCodeConverter::ConvertVariant(TConvertKind kind, const Variant& value) const {
  const Variant& source = value.Deref();
  // Deref first, so a by-reference variant is converted by its target. Blank values and the ckNone
  // kind return the dereferenced source.
  if (kind == ckNone || !FTranslator || source.IsBlank()) return source;
  if (source.IsArray()) {
    // The array is copied, then the copy is converted in place; the caller's value is left
    // untouched.
    Variant result = source;
    ConvertArray(kind, result);
    return result;
  }
  // A non-text kind leaves scalars unchanged; array elements are filtered the same way in
  // ConvertElement.
  if (!IsTextKind(kind)) return source;
  return Variant(ConvertText(kind, source.ToString()));
}

// Converts the elements of an array in place: nested arrays recursively, other values to their
// converted text. Empty and null elements stay as they are, as they do outside arrays.
void TCodeConverter::ConvertArray(TConvertKind kind, Variant& array) const {
  // Arrays of more than two dimensions are left unconverted.
  if (array.DimCount() == 1) {
    for (int i = array.LowBound(1); i <= array.HighBound(1); ++i) ConvertElement(kind, array.At(i));
  } else if (array.DimCount() == 2) {
    for (int i = array.LowBound(1); i <= array.HighBound(1); ++i)
      for (int j = array.LowBound(2); j <= array.HighBound(2); ++j) ConvertElement(kind, array.At(i, j));
  }
}

void TCodeConverter::ConvertElement(TConvertKind kind, Variant& element) const {
  Variant& value = element.Deref();
  if (value.IsArray()) {
    ConvertArray(kind, value);
    return;
  }
  // Dispatch elements are kept as objects, not replaced by their text.
  if (value.IsBlank() || value.IsDispatch() || !IsTextKind(kind)) return;
  value = ConvertText(kind, value.ToString());
}

Variant TCodeConverter::DataToUI(const Variant& value) const { return ConvertVariant(FDataConvert, value); }

Variant TCodeConverter::TextToUI(const Variant& value) const { return ConvertVariant(FDisplayConvert, value); }

Variant TCodeConverter::UIToData(const Variant& value) const { return Reversed(FDataConvert, value); }

Variant TCodeConverter::UIToText(const Variant& value) const { return Reversed(FDisplayConvert, value); }

Variant TCodeConverter::Reversed(TConvertKind kind, const Variant& value) const {
  // ckBig5ToGB and ckGBToBig5 swap. ckNone and ckGBFontOnly map to ckNone, which returns the value
  // unchanged.
  TConvertKind reverse = kind == ckBig5ToGB ? ckGBToBig5 : kind == ckGBToBig5 ? ckBig5ToGB : ckNone;
  try {
    return ConvertVariant(reverse, value);
  } catch (const std::exception&) {
    // On failure the original, non-dereferenced value is returned.
    return value;
  }
}

// ---- fonts and dialogs -----------------------------------------------------------------------

void TCodeConverter::SetFontCharset(TConvertKind kind, TFont* font) {
  if (!font) return;
  // Every kind listed sets SimSun, and only ckGBToBig5 picks the Big5 charset. A kind not listed
  // leaves the font untouched.
  switch (kind) {
    case ckNone:
    case ckBig5ToGB:
    case ckGBFontOnly:
      font->SetName("SimSun");
      font->SetCharset(GB2312_CHARSET);
      break;
    case ckGBToBig5:
      font->SetName("SimSun");
      font->SetCharset(CHINESEBIG5_CHARSET);
      break;
  }
}

int TCodeConverter::ShowMessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons) {
  // An empty message shows no dialog and answers 0.
  if (message.empty()) return 0;
  std::string text = message;
  // Padding is added when either the UI or the system code page is 936.
  if (FUICodePage == "936" || FSystemCodePage == "936") text += MessagePadding;
  TObjectPtr<TForm> dialog(CreateMessageDialog(text, type, buttons));
  // A minimised owning form is restored, and its caption becomes the dialog's caption.
  if (auto* owner = dynamic_cast<TForm*>(Owner())) {
    if (owner->GetWindowState() == wsMinimized) owner->SetWindowState(wsNormal);
    dialog->SetCaption(owner->GetCaption());
  }
  // The dialog font follows the display conversion, not the data conversion.
  SetFontCharset(FDisplayConvert, dialog->GetFont());
  return dialog->ShowModal();
}

// ---- the form pass ---------------------------------------------------------------------------

namespace {

// One pass over a form with one conversion kind.
class TFormPass {
 public:
  TFormPass(const TCodeConverter& converter, TConvertKind kind) : FConverter(converter), FKind(kind) {}

  void ConvertForm(TForm& form) const {
    // The form caption is converted to Big5 only when the system code page is 950, whatever FKind
    // says.
    if (FConverter.SystemCodePage() == "950") form.SetCaption(FConverter.ToBig5(form.GetCaption()));
    ConvertStringProp(form, "Hint");
    ConvertStringProp(form, "ButtonHint");
    ConvertScreenFonts();
    // Only the components the form directly owns are visited.
    for (int i = 0; i < form.ComponentCount(); ++i) {
      TComponent* component = form.Components(i);
      ConvertProperties(*component);
      ConvertClass(*component);
    }
  }

 private:
  std::string Text(const std::string& text) const {
    // Goes through ConvertVariant, so a missing translator or a non-text kind returns the text
    // unchanged.
    return FConverter.ConvertVariant(FKind, Variant(text)).ToString();
  }

  void ConvertStringProp(TObject& object, std::string_view name) const {
    const PropInfo* prop = GetPropInfo(object, name);
    if (!prop || prop->Kind != tkString || !prop->Set) return;
    std::string value = prop->Get(object).ToString();
    // Empty strings are not written back.
    if (!value.empty()) prop->Set(object, Variant(Text(value)));
  }

  void ConvertLines(TStrings* lines) const {
    if (!lines || lines->Count() == 0) return;
    lines->SetText(Text(lines->GetText()));
  }

  void ConvertScreenFonts() const {
    if (!Screen) return;
    TCodeConverter::SetFontCharset(FKind, Screen->GetIconFont());
    TCodeConverter::SetFontCharset(FKind, Screen->GetHintFont());
    TCodeConverter::SetFontCharset(FKind, Screen->GetMenuFont());
    if (!Application) return;
    // Switching hints off and on makes the hint window take the new font.
    bool showHint = Application->GetShowHint();
    Application->SetShowHint(false);
    Application->SetShowHint(showHint);
  }

  // The conversions every component gets, by the published properties it has.
  void ConvertProperties(TComponent& component) const {
    TCodeConverter::SetFontCharset(FKind, ObjectProp<TFont>(&component, "Font"));
    TCodeConverter::SetFontCharset(FKind, ObjectProp<TFont>(&component, "TitleFont"));
    ConvertStringProp(component, "Caption");
    ConvertStringProp(component, "Hint");
    ConvertStringProp(component, "ButtonHint");
    auto* comboBox = dynamic_cast<TComboBox*>(&component);
    // The combo box selection is read before Items is rewritten, then restored once the new lines
    // are in.
    int itemIndex = comboBox ? comboBox->GetItemIndex() : -1;
    if (TStrings* items = ObjectProp<TStrings>(&component, "Items")) {
      ConvertLines(items);
      if (comboBox && items->Count() > 0) comboBox->SetItemIndex(itemIndex);
    }
    ConvertLines(ObjectProp<TStrings>(&component, "Lines"));
    // With ckNone only texts and fonts are handled; Style properties are left alone.
    if (FKind == ckNone) return;
    if (const PropInfo* style = EnumProp(&component, "Style", "TComboBoxStyle")) {
      style->Set(component, Variant(int64_t{OwnerDrawComboStyle(style->Get(component).ToInt64())}));
      // Changing the style may clear the selection, so the saved index is put back when none
      // remains.
      if (comboBox && comboBox->GetItems()->Count() > 0 && comboBox->GetItemIndex() < 0)
        comboBox->SetItemIndex(itemIndex);
    }
    if (const PropInfo* style = EnumProp(&component, "Style", "TListBoxStyle")) {
      // Only lbStandard list boxes become owner-draw fixed; other owner-draw styles are kept.
      if (style->Get(component).ToInt64() == lbStandard) style->Set(component, Variant(int64_t{lbOwnerDrawFixed}));
    }
  }

  // The conversions of particular classes.
  void ConvertClass(TComponent& component) const {
    if (auto* menu = dynamic_cast<TMenu*>(&component)) {
      // Popup and main menus become owner-draw for every kind, and menus skip all class
      // conversions below.
      if (dynamic_cast<TPopupMenu*>(menu) || dynamic_cast<TMainMenu*>(menu)) menu->SetOwnerDraw(true);
      return;
    }
    // Only Big5/GB text conversions get the class-specific work that follows.
    if (FKind != ckBig5ToGB && FKind != ckGBToBig5) return;
    if (auto* listView = dynamic_cast<TListView*>(&component)) {
      ConvertListView(*listView);
    } else if (component.InheritsFrom("TSelectPanel")) {
      ConvertSelectPanel(component);
    } else if (auto* comboBox = dynamic_cast<TComboBox*>(&component)) {
      // csSimple boxes keep their style. A box with items and no selection gets its first item
      // selected.
      if (comboBox->GetStyle() != csSimple) comboBox->SetStyle(csOwnerDrawFixed);
      if (comboBox->GetItemIndex() < 0 && comboBox->GetItems()->Count() > 0) comboBox->SetItemIndex(0);
    } else if (auto* alignGrid = dynamic_cast<TStringAlignGrid*>(&component)) {
      ConvertAlignGrid(*alignGrid);
    } else if (auto* grid = dynamic_cast<TStringGrid*>(&component)) {
      ConvertGridCells(*grid);
    }
  }

  void ConvertListView(TListView& listView) const {
    TListColumns* columns = listView.GetColumns();
    for (int c = 0; c < columns->Count(); ++c) columns->Items(c)->SetCaption(Text(columns->Items(c)->GetCaption()));
    TListItems* items = listView.GetItems();
    for (int i = 0; i < items->Count(); ++i) {
      TListItem* item = items->Item(i);
      item->SetCaption(Text(item->GetCaption()));
      TStrings* subItems = item->SubItems();
      for (int s = 0; s < subItems->Count(); ++s) subItems->Put(s, Text(subItems->Get(s)));
    }
  }

  // The selection panel is known by its published properties: its hints, its range words, the
  // caption of its mode switch and its inner list view.
  void ConvertSelectPanel(TComponent& panel) const {
    if (TStrings* hints = ObjectProp<TStrings>(&panel, "ChildHints"))
      for (int i = 0; i < hints->Count(); ++i) hints->Put(i, Text(hints->Get(i)));
    ConvertWordList(panel, "BeginWords");
    ConvertWordList(panel, "FinalWords");
    ConvertStringProp(panel, "HintWord");
    auto* listView = ObjectProp<TListView>(&panel, "ListView");
    // Falls back to an owned component named ListView when no such property exists.
    if (!listView) listView = dynamic_cast<TListView*>(panel.FindComponent("ListView"));
    if (listView) ConvertListView(*listView);
  }

  // Converts each line and assigns the list back as a whole, so that its owner takes it in.
  void ConvertWordList(TComponent& component, std::string_view name) const {
    const PropInfo* prop = GetPropInfo(component, name);
    auto* words = ObjectProp<TStrings>(&component, name);
    // prop is non-null whenever words is, because both look up the same name.
    if (!words || !prop->SetObject) return;
    // The setter receives a temporary list, which TObjectPtr destroys when this method returns.
    TObjectPtr<TStringList> converted(new TStringList());
    for (int i = 0; i < words->Count(); ++i) converted->Add(Text(words->Get(i)));
    prop->SetObject(component, converted.get());
  }

  void ConvertGridCells(TStringGrid& grid) const {
    for (int col = 0; col < grid.GetColCount(); ++col)
      for (int row = 0; row < grid.GetRowCount(); ++row) {
        std::string text = grid.Cells(col, row);
        // Empty cells are skipped, so they are not rewritten.
        if (!text.empty()) grid.SetCells(col, row, Text(text));
      }
  }

  void ConvertAlignGrid(TStringAlignGrid& grid) const {
    ConvertGridCells(grid);
    // Cell hints, cell fonts and cell item lists come first; then each column's fonts and items;
    // then each row's.
    for (int col = 0; col < grid.GetColCount(); ++col) {
      for (int row = 0; row < grid.GetRowCount(); ++row) {
        std::string hint = grid.CellHint(col, row);
        if (!hint.empty()) grid.SetCellHint(col, row, Text(hint));
        TCodeConverter::SetFontCharset(FKind, grid.CellFont(col, row));
        ConvertLines(grid.CellItems(col, row));
      }
      TCodeConverter::SetFontCharset(FKind, grid.ColFont(col));
      TCodeConverter::SetFontCharset(FKind, grid.FixedColFont(col));
      ConvertLines(grid.ColItems(col));
    }
    for (int row = 0; row < grid.GetRowCount(); ++row) {
      TCodeConverter::SetFontCharset(FKind, grid.RowFont(row));
      TCodeConverter::SetFontCharset(FKind, grid.FixedRowFont(row));
      ConvertLines(grid.RowItems(row));
    }
  }

  const TCodeConverter& FConverter;
  TConvertKind FKind;
};

}  // namespace

void TCodeConverter::ConvertForm(TForm* form) {
  // No pass runs without a display conversion or a translator, so a pass started here never has
  // FKind ckNone.
  if (!form || FDisplayConvert == ckNone || !FTranslator) return;
  TFormPass(*this, FDisplayConvert).ConvertForm(*form);
}
