/*
 * Reads the portal's answer text through LoadForeignXml. Succeeded checks the status code and
 * picks up a failure description. Users gathers [code, name] pairs from the Record elements. Both
 * treat a text that yields no root as failure or as no users.
 */
#include "TPortalAnswer.h"

#include <vector>

#include "XmlRoutines.h"

namespace {

// The value attribute of the record's first Field child of that name.
std::string FieldValue(const XmlNode& record, const std::string& fieldName) {
  for (const XmlNode& child : record.Children())
    if (child.Kind() == XmlNodeKind::Element && child.Name() == "Field" && child.Attribute("name") == fieldName)
      return child.Attribute("value").value_or("");
  return {};
}

}  // namespace

bool TPortalAnswer::Succeeded(std::string_view answer, std::string& description) {
  description.clear();
  XmlDocument document = LoadForeignXml(answer);
  if (!document.Root()) return false;
  // Only the first Status that carries a code decides the result. A later Status with code 0 does
  // not count, and when no Status has a code the answer is a failure.
  XmlNode status = document.SelectSingleNode("//Status[@code]");
  if (status && GetAttributeText(status, "code") == "0") return true;
  if (XmlNode described = document.SelectSingleNode("//Status[@Description]"))
    description = GetAttributeText(described, "Description");
  return false;
}

Variant TPortalAnswer::Users(std::string_view answer) {
  XmlDocument document = LoadForeignXml(answer);
  if (!document.Root()) return {};
  std::vector<Variant> users;
  for (const XmlNode& record : document.SelectNodes("//Record")) {
    std::string code = FieldValue(record, "Id");
    if (code.empty()) continue;
    users.push_back(Variant::ArrayOf({Variant(code), Variant(FieldValue(record, "Name"))}));
  }
  if (users.empty()) return {};
  return Variant::ArrayOf(std::move(users));
}
