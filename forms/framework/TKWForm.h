#pragma once
// The form every window of the plug-in derives from. When created it clears forced input
// methods, switches fonts for English and gives glyph buttons a generated picture for their
// disabled state; when first shown it applies the language files of its whole class chain. It
// offers a one-shot conversion of its texts between the Chinese scripts, a message box in the
// user's language, the installation's code pages, and single texts from a class's language file.

#include <memory>
#include <string>

#include "Dialogs.h"
#include "TConvertKind.h"
#include "TForm.h"
#include "Variant.h"

class TBitmap;
class TCodeConverter;
class TKwLangController;

class TKWForm : public TForm {
 public:
  explicit TKWForm(TComponent* owner);
  ~TKWForm() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Language files of the component's class chain, top-most class first, stopping below the
  // platform form class (ApplyOwnLanguage: below this class as well).
  virtual void ApplyLanguage(TComponent* component, bool wholeChain);
  virtual void ApplyOwnLanguage(TComponent* component, bool wholeChain);

  // Published handlers; descendants call them first from their own.
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);

  // Converts every text of the window into the user's script, once.
  void ConvertFormTexts();
  int ShowMessageBox(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

  // "936", "950" or "437".
  std::string SystemCodePage() const;
  std::string UICodePage() const;
  TConvertKind DisplayConvert() const;

  // Values between the data side's and the display's script, and built-in texts for display.
  Variant DataToUI(const Variant& value) const;
  Variant UIToData(const Variant& value) const;
  Variant TextToUI(const Variant& value) const;

  // The text `key` of the language file `section`.Lng, or the default (converted from the
  // simplified-Chinese original first when convertDefault is set) when the file or key is missing.
  void GetFormText(const std::string& section, const std::string& key, std::string& text, bool convertDefault,
                   const std::string& defaultText) const;
  std::string FormText(const std::string& section, const std::string& key, const std::string& defaultText) const;

  // The embossed picture of a glyph for its disabled state; the caller owns the result.
  static std::unique_ptr<TBitmap> MakeDisabledGlyph(const TBitmap& source);
  // Doubles the glyph: itself on the left, its disabled picture on the right.
  static void AddDisabledGlyph(TBitmap& glyph);

  TCodeConverter* KwConverter = nullptr;
  TKwLangController* LangController = nullptr;
  bool Converted = false;
  bool LanguageOnShow = true;

 private:
  void PrepareComponent(TComponent& component, bool english);
  void ApplyClassChain(TComponent* component, const ClassInfo* stopBelow);
};
