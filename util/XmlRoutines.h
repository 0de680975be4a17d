#pragma once
// Small XML routines over the XML layer: documents made or parsed in memory, a child found or
// added by XPath, attributes read and written as texts, and foreign XML texts made safe to parse.

#include <string>
#include <string_view>

#include "XmlDocument.h"
#include "XmlNode.h"

// A new, empty document (no root element).
XmlDocument NewXmlDocument();
// A new document holding the parsed text; text that is not XML gives a document without a root
// element, which callers test for.
XmlDocument LoadXmlText(std::string_view text);
// The first node the XPath expression selects relative to the parent. When there is none and
// `create` is set, an element named by the expression is appended to the parent and returned;
// otherwise the null node. Raises EXmlError for an expression that does not compile, or when an
// element is to be made and the expression is not an element name.
XmlNode SelectOrAddNode(XmlNode parent, std::string_view xpathOrName, bool create);
// The attribute's value; empty when the attribute is absent.
std::string GetAttributeText(XmlNode element, std::string_view name);
// Adds the attribute or replaces its value.
void SetAttributeText(XmlNode element, std::string_view name, std::string_view value);
// The text with an XML declaration (naming GB2312 when it names no encoding) and, unless it has
// a document type, the document type <!DOCTYPE SC[<!ENTITY stdd "&amp;stdd;">]>, which lets a
// literal &stdd; in the text parse as itself. A declaration is recognised in the first 100
// characters; what it holds (the encoding, its closing "?>") is looked for in the declaration
// itself, so one spread over several lines is completed correctly, and the encoding is put
// right after the version, where XML requires it.
std::string NormalizeXmlText(std::string_view text);
// LoadXmlText of NormalizeXmlText of the text.
XmlDocument LoadForeignXml(std::string_view text);
