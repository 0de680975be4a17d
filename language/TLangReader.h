#pragma once
// Applies a parsed language document to a component and everything it owns.

#include <memory>

#include "TMethod.h"
#include "TStringList.h"
#include "XmlNode.h"

class TComponent;
class XmlDocument;

// Told before and after an element is applied to a component.
using TLoadComponentEvent = TEvent<TComponent*, XmlNode>;

class TLangReader {
 public:
  TLangReader(std::shared_ptr<const XmlDocument> document, const TStrings* excludeControls,
              TLoadComponentEvent beforeLoadComponent, TLoadComponentEvent afterLoadComponent);
  virtual ~TLangReader() = default;
  TLangReader(const TLangReader&) = delete;
  TLangReader& operator=(const TLangReader&) = delete;

  // Applies the document to the component and, recursively, to every component it owns: the
  // root element to a form or data module, the element named like a component (found anywhere
  // in the document) to that component unless it is excluded.
  virtual void Translate(TComponent* component);

  void SetExcludeControls(const TStrings* excludeControls);
  bool IsExcluded(const std::string& name) const;

 private:
  void Apply(TComponent* component, const XmlNode& node);
  XmlNode FindElement(const std::string& name) const;

  TObjectPtr<TStringList> FExcludeControls;
  std::shared_ptr<const XmlDocument> FDocument;
  TLoadComponentEvent FAfterLoadComponent;
  TLoadComponentEvent FBeforeLoadComponent;
};
