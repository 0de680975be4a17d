#pragma once
// Makes one build of the forms usable on simplified- and traditional-Chinese installations.
//
// The constructor reads the code pages and conversion kinds of the client installation (once;
// a DesignType stored later in a form description changes nothing) and, when the display needs a
// conversion, loads the translator library (a missing library raises, so a form that needs it
// cannot be created without it).
//
// ConvertForm turns the texts of a form and of every component it owns from simplified to
// traditional Chinese (or back), switches fonts to the matching Chinese character set and makes
// combo boxes, list boxes and menus owner-drawn. The value conversions take single values and
// variant arrays (one or two dimensions, nested arrays) between the database's script and the
// display's. Texts are UTF-8 throughout; "GB" and "Big5" name the scripts.

#include <memory>
#include <string>

#include "Dialogs.h"
#include "TComponent.h"
#include "TConvertKind.h"
#include "TDesignType.h"
#include "Variant.h"

class TFont;
class TForm;
class TTranslator;

class TCodeConverter : public TComponent {
 public:
  explicit TCodeConverter(TComponent* owner);
  ~TCodeConverter() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Converts every text of the form and of the components it owns with DisplayConvert; does
  // nothing when DisplayConvert is ckNone.
  void ConvertForm(TForm* form);
  // Shows a message dialog modally: an empty message shows nothing and answers 0. On a GB
  // interface or system the text gets six trailing blanks; the caption is the owner form's; the
  // dialog's font follows DisplayConvert.
  int ShowMessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons);
  // Font rule: "SimSun" with GB2312_CHARSET for kinds ckNone, ckBig5ToGB and ckGBFontOnly,
  // CHINESEBIG5_CHARSET for ckGBToBig5; other kinds leave the font alone.
  static void SetFontCharset(TConvertKind kind, TFont* font);

  // Traditional to simplified and back through the translator; an empty text stays empty, and
  // without a translator the text comes back as it is.
  std::string ToGB(const std::string& text) const;
  std::string ToBig5(const std::string& text) const;

  // A copy of the value, converted by kind: ckBig5ToGB and ckGBToBig5 give strings (a number
  // comes back as its text), arrays of one or two dimensions are converted element by element
  // (nested arrays too); ckNone, empty and null values, and a converter without translator leave
  // the value as it is.
  Variant ConvertVariant(TConvertKind kind, const Variant& value) const;
  // Database value for display (DataConvert) / built-in text for display (DisplayConvert).
  Variant DataToUI(const Variant& value) const;
  Variant TextToUI(const Variant& value) const;
  // The reverse directions; any error answers the value unchanged.
  Variant UIToData(const Variant& value) const;
  Variant UIToText(const Variant& value) const;

  const std::string& SystemCodePage() const { return FSystemCodePage; }
  const std::string& UICodePage() const { return FUICodePage; }
  const std::string& DBCodePage() const { return FDBCodePage; }
  TConvertKind DisplayConvert() const { return FDisplayConvert; }
  TConvertKind DataConvert() const { return FDataConvert; }
  bool HasTranslator() const { return FTranslator != nullptr; }

  TDesignType GetDesignType() const { return FDesignType; }
  void SetDesignType(TDesignType designType) { FDesignType = designType; }

 private:
  void ReadSettings();
  void ConvertArray(TConvertKind kind, Variant& array) const;
  void ConvertElement(TConvertKind kind, Variant& element) const;
  std::string ConvertText(TConvertKind kind, const std::string& text) const;
  Variant Reversed(TConvertKind kind, const Variant& value) const;

  std::unique_ptr<TTranslator> FTranslator;
  std::string FSystemCodePage = "936";
  std::string FUICodePage = "936";
  std::string FDBCodePage = "936";
  TConvertKind FDisplayConvert = ckNone;
  TConvertKind FDataConvert = ckNone;
  TDesignType FDesignType = dtClient;
};
