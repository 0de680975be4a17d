#pragma once
// What applies one element of a language document to one component.

#include "Variant.h"
#include "XmlNode.h"

class TComponent;

class ILangRead {
 public:
  virtual ~ILangRead() = default;

  virtual TComponent* GetComponent() const = 0;
  virtual XmlNode GetNode() const = 0;
  virtual void SetComponent(TComponent* component) = 0;
  virtual void SetNode(XmlNode node) = 0;
  // Applies one attribute of the element: by position (an integer) or by name (a text).
  virtual void ReadItem(const Variant& index) = 0;
  // Applies every attribute of the element, in document order.
  virtual void ReadAll() = 0;
};
