/*
 * Prepares the base form and gives it its shared services. On creation it visits every component
 * the form owns: it blanks forced input methods, sets the English charset and font when the UI
 * code page is "437", and turns single-image glyphs into two-image strips. The second image of
 * each strip is an embossed disabled picture built by MakeDisabledGlyph and appended by
 * AddDisabledGlyph. On show, unless LanguageOnShow is cleared, it applies each existing language
 * file of the form's class chain through LangController. The text, message and code page helpers
 * forward to KwConverter when one is set, and otherwise return the value unchanged or "936".
 */
#include "TKWForm.h"

#include <vector>

#include "Backend.h"
#include "ClassBuilder.h"
#include "TBitBtn.h"
#include "TBitmap.h"
#include "FilePath.h"
#include "LanguageFiles.h"
#include "TCodeConverter.h"
#include "TKwLangController.h"
#include "TLangReader.h"
#include "TF2Button.h"
#include "TGSpeedButton.h"
#include "TKwBtnDBEdit.h"
#include "TSelectPanel.h"
#include "TSpeedButton.h"
#include "TypInfo.h"

namespace {
// Calls StaticClass during static initialization, so the class record is built before any later
// lookup by name.
[[maybe_unused]] const ClassInfo& Registered = TKWForm::StaticClass();

constexpr int EnglishCharset = 134;
constexpr const char* EnglishFontName = "Tahoma";

// TColor keeps red in the low byte, green in the next and blue in the third: 0x00336699 gives red
// 0x99, green 0x66 and blue 0x33.
int Red(TColor c) { return c & 0xFF; }
int Green(TColor c) { return (c >> 8) & 0xFF; }
int Blue(TColor c) { return (c >> 16) & 0xFF; }
// Resolves system colours through the backend and drops the high byte, so a system colour and its
// plain RGB value compare equal.
TColor Rgb(TColor color) { return CurrentBackend().ColorToRGB(color) & 0xFFFFFF; }

// Gives a one-image glyph its disabled picture and marks it as a two-image strip.
template <class TButtonClass>
void AddDisabledPicture(TButtonClass& button) {
  TBitmap* glyph = button.GetGlyph();
  // Only a non-empty glyph showing one image is changed. A glyph already set to two images is left
  // alone, so a second call does not double it again.
  if (!glyph || glyph->Empty() || button.GetNumGlyphs() != 1) return;
  TKWForm::AddDisabledGlyph(*glyph);
  button.SetNumGlyphs(2);
}

// The button a lookup edit or combo box carries inside it, published as "Button".
void AddDisabledPictureOfInner(TComponent& owner, const char* property) {
  // Components without a published property of this name are skipped, and the object is used only
  // when it is a speed button.
  if (!IsPublishedProp(owner, property)) return;
  if (auto* button = dynamic_cast<TSpeedButton*>(GetObjectProp(owner, property))) AddDisabledPicture(*button);
}
}  // namespace

const ClassInfo& TKWForm::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TKWForm>("TKWForm", TForm::StaticClass())
                                     .Field("KwConverter", &TKWForm::KwConverter)
                                     .Field("LangController", &TKWForm::LangController)
                                     .Method("FormCreate", &TKWForm::FormCreate)
                                     .Method("FormShow", &TKWForm::FormShow)
                                     .Build();
  return info;
}

TKWForm::TKWForm(TComponent* owner) : TForm(owner) {}

TKWForm::~TKWForm() = default;

void TKWForm::FormCreate(TObject*) {
  Converted = false;
  LanguageOnShow = true;
  // Code page "437" selects the English charset and font for every component that publishes Font.
  const bool english = UICodePage() == "437";
  // Only components the form owns directly are visited.
  for (int i = 0; i < ComponentCount(); ++i) PrepareComponent(*Components(i), english);
}

