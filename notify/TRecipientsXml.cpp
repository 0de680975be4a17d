/*
 * Converts between the recipients XML and TRecipient lists. Read accepts every R-plus-digits child
 * of the root, in document order. Write renumbers from R1 and falls back to the one-character
 * empty list. A list that is written and read back keeps its order but loses any recipient without
 * a user code.
 */
#include "TRecipientsXml.h"

#include <algorithm>

#include "XmlRoutines.h"

namespace {

bool IsRecipientElement(const XmlNode& node) {
  if (node.Kind() != XmlNodeKind::Element) return false;
  const std::string name = node.Name();
  // The name needs at least one digit after the R. A bare R is not a recipient, while R01, or R7
  // in a list with gaps, is one.
  return name.size() > 1 && name[0] == 'R' &&
         std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void SetWhenGiven(XmlNode element, std::string_view name, const std::string& value) {
  if (!value.empty()) SetAttributeText(element, name, value);
}

}  // namespace

std::vector<TRecipient> TRecipientsXml::Read(std::string_view xml) {
  std::vector<TRecipient> recipients;
  XmlDocument document = LoadXmlText(xml);
  XmlNode root = document.Root();
  if (!root) return recipients;
  for (const XmlNode& element : root.Children()) {
    if (!IsRecipientElement(element)) continue;
    recipients.push_back({GetAttributeText(element, "ID"), GetAttributeText(element, "Name"),
                          GetAttributeText(element, "Mob"), GetAttributeText(element, "Mail"),
                          GetAttributeText(element, "Type"), GetAttributeText(element, "Msg")});
  }
  return recipients;
}

std::string TRecipientsXml::Write(const std::vector<TRecipient>& recipients) {
  XmlDocument document = LoadXmlText(std::string(Declaration) + "<Root/>");
  XmlNode root = document.Root();
  int written = 0;
  for (const TRecipient& recipient : recipients) {
    if (recipient.ID.empty()) continue;
    // written counts only the recipients kept, so a skipped one leaves no gap in the numbering:
    // IDs A, empty, B become R1 and R2.
    XmlNode element = SelectOrAddNode(root, "R" + std::to_string(++written), true);
    SetAttributeText(element, "ID", recipient.ID);
    SetAttributeText(element, "Name", recipient.Name);
    SetWhenGiven(element, "Mob", recipient.Mob);
    SetWhenGiven(element, "Mail", recipient.Mail);
    SetWhenGiven(element, "Type", recipient.Type);
    SetAttributeText(element, "Msg", recipient.Msg);
  }
  if (written == 0) return std::string(EmptyList);
  return std::string(Declaration) + root.Xml();
}
