/*
 * Picks the reader by the component's runtime type: TComboBox and its subclasses get
 * TCustomComboBoxRead.
 */
#include "TReaderFactory.h"

#include "TComboBox.h"
#include "TCustomComboBoxRead.h"

std::unique_ptr<ILangRead> TReaderFactory::CreateReader(TComponent* component, XmlNode node) {
  if (dynamic_cast<TComboBox*>(component)) return std::make_unique<TCustomComboBoxRead>(component, node);
  return std::make_unique<TComponentRead>(component, node);
}