void TKWForm::PrepareComponent(TComponent& component, bool english) {
  if (IsPublishedProp(component, "ImeName")) SetStrProp(component, "ImeName", "");
  if (english && IsPublishedProp(component, "Font")) {
    SetOrdProp(component, "Font.Charset", EnglishCharset);
    SetStrProp(component, "Font.Name", EnglishFontName);
  }
  // The kinds are tested in this order and the first match returns, so a component matching
  // several kinds gets the first treatment only.
  if (auto* speed = dynamic_cast<TSpeedButton*>(&component)) return AddDisabledPicture(*speed);
  if (auto* bit = dynamic_cast<TBitBtn*>(&component)) return AddDisabledPicture(*bit);
  if (auto* edit = dynamic_cast<TKwBtnDBEdit*>(&component)) {
    // The lookup edit's F2 button may be null; then nothing is changed.
    if (edit->GetF2Button()) AddDisabledPicture(*edit->GetF2Button());
    return;
  }
  // The lookup combo is matched by class name, and its inner button is reached only through its
  // published Button property.
  if (component.InheritsFrom("TKwBtnDBCombo")) return AddDisabledPictureOfInner(component, "Button");
  if (auto* panel = dynamic_cast<TSelectPanel*>(&component)) {
    // The panel's list, delete and clear buttons; any that is null is skipped.
    for (TSpeedButton* inner : {static_cast<TSpeedButton*>(panel->ListF2Button()),
                                static_cast<TSpeedButton*>(panel->DeleteButton()),
                                static_cast<TSpeedButton*>(panel->ClearButton())})
      if (inner) AddDisabledPicture(*inner);
  }
}

void TKWForm::FormShow(TObject*) {
  if (LanguageOnShow) ApplyLanguage(this, true);
}

// The bool is ignored. The chain stops only at the platform form class, so this class's own
// language file is included.
void TKWForm::ApplyLanguage(TComponent* component, bool) { ApplyClassChain(component, &TForm::StaticClass()); }

// The bool is ignored. The chain also stops below this class, so only the files of descendant
// classes are applied.
void TKWForm::ApplyOwnLanguage(TComponent* component, bool) { ApplyClassChain(component, &TKWForm::StaticClass()); }

// Walks from the component's own class up through its parents and stops before stopBelow or the
// platform form class. Each name is inserted at the front, so the list runs from the top-most
// class down. For a TfrmBaseGene descendant TfrmX, ApplyLanguage gives TKWForm, TfrmBaseGene,
// TfrmX, and each existing file is then applied in that order.
void TKWForm::ApplyClassChain(TComponent* component, const ClassInfo* stopBelow) {
  if (!component) return;
  std::vector<std::string> names;
  for (const ClassInfo* c = &component->ClassType(); c && c != stopBelow && c != &TForm::StaticClass();
       c = c->Parent())
    names.insert(names.begin(), c->Name());
  if (!LangController) return;
  for (const std::string& name : names) {
    LangController->SetLangPackageName(name);
    // A class without a language file is skipped without activating the controller.
    if (!FileExists(LangController->GetFileName())) continue;
    LangController->SetActive(true);
    LangController->Reader().Translate(component);
  }
}

void TKWForm::ConvertFormTexts() {
  // Converted limits the conversion to one time, even when no converter is set, because the flag
  // is set either way.
  if (Converted) return;
  if (KwConverter) KwConverter->ConvertForm(this);
  Converted = true;
}

int TKWForm::ShowMessageBox(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  if (GetWindowState() == wsMinimized) SetWindowState(wsNormal);
  if (KwConverter) return KwConverter->ShowMessageDlg(text, type, buttons);
  return MessageDlg(text, type, buttons);
}

std::string TKWForm::SystemCodePage() const { return KwConverter ? KwConverter->SystemCodePage() : "936"; }

std::string TKWForm::UICodePage() const { return KwConverter ? KwConverter->UICodePage() : "936"; }

TConvertKind TKWForm::DisplayConvert() const { return KwConverter ? KwConverter->DisplayConvert() : ckNone; }

Variant TKWForm::DataToUI(const Variant& value) const { return KwConverter ? KwConverter->DataToUI(value) : value; }

Variant TKWForm::UIToData(const Variant& value) const { return KwConverter ? KwConverter->UIToData(value) : value; }

