/*
 * Walks a component tree depth-first, applying the document's root element to forms and the
 * element found by each component's name, each time through a reader chosen by TReaderFactory,
 * with the load events around every application. The exclusion list is copied, so later changes to
 * the caller's list count only through SetExcludeControls.
 */
#include "TLangReader.h"

#include <exception>

#include "TComponent.h"
#include "TForm.h"
#include "TReaderFactory.h"
#include "Text.h"
#include "XmlDocument.h"
#include "XmlText.h"

TLangReader::TLangReader(std::shared_ptr<const XmlDocument> document, const TStrings* excludeControls,
                         TLoadComponentEvent beforeLoadComponent, TLoadComponentEvent afterLoadComponent)
    : FExcludeControls(new TStringList()),
      FDocument(std::move(document)),
      FAfterLoadComponent(std::move(afterLoadComponent)),
      FBeforeLoadComponent(std::move(beforeLoadComponent)) {
  SetExcludeControls(excludeControls);
}

void TLangReader::SetExcludeControls(const TStrings* excludeControls) {
  FExcludeControls->Clear();
  if (excludeControls) FExcludeControls->AddStrings(*excludeControls);
}

// Both sides are trimmed and compared without letter case, so " Button1 " excludes button1.
bool TLangReader::IsExcluded(const std::string& name) const {
  std::string trimmed = Trim(name);
  for (int i = 0; i < FExcludeControls->Count(); ++i)
    if (SameText(Trim(FExcludeControls->Get(i)), trimmed)) return true;
  return false;
}

void TLangReader::Translate(TComponent* component) {
  if (!component) return;
  XmlNode root = FDocument->Root();
  if (root && component->InheritsFrom(TForm::StaticClass())) Apply(component, root);
  const std::string& name = component->GetName();
  // A form whose name also matches an element gets that element after the root one; exclusion does
  // not stop the root.
  if (!name.empty() && !IsExcluded(name)) {
    if (XmlNode element = FindElement(name)) Apply(component, element);
  }
  // A handler of the load events may add or free components: the count is read every time.
  for (int i = 0; i < component->ComponentCount(); ++i) Translate(component->Components(i));
}

void TLangReader::Apply(TComponent* component, const XmlNode& node) {
  FBeforeLoadComponent(component, node);
  TReaderFactory::CreateReader(component, node)->ReadAll();
  FAfterLoadComponent(component, node);
}

XmlNode TLangReader::FindElement(const std::string& name) const {
  try {
    // Component names are identifiers; anything else cannot name an element and goes no further.
    CheckXmlName(name);
    // "//" + name selects the first matching element anywhere in the document; a failing name
    // check or query answers an empty node.
    return FDocument->SelectSingleNode("//" + name);
  } catch (const std::exception&) {
    return {};
  }
}
