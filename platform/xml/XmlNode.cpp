/*
 * Implements XmlNode as a thin handle over a libxml2 node pointer. Each operation first goes
 * through Node(), which raises for the null handle, or through Element() when only an element will
 * do. Reads walk libxml2's child and property lists into vectors of new handles. Writes check
 * names and text with CheckXmlName and CheckXmlText before touching the tree, and copy each
 * string_view into a std::string because libxml2 wants NUL-terminated input. XPath selection runs
 * under an XmlErrorTrap, so a compile error becomes the exception's reason.
 */
#include "XmlNode.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <memory>

#include "EXmlError.h"
#include "XmlErrorTrap.h"
#include "XmlText.h"

namespace {

const xmlChar* XmlChars(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// Takes ownership of a libxml2-allocated string and frees it with xmlFree even if building the
// std::string throws; a null pointer gives an empty string.
std::string TakeText(xmlChar* text) {
  std::unique_ptr<xmlChar, void (*)(void*)> owned(text, xmlFree);
  return owned ? std::string(reinterpret_cast<const char*>(owned.get())) : std::string();
}

// Joins the namespace prefix and the local name, so prefix "xsl" and name "template" give
// "xsl:template"; a node without a prefix gives its bare name.
std::string QualifiedName(const xmlNode* node) {
  std::string name = node->name ? reinterpret_cast<const char*>(node->name) : "";
  if (node->ns && node->ns->prefix) return reinterpret_cast<const char*>(node->ns->prefix) + (":" + name);
  return name;
}

}  // namespace

_xmlNode* XmlNode::Node() const {
  if (!FNode) throw EXmlError("Operation on a null XML node");
  return FNode;
}

_xmlNode* XmlNode::Element() const {
  // Name() is used only for the message, and Node() has already ruled out the null handle.
  if (Node()->type != XML_ELEMENT_NODE) throw EXmlError("XML node " + Name() + " is not an element");
  return FNode;
}

XmlNodeKind XmlNode::Kind() const {
  switch (Node()->type) {
    case XML_ELEMENT_NODE: return XmlNodeKind::Element;
    case XML_ATTRIBUTE_NODE: return XmlNodeKind::Attribute;
    case XML_TEXT_NODE: return XmlNodeKind::Text;
    case XML_CDATA_SECTION_NODE: return XmlNodeKind::CData;
    case XML_COMMENT_NODE: return XmlNodeKind::Comment;
    case XML_PI_NODE: return XmlNodeKind::ProcessingInstruction;
    case XML_DOCUMENT_NODE: return XmlNodeKind::Document;
    default: return XmlNodeKind::Other;
  }
}

std::string XmlNode::Name() const {
  // Elements, attributes and processing instructions fall through to QualifiedName, which gives a
  // processing instruction's target.
  switch (Kind()) {
    case XmlNodeKind::Text: return "#text";
    case XmlNodeKind::CData: return "#cdata-section";
    case XmlNodeKind::Comment: return "#comment";
    case XmlNodeKind::Document: return "#document";
    default: return QualifiedName(FNode);
  }
}

std::string XmlNode::Text() const { return TakeText(xmlNodeGetContent(Node())); }

void XmlNode::SetText(std::string_view text) {
  xmlNode* node = Node();
  CheckXmlText(text);
  std::string copy(text);
  // An attribute is set through its owner element with the same namespace and name, which replaces
  // its value.
  if (node->type == XML_ATTRIBUTE_NODE) {
    xmlSetNsProp(node->parent, node->ns, node->name, XmlChars(copy));
    return;
  }
  if (node->type != XML_ELEMENT_NODE) {
    xmlNodeSetContent(node, XmlChars(copy));  // a text-like node takes its content literally
    return;
  }
  // The children are cleared first and a text node built with an explicit length is appended,
  // because setting an element's content directly would take each & in the text as the start of an
  // entity reference.
  xmlNodeSetContent(node, nullptr);  // frees the children
  xmlNode* child = xmlNewDocTextLen(node->doc, XmlChars(copy), static_cast<int>(copy.size()));
  if (!child) throw std::bad_alloc();
  xmlAddChild(node, child);
}

std::vector<XmlNode> XmlNode::Attributes() const {
  std::vector<XmlNode> attributes;
  // A node that is not an element answers an empty list instead of raising.
  if (Node()->type != XML_ELEMENT_NODE) return attributes;
  for (xmlAttr* attribute = FNode->properties; attribute; attribute = attribute->next)
    attributes.push_back(XmlNode(reinterpret_cast<xmlNode*>(attribute)));
  return attributes;
}

XmlNode XmlNode::AttributeNode(std::string_view name) const {
  for (const XmlNode& attribute : Attributes())
    if (QualifiedName(attribute.FNode) == name) return attribute;
  return XmlNode();
}

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
  XmlNode attribute = AttributeNode(name);
  if (!attribute) return std::nullopt;
  return attribute.Text();
}

