/*
 * Checks strings before they go into a tree. CheckXmlText decodes UTF-8 one character at a time
 * with libxml2 and tests each character against the characters XML allows; CheckXmlName adds
 * libxml2's name rule on top of that.
 */
#include "XmlText.h"

#include <libxml/chvalid.h>
#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <algorithm>
#include <string>

#include "EXmlError.h"

void CheckXmlText(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = 0;
  while (at < text.size()) {
    // length tells xmlGetUTF8Char how many bytes it may read, at most 4, and comes back as the
    // character's size, so a two-byte character advances at by 2.
    int length = static_cast<int>(std::min<std::size_t>(text.size() - at, 4));
    int character = xmlGetUTF8Char(bytes + at, &length);
    if (character < 0) throw EXmlError("Text is not valid UTF-8 at byte " + std::to_string(at));
    if (!xmlIsCharQ(static_cast<unsigned int>(character)))
      throw EXmlError("Character " + std::to_string(character) + " cannot stand in XML");
    at += static_cast<std::size_t>(length);
  }
}

void CheckXmlName(std::string_view name) {
  CheckXmlText(name);
  std::string copy(name);
  // The empty name is refused before libxml2 sees it.
  if (copy.empty() || xmlValidateName(reinterpret_cast<const xmlChar*>(copy.c_str()), 0) != 0)
    throw EXmlError("'" + copy + "' is not an XML name");
}
