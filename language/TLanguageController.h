#pragma once
// Applies a language file (or inline XML) to a form: the root element's attributes go to the form
// itself, an element named like a component anywhere in the document to that component, each
// attribute being a property path and its new text (see TComponentRead.h).
//
// The controller is closed after creation. Setting Active opens it: the document is parsed (the
// inline XML when there is some, else the file) and a reader made; Translate of the Reader then
// applies it. A new FileName or inline XML closes it again. While the controller is read from a
// form description, Active is only remembered and applied when loading has finished.

#include <memory>
#include <string>

#include "TComponent.h"
#include "TLangReader.h"
#include "TStringList.h"

class XmlDocument;

class TLanguageController : public TComponent {
 public:
  explicit TLanguageController(TComponent* owner);
  ~TLanguageController() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // True when a document is loaded and has a root element.
  bool GetActive() const;
  // Opening raises LanguageControllerError when there is neither inline XML nor a file name
  // ("Cannot Find File %s!") or the document does not parse (the parser's reason).
  void SetActive(bool active);

  const std::string& GetFileName() const { return FFileName; }
  void SetFileName(const std::string& fileName);
  // The inline XML; a non-empty text clears FileName (except while loading). Either closes.
  TStrings* GetXMLText() const { return FXMLText.get(); }
  void SetXMLText(const std::string& text);

  // Components (by name, trimmed, letter case ignored) that the reader leaves alone.
  TStrings* GetExcludeControls() const { return FExcludeControls.get(); }
  void SetExcludeControls(TStrings* controls);

  // The current reader; raises LanguageControllerError "No active LanguageController!" when closed.
  TLangReader& Reader() const;

  void Loaded() override;

  TNotifyEvent BeforeOpen;
  TNotifyEvent AfterOpen;
  TNotifyEvent BeforeClose;
  TNotifyEvent AfterClose;
  TLoadComponentEvent BeforeLoadComponent;
  TLoadComponentEvent AfterLoadComponent;

 private:
  void Open();
  void Close();
  void XMLTextChanged(TObject* sender);

  std::string FFileName;
  std::shared_ptr<XmlDocument> FDocument;
  TObjectPtr<TStringList> FExcludeControls;
  std::unique_ptr<TLangReader> FReader;
  TObjectPtr<TStringList> FXMLText;
  bool FStreamedActive = false;
};
