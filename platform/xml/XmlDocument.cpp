/*
 * Owns a libxml2 document tree through a unique_ptr whose deleter is xmlFreeDoc. The tree is freed
 * when the XmlDocument goes, and a move leaves the source without a tree. Parse and Load run an
 * XmlParser and take over its tree along with its error. When the parser yields no tree, a fresh
 * empty document is made, so a failed parse still gives a usable object. Every accessor goes
 * through Document(), which raises on a moved-from object, and XPath queries start from the
 * document node.
 */
#include "XmlDocument.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <utility>

#include "EXmlError.h"
#include "XmlParser.h"
#include "XmlText.h"

namespace {

// The tree holds UTF-8; saying so makes libxml2 write characters as they are, not as references.
void MarkUtf8(xmlDoc* document) {
  // The old encoding string is owned by the tree, so it is freed before being replaced.
  if (document->encoding) xmlFree(const_cast<xmlChar*>(document->encoding));
  document->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
}

std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> NewDocument() {
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")),
                                                       xmlFreeDoc);
  // A null result from xmlNewDoc is reported as out of memory.
  if (!document) throw std::bad_alloc();
  MarkUtf8(document.get());
  return document;
}

}  // namespace

XmlDocument::XmlDocument() : FDocument(NewDocument()) {}

XmlDocument::XmlDocument(std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> document, XmlParseError error)
    : FDocument(document ? std::move(document) : NewDocument()), FParseError(std::move(error)) {
  // Parsed trees are marked as well, since the encoding they declare may be another.
  MarkUtf8(FDocument.get());
}

XmlDocument XmlDocument::Parse(std::string_view text) {
  XmlParser parser;
  parser.ParseText(text);
  return XmlDocument(parser.TakeDocument(), parser.Error());
}

XmlDocument XmlDocument::Load(const std::string& fileName) {
  XmlParser parser;
  parser.ParseFile(fileName);
  return XmlDocument(parser.TakeDocument(), parser.Error());
}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept = default;
XmlDocument::~XmlDocument() = default;

_xmlDoc* XmlDocument::Document() const {
  if (!FDocument) throw EXmlError("The document has been moved away");
  return FDocument.get();
}

XmlNode XmlDocument::Root() const { return XmlNode(xmlDocGetRootElement(Document())); }

XmlNode XmlDocument::CreateRoot(std::string_view name) {
  // A document takes only one root element, so this works only while the document has none.
  if (Root()) throw EXmlError("The document already has a root element");
  CheckXmlName(name);
  std::string copy(name);
  xmlNode* root = xmlNewDocNode(Document(), nullptr, reinterpret_cast<const xmlChar*>(copy.c_str()), nullptr);
  if (!root) throw std::bad_alloc();
  xmlDocSetRootElement(Document(), root);
  return XmlNode(root);
}

// libxml2's document struct begins like a node, which lets XPath start above the root element.
XmlNode XmlDocument::DocumentNode() const { return XmlNode(reinterpret_cast<xmlNode*>(Document())); }

std::vector<XmlNode> XmlDocument::SelectNodes(std::string_view xpath) const {
  return DocumentNode().SelectNodes(xpath);
}

XmlNode XmlDocument::SelectSingleNode(std::string_view xpath) const { return DocumentNode().SelectSingleNode(xpath); }

std::string XmlDocument::Xml() const {
  std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)> buffer(xmlBufferCreate(), xmlBufferFree);
  xmlSaveCtxt* save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_AS_XML);
  if (!save) throw std::bad_alloc();
  // xmlSaveClose flushes and frees the context, so the buffer is read only after it.
  xmlSaveDoc(save, Document());
  xmlSaveClose(save);
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}
