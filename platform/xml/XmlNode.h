#pragma once
// A node of an XmlDocument: an element, an attribute, a text or another kind of node. A handle,
// cheap to copy, that does not own the node; it stays valid while its document lives and the
// node stays in it (setting an element's text removes the element's former children). A
// default-made handle is the null node: it converts to false, and every other operation on it
// raises EXmlError.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

enum class XmlNodeKind { Element, Attribute, Text, CData, Comment, ProcessingInstruction, Document, Other };

class XmlNode {
 public:
  XmlNode() = default;

  explicit operator bool() const { return FNode != nullptr; }
  bool operator==(const XmlNode& other) const = default;

  XmlNodeKind Kind() const;
  // The node's name as the DOM gives it: the qualified tag or attribute name ("Root",
  // "xsl:template"), "#text", "#cdata-section", "#comment", a processing instruction's target.
  std::string Name() const;
  // The text: an attribute's value, or all the text inside an element (entities expanded).
  std::string Text() const;
  // Replaces the text: an attribute's value, or an element's children by one text node. Raises
  // EXmlError for text XML cannot hold (see CheckXmlText).
  void SetText(std::string_view text);

  // The attributes of an element, in document order (none for other nodes).
  std::vector<XmlNode> Attributes() const;
  // The attribute of that qualified name; a null node when there is none.
  XmlNode AttributeNode(std::string_view name) const;
  // The value of the attribute of that name; nothing when there is no such attribute.
  std::optional<std::string> Attribute(std::string_view name) const;
  // Adds the attribute to an element or replaces its value. Raises EXmlError when this is not an
  // element, or the name or value cannot stand in XML.
  void SetAttribute(std::string_view name, std::string_view value);

  // The child nodes, in document order (texts and comments included).
  std::vector<XmlNode> Children() const;
  // Makes an element of that name and appends it to this element's children. Raises EXmlError
  // when this is not an element or the name is not an XML name.
  XmlNode AppendElement(std::string_view name);

  // The nodes an XPath expression selects, evaluated with this node as the context node, in
  // document order. Raises EXmlError when the expression does not compile or does not select
  // nodes.
  std::vector<XmlNode> SelectNodes(std::string_view xpath) const;
  // The first of those nodes; a null node when there is none.
  XmlNode SelectSingleNode(std::string_view xpath) const;

  // The node as UTF-8 text, with no declaration and no added white space: an element with all it
  // holds ("<R1 ID=\"u1\"/>"), an attribute as name="value".
  std::string Xml() const;

 private:
  friend class XmlDocument;
  explicit XmlNode(_xmlNode* node) : FNode(node) {}
  // The node; raises EXmlError for the null node.
  _xmlNode* Node() const;
  _xmlNode* Element() const;

  _xmlNode* FNode = nullptr;
};
