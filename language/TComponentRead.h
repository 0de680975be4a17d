#pragma once
// Applies the attributes of one element of a language document to one component. Each
// attribute's name is a property path, its text the new value:
//
//   Caption, Hint, Font.Name      published properties, through object properties
//   Items_3, Lines_0              line N of the component's string list (lines added as needed)
//   Columns_1.Caption             column N of a list view; Items_N.Caption an item of a list view;
//   Panels.Items_0.Text           element N of a collection
//
// A wrong path, a missing property, an index beyond the count or a value a property refuses is
// ignored: reading an attribute never fails.

#include "ILangRead.h"

class TComponentRead : public ILangRead {
 public:
  TComponentRead(TComponent* component, XmlNode node);

  TComponent* GetComponent() const override { return FComponent; }
  XmlNode GetNode() const override { return FNode; }
  void SetComponent(TComponent* component) override { FComponent = component; }
  void SetNode(XmlNode node) override { FNode = node; }
  void ReadItem(const Variant& index) override;
  void ReadAll() override;

 protected:
  // Walks the attribute's path from the component and assigns its text.
  virtual void ReadAttribute(const XmlNode& attribute);

 private:
  TComponent* FComponent;
  XmlNode FNode;
};
