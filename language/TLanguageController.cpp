/*
 * Keeps a language controller's state: a parsed document and its reader exist together only while
 * open, and any change of source (file name or inline XML) closes it. Open prefers inline XML over
 * the file and drops the current document before parsing, so a failed open leaves the controller
 * closed. The document and reader are published only after a successful parse. While a form
 * description is read, Active is only stored; Loaded applies it and writes a failure to the alert
 * file instead of raising.
 */
#include "TLanguageController.h"

#include "AlertLog.h"
#include "ClassBuilder.h"
#include "Format.h"
#include "LanguageControllerError.h"
#include "XmlDocument.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TLanguageController::StaticClass();

const char* const NoFileText = "Cannot Find File %s!";
const char* const NotActiveText = "No active LanguageController!";
}  // namespace

const ClassInfo& TLanguageController::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TLanguageController>("TLanguageController", TComponent::StaticClass())
          .Property("Active", &TLanguageController::GetActive, &TLanguageController::SetActive, false)
          .Object("ExcludeControls", &TLanguageController::GetExcludeControls,
                  &TLanguageController::SetExcludeControls)
          .Event("AfterClose", &TLanguageController::AfterClose)
          .Event("AfterOpen", &TLanguageController::AfterOpen)
          .Event("BeforeClose", &TLanguageController::BeforeClose)
          .Event("BeforeOpen", &TLanguageController::BeforeOpen)
          .Event("AfterLoadComponent", &TLanguageController::AfterLoadComponent)
          .Event("BeforeLoadComponent", &TLanguageController::BeforeLoadComponent)
          .Build();
  return info;
}

TLanguageController::TLanguageController(TComponent* owner)
    : TComponent(owner), FExcludeControls(new TStringList()), FXMLText(new TStringList()) {
  // This handler is how SetXMLText and direct edits of the XMLText list close the controller.
  FXMLText->OnChange = TNotifyEvent(this, &TLanguageController::XMLTextChanged);
}

// Unhooks the handler so that no change notification of the list reaches the controller while it
// is being destroyed.
TLanguageController::~TLanguageController() { FXMLText->OnChange = nullptr; }

bool TLanguageController::GetActive() const { return FDocument && FDocument->Root(); }

void TLanguageController::SetActive(bool active) {
  // Only the wanted state is kept while streaming; Loaded applies it once FileName or XMLText have
  // been read.
  if (InState(csLoading)) {
    FStreamedActive = active;
    return;
  }
  if (active == GetActive()) return;
  if (active)
    Open();
  else
    Close();
}

void TLanguageController::Open() {
  BeforeOpen(this);
  FReader.reset();
  FDocument.reset();
  std::string text = FXMLText->GetText();
  XmlDocument document;
  if (!text.empty())
    document = XmlDocument::Parse(text);
  else if (!FFileName.empty())
    document = XmlDocument::Load(FFileName);
  else
    throw LanguageControllerError(Format(NoFileText, {Variant(FFileName)}));
  if (document.ParseError().Failed()) throw LanguageControllerError(document.ParseError().Reason);
  FDocument = std::make_shared<XmlDocument>(std::move(document));
  // The reader shares the document and takes copies of the load events, so handlers assigned after
  // opening reach it only on the next open.
  FReader = std::make_unique<TLangReader>(FDocument, FExcludeControls.get(), BeforeLoadComponent, AfterLoadComponent);
  AfterOpen(this);
}

void TLanguageController::Close() {
  BeforeClose(this);
  FReader.reset();
  FDocument.reset();
  AfterClose(this);
}

void TLanguageController::SetFileName(const std::string& fileName) {
  if (fileName == FFileName) return;
  FFileName = fileName;
  // Clearing matters because Open prefers inline XML; it fires XMLTextChanged, which keeps
  // FFileName because the text is now empty.
  FXMLText->Clear();
  SetActive(false);
}

void TLanguageController::SetXMLText(const std::string& text) { FXMLText->SetText(text); }

void TLanguageController::XMLTextChanged(TObject*) {
  // Outside loading, non-empty inline XML wins over the file, so the file name is dropped; while
  // loading the file name is kept.
  if (!InState(csLoading) && !FXMLText->GetText().empty()) FFileName.clear();
  SetActive(false);
}

void TLanguageController::SetExcludeControls(TStrings* controls) {
  if (controls == FExcludeControls.get()) return;
  FExcludeControls->Clear();
  if (controls) FExcludeControls->AddStrings(*controls);
  // An open reader holds its own copy of the list, so it is refreshed as well.
  if (FReader) FReader->SetExcludeControls(FExcludeControls.get());
}

TLangReader& TLanguageController::Reader() const {
  if (!FReader || !GetActive()) throw LanguageControllerError(NotActiveText);
  return *FReader;
}

void TLanguageController::Loaded() {
  TComponent::Loaded();
  if (!FStreamedActive) return;
  // A language file that cannot be opened must not keep the form from being created: it keeps
  // its built-in texts, and the reason goes to the alert file.
  try {
    SetActive(true);
  } catch (const std::exception& error) {
    AppendAlertLine(std::string("Language file ") + FFileName + ": " + error.what());
  }
}
