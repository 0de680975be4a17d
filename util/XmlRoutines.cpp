/*
 * Thin helpers over XmlDocument and XmlNode, plus NormalizeXmlText, which prepares outside XML
 * before parsing. It ensures an XML declaration with a GB2312 encoding and adds a fixed document
 * type unless one comes before the first element. Head and HasDocumentType inspect the text, and
 * EncodingPlace chooses where the encoding attribute goes.
 */
#include "XmlRoutines.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view DocumentType = "<!DOCTYPE SC[<!ENTITY stdd \"&amp;stdd;\">]>";
constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The first 100 characters, lower-cased, without their CR LF pairs.
std::string Head(std::string_view text) {
  size_t end = 0;
  // Counts UTF-8 characters, not bytes: continuation bytes (10xxxxxx) are skipped, so a multi-byte
  // character counts once.
  for (int characters = 0; end < text.size() && characters < 100; ++characters) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  std::string head = LowerAscii(text.substr(0, end));
  // The search resumes at the same index after each erase, so "\r\n\r\n" is removed completely.
  for (size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at)) head.erase(at, 2);
  return head;
}

// Whether a document type comes before the first element of the text.
bool HasDocumentType(std::string_view text) {
  std::string lower = LowerAscii(text);
  size_t type = lower.find("<!doctype");
  if (type == std::string::npos) return false;
  // Any tag before the document type that starts with neither "<?" nor "<!" is an element, so the
  // document type does not count.
  for (size_t at = lower.find('<'); at != std::string::npos && at < type; at = lower.find('<', at + 1)) {
    char next = at + 1 < lower.size() ? lower[at + 1] : '\0';
    if (next != '?' && next != '!') return false;
  }
  return true;
}

// Where an encoding goes in a declaration: right after the version, since XML wants it before
// "standalone"; after "<?xml" when no version can be found.
size_t EncodingPlace(const std::string& declaration) {
  size_t version = declaration.find("version");
  // 5 is the length of "<?xml", so the encoding goes right after it.
  if (version == std::string::npos) return 5;
  size_t open = declaration.find_first_of("\"'", version);
  // With no quote, or no closing quote, after the version, the encoding goes at the end, just
  // before the "?>" added later.
  if (open == std::string::npos) return declaration.size();
  size_t close = declaration.find(declaration[open], open + 1);
  return close == std::string::npos ? declaration.size() : close + 1;
}

}  // namespace

XmlDocument NewXmlDocument() { return XmlDocument(); }

XmlDocument LoadXmlText(std::string_view text) { return XmlDocument::Parse(text); }

XmlNode SelectOrAddNode(XmlNode parent, std::string_view xpathOrName, bool create) {
  // An existing match wins. Otherwise a child named by the argument is appended when create is
  // set, and an empty node is returned when it is not.
  if (XmlNode found = parent.SelectSingleNode(xpathOrName)) return found;
  if (!create) return {};
  return parent.AppendElement(xpathOrName);
}

std::string GetAttributeText(XmlNode element, std::string_view name) { return element.Attribute(name).value_or(""); }

void SetAttributeText(XmlNode element, std::string_view name, std::string_view value) {
  element.SetAttribute(name, value);
}

std::string NormalizeXmlText(std::string_view text) {
  std::string head = Head(text);
  bool hasType = HasDocumentType(text);
  // Leading white space counts as a missing declaration. The GB2312 declaration is then prepended,
  // followed by the document type unless one already comes before the first element.
  if (!head.starts_with("<?xml")) {
    std::string prefix(Declaration);
    if (!hasType) prefix += DocumentType;
    return prefix + std::string(text);
  }
  size_t close = text.find("?>");
  // A declaration without "?>" leaves the whole text unchanged.
  if (close == std::string_view::npos) return std::string(text);
  std::string declaration = LowerAscii(text.substr(0, close));
  std::string result(text.substr(0, close));
  // The lower-cased copy is used only for searching and the original case is kept in the result;
  // positions agree because LowerAscii keeps the byte length.
  if (declaration.find("encoding=") == std::string::npos) result.insert(EncodingPlace(declaration), " encoding=\"GB2312\"");
  result += "?>";
  // The document type goes right after the declaration and before the rest of the text.
  if (!hasType) result += DocumentType;
  result += text.substr(close + 2);
  return result;
}

XmlDocument LoadForeignXml(std::string_view text) { return LoadXmlText(NormalizeXmlText(text)); }