Variant TKWForm::TextToUI(const Variant& value) const { return KwConverter ? KwConverter->TextToUI(value) : value; }

void TKWForm::GetFormText(const std::string& section, const std::string& key, std::string& text,
                          bool convertDefault, const std::string& defaultText) const {
  // With convertDefault the fallback goes through TextToUI, so it appears in the display script;
  // without a converter it stays as given.
  const std::string fallback = convertDefault ? VarToStr(TextToUI(Variant(defaultText))) : defaultText;
  // dtClient is used when no language controller is set.
  const TDesignType designType = LangController ? LangController->GetDesignType() : dtClient;
  text = GetLangMsg(designType, section, key, fallback);
}

std::string TKWForm::FormText(const std::string& section, const std::string& key,
                              const std::string& defaultText) const {
  std::string text;
  GetFormText(section, key, text, true, defaultText);
  return text;
}

// Marks each non-transparent pixel that is dark or that touches a transparent pixel above, below,
// left or right. A pixel is dark when its channel sum is below 384: RGB 100,100,100 (sum 300) is
// dark, and 200,200,200 (sum 600) is not. At the image border the neighbour index is clamped to
// the pixel itself, so the edge alone never marks a pixel.
std::unique_ptr<TBitmap> TKWForm::MakeDisabledGlyph(const TBitmap& source) {
  const int width = source.GetWidth();
  const int height = source.GetHeight();
  const TColor transparent = Rgb(source.GetTransparentColor());
  auto pixel = [&](int x, int y) { return Rgb(source.Pixel(x, y)); };
  std::vector<bool> marked(static_cast<size_t>(width) * height, false);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const TColor p = pixel(x, y);
      if (p == transparent) continue;
      const bool dark = Red(p) + Green(p) + Blue(p) < 384;
      const bool outline = pixel(x, std::max(y - 1, 0)) == transparent ||
                           pixel(x, std::min(y + 1, height - 1)) == transparent ||
                           pixel(std::max(x - 1, 0), y) == transparent ||
                           pixel(std::min(x + 1, width - 1), y) == transparent;
      marked[static_cast<size_t>(y) * width + x] = dark || outline;
    }
  }
  // The result starts filled with the button face colour. The marked pixels are stamped in
  // highlight one pixel right and down, then in shadow in place. The shadow therefore covers the
  // highlight except on its lower-right rim, and shifted pixels falling outside the image are
  // dropped.
  auto result = std::make_unique<TBitmap>(width, height);
  result->SetPixelFormat(pf24bit);
  const TColor face = Rgb(clBtnFace);
  const TColor highlight = Rgb(clBtnHighlight);
  const TColor shadow = Rgb(clBtnShadow);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) result->SetPixel(x, y, face);
  auto stamp = [&](int dx, int dy, TColor colour) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (marked[static_cast<size_t>(y) * width + x] && x + dx < width && y + dy < height)
          result->SetPixel(x + dx, y + dy, colour);
  };
  stamp(1, 1, highlight);
  stamp(0, 0, shadow);
  return result;
}

void TKWForm::AddDisabledGlyph(TBitmap& glyph) {
  // The disabled picture and the copy are taken before SetSize changes the glyph, because both
  // halves are then written from them.
  std::unique_ptr<TBitmap> disabled = MakeDisabledGlyph(glyph);
  TBitmap original;
  original.Assign(glyph);
  const int width = glyph.GetWidth();
  const int height = glyph.GetHeight();
  const TColor transparent = glyph.GetTransparentColor();
  // A 16x16 glyph becomes 32x16: columns 0 to 15 get the original and columns 16 to 31 the
  // disabled picture. Each row is first filled with the raw transparent colour.
  glyph.SetSize(width * 2, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * 2; ++x) glyph.SetPixel(x, y, transparent);
    for (int x = 0; x < width; ++x) {
      glyph.SetPixel(x, y, original.Pixel(x, y));
      glyph.SetPixel(width + x, y, disabled->Pixel(x, y));
    }
  }
}
