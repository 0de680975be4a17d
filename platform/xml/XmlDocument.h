#pragma once
// An XML document in memory: parsed from a text or a file, or built from scratch; nodes are
// selected with XPath and the whole document or any element can be written back as text.
//
// Texts inside the program are UTF-8, so a text is parsed as UTF-8 whatever its declaration
// says (it is already decoded), while a file is decoded by its declaration. Parsing is safe for
// outside input (see XmlParser.h): no network, no external entities or DTDs, entity expansion
// kept within libxml2's limits, and at most MaxSize bytes of text or file.
//
// A parse never raises for malformed input: the document then has no root element and
// ParseError() tells why. The document owns all its nodes; XmlNode handles are valid while it
// lives (and while the node stays in it).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "XmlNode.h"
#include "XmlParseError.h"

struct _xmlDoc;

class XmlDocument {
 public:
  // The largest text or file that is parsed: 16 MiB, far above any settings, language or
  // message document, and small enough that a hostile input cannot exhaust memory.
  static constexpr std::size_t MaxSize = 16 * 1024 * 1024;

  // An empty document without a root element.
  XmlDocument();
  // Parses UTF-8 text, ignoring the encoding its declaration names.
  static XmlDocument Parse(std::string_view text);
  // Parses a file, honouring its declared encoding (GB2312/GBK, Big5, UTF-8, UTF-16, ...).
  static XmlDocument Load(const std::string& fileName);

  XmlDocument(XmlDocument&& other) noexcept;
  XmlDocument& operator=(XmlDocument&& other) noexcept;
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;
  ~XmlDocument();

  // Why the parse failed; Code 0 for a parsed or newly made document.
  const XmlParseError& ParseError() const { return FParseError; }
  // The root element; a null node when there is none.
  XmlNode Root() const;
  // Makes the root element of a document that has none; raises EXmlError when it has one or the
  // name is not an XML name.
  XmlNode CreateRoot(std::string_view name);

  // The nodes an XPath expression selects from the document, in document order; raises
  // EXmlError when the expression does not compile or does not select nodes.
  std::vector<XmlNode> SelectNodes(std::string_view xpath) const;
  // The first of those nodes; a null node when there is none.
  XmlNode SelectSingleNode(std::string_view xpath) const;

  // The document as UTF-8 text, with an XML declaration naming UTF-8.
  std::string Xml() const;

 private:
  XmlDocument(std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> document, XmlParseError error);
  // The tree; raises EXmlError on a moved-from document.
  _xmlDoc* Document() const;
  XmlNode DocumentNode() const;

  std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> FDocument;
  XmlParseError FParseError;
};