void XmlNode::SetAttribute(std::string_view name, std::string_view value) {
  xmlNode* element = Element();
  CheckXmlName(name);
  CheckXmlText(value);
  // An attribute that already exists gets its new value through SetText.
  if (XmlNode existing = AttributeNode(name)) return existing.SetText(value);
  std::string nameCopy(name), valueCopy(value);
  if (!xmlSetProp(element, XmlChars(nameCopy), XmlChars(valueCopy))) throw std::bad_alloc();
}

std::vector<XmlNode> XmlNode::Children() const {
  std::vector<XmlNode> children;
  for (xmlNode* child = Node()->children; child; child = child->next) children.push_back(XmlNode(child));
  return children;
}

XmlNode XmlNode::AppendElement(std::string_view name) {
  xmlNode* element = Element();
  CheckXmlName(name);
  std::string copy(name);
  xmlNode* child = xmlNewDocNode(element->doc, nullptr, XmlChars(copy), nullptr);
  if (!child) throw std::bad_alloc();
  xmlAddChild(element, child);
  return XmlNode(child);
}

std::vector<XmlNode> XmlNode::SelectNodes(std::string_view xpath) const {
  xmlNode* node = Node();
  std::string expression(xpath);
  // The trap is declared before context and result, so it outlives both and catches the compile
  // error reported here.
  XmlErrorTrap trap;
  std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContext*)> context(xmlXPathNewContext(node->doc),
                                                                       xmlXPathFreeContext);
  if (!context) throw std::bad_alloc();
  // Relative paths such as "R1/@ID" start at this node; absolute paths still start at the
  // document.
  context->node = node;
  std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObject*)> result(
      xmlXPathEvalExpression(XmlChars(expression), context.get()), xmlXPathFreeObject);
  if (!result) throw EXmlError("Invalid XPath expression '" + expression + "': " + trap.FirstError().Reason);
  // Expressions that yield a number, string or boolean, such as "count(*)", are refused here.
  if (result->type != XPATH_NODESET) throw EXmlError("XPath expression '" + expression + "' does not select nodes");
  std::vector<XmlNode> nodes;
  xmlNodeSet* set = result->nodesetval;
  // nodesetval may be null for an empty result; the loop condition covers that.
  for (int i = 0; set && i < set->nodeNr; ++i) {
    // Namespace nodes are copies that live only as long as the result; they are left out.
    if (set->nodeTab[i]->type != XML_NAMESPACE_DECL) nodes.push_back(XmlNode(set->nodeTab[i]));
  }
  return nodes;
}

XmlNode XmlNode::SelectSingleNode(std::string_view xpath) const {
  std::vector<XmlNode> nodes = SelectNodes(xpath);
  return nodes.empty() ? XmlNode() : nodes.front();
}

std::string XmlNode::Xml() const {
  xmlNode* node = Node();
  std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)> buffer(xmlBufferCreate(), xmlBufferFree);
  // XML_SAVE_NO_DECL leaves out the declaration, and without XML_SAVE_FORMAT no indentation is
  // added.
  xmlSaveCtxt* save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
  if (!save) throw std::bad_alloc();
  xmlSaveTree(save, node);
  xmlSaveClose(save);
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                   static_cast<std::size_t>(xmlBufferLength(buffer.get())));
  // libxml2 writes an attribute as it stands inside a tag, with a leading space (' ID="u1"');
  // dropping that space gives ID="u1".
  if (node->type == XML_ATTRIBUTE_NODE && text.starts_with(' ')) text.erase(0, 1);
  return text;
}
