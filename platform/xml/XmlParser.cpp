/*
 * Runs one libxml2 parse over bytes held in memory, with SAX hooks that police entities, and keeps
 * either the resulting tree or an XmlParseError. ParseText and ParseFile both end in ParseBytes;
 * ParseFile first reads the file through ReadFile under the size limit and picks an encoding
 * override. During the parse, OnEntityDeclaration stops it at the first external entity, and
 * OnEntityReference tallies internal entity use through ExpandedSize, which memoises sizes in
 * FEntitySizes. Afterwards ParseBytes checks a refused entity, then the entity totals, then
 * well-formedness. The counters are never reset, so one XmlParser serves one parse.
 */
#include "XmlParser.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "XmlDocument.h"
#include "XmlErrorTrap.h"

namespace {

// No network, entities substituted (only internal ones can be: see OnEntityDeclaration), no DTD
// loading or validation, no XML_PARSE_HUGE so that libxml2's limits on entity amplification,
// depth and text sizes stay in force; reports go to the error trap only.
constexpr int ParseOptions = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The function-local static runs xmlInitParser once; C++ makes the static's initialisation
// thread-safe.
void InitLibrary() {
  static const bool ready = (xmlInitParser(), true);
  (void)ready;
}

// The encoding named in an XML declaration at the very start of the bytes; empty without one.
std::string DeclaredEncoding(std::string_view bytes) {
  // For <?xml version="1.0" encoding='GB2312'?> the search finds "encoding", then the next quote
  // of either kind, and answers GB2312. Without "?>" the whole input is searched; a byte-order
  // mark before "<?xml" gives empty.
  if (!bytes.starts_with("<?xml")) return {};
  std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  std::size_t open = declaration.find_first_of("\"'", at);
  if (open == std::string_view::npos) return {};
  std::size_t close = declaration.find(declaration[open], open + 1);
  if (close == std::string_view::npos) return {};
  return std::string(declaration.substr(open + 1, close - open - 1));
}

const char* FileEncodingOverride(std::string_view bytes) {
  // Only a GB2312 declaration, in any letter case, gets an override; every other file passes null,
  // so libxml2 takes the encoding from the declaration or the byte-order mark.
  return strcasecmp(DeclaredEncoding(bytes).c_str(), "GB2312") == 0 ? "GBK" : nullptr;
}

}  // namespace

XmlParser::XmlParser() : FDocument(nullptr, xmlFreeDoc) {}

void XmlParser::OnEntityDeclaration(void* context, const xmlChar* name, int type, const xmlChar* publicId,
                                    const xmlChar* systemId, xmlChar* content) {
  // Internal entities go to the standard SAX2 handler, which records them for later look-up.
  if (type == XML_INTERNAL_GENERAL_ENTITY || type == XML_INTERNAL_PARAMETER_ENTITY) {
    xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
    return;
  }
  // An external entity stops the parse before anything could be read for it.
  auto* parserContext = static_cast<xmlParserCtxt*>(context);
  auto* parser = static_cast<XmlParser*>(parserContext->_private);
  // Only the first refused name is kept, for the error message.
  if (!parser->FRefusedEntity) parser->FRefusedEntity = name ? reinterpret_cast<const char*>(name) : "";
  xmlStopParser(parserContext);
}

xmlEntity* XmlParser::OnEntityReference(void* context, const xmlChar* name) {
  auto* parserContext = static_cast<xmlParserCtxt*>(context);
  auto* parser = static_cast<XmlParser*>(parserContext->_private);
  // Predefined entities and unknown names are returned without being counted.
  xmlEntity* entity = xmlSAX2GetEntity(context, name);
  if (entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
    ++parser->FEntityReferences;
    // Each reference adds the entity's full expanded size, so ten references to a 200-byte entity
    // add 2000 bytes to FEntityText.
    parser->FEntityText += parser->ExpandedSize(entity, 0);
    if (parser->EntitiesTooMuch()) xmlStopParser(parserContext);
  }
  return entity;
}

// Passing an encoding makes ParseBytes set XML_PARSE_IGNORE_ENC, so the text's declaration is
// disregarded.
void XmlParser::ParseText(std::string_view text) { ParseBytes(text, "UTF-8", {}); }

void XmlParser::ParseFile(const std::string& fileName) {
  std::string bytes;
  // When the read fails, ReadFile has already recorded the error and nothing is parsed.
  if (ReadFile(fileName, bytes)) ParseBytes(bytes, FileEncodingOverride(bytes), fileName);
}

XmlParser::TDocumentPtr XmlParser::TakeDocument() {
  // The member is left holding an empty pointer with the same deleter, so a second call answers
  // empty.
  return std::exchange(FDocument, TDocumentPtr(nullptr, xmlFreeDoc));
}

void XmlParser::Fail(int code, std::string reason) {
  // Dropping the tree keeps the rule that a failed parse hands over no document.
  FDocument.reset();
  FError = XmlParseError{code, std::move(reason), 0, 0};
}

bool XmlParser::EntitiesTooMuch() const {
  return FEntityReferences > MaxEntityReferences || FEntityText > MaxEntityText;
}

std::size_t XmlParser::ExpandedSize(xmlEntity* entity, int depth) {
  constexpr int MaxDepth = 64;
  constexpr std::size_t TooMuch = MaxEntityText + 1;
  if (auto known = FEntitySizes.find(entity); known != FEntitySizes.end()) return known->second;
  if (depth > MaxDepth) return TooMuch;
  // Because the entity is marked as too large before its references are followed, a cycle such as
  // a referring to b and b referring to a comes back over the limit instead of recursing forever.
  FEntitySizes[entity] = TooMuch;  // what a reference back to this entity while it is measured costs
  std::string_view text = entity->content ? reinterpret_cast<const char*>(entity->content) : "";
  std::size_t size = text.size();
  // The scan stops once the total passes MaxEntityText. For content "&b;&b;" with a 10-byte b, the
  // size is 6 + 10 + 10 = 26, and b is measured only once.
  for (std::size_t at = text.find('&'); at != std::string_view::npos && size <= MaxEntityText;
       at = text.find('&', at + 1)) {
    std::size_t end = text.find(';', at);
    if (end == std::string_view::npos) break;
    std::string name(text.substr(at + 1, end - at - 1));
    xmlEntity* inner = xmlGetDocEntity(entity->doc, reinterpret_cast<const xmlChar*>(name.c_str()));
    if (inner && inner->etype == XML_INTERNAL_GENERAL_ENTITY) size += ExpandedSize(inner, depth + 1);
  }
  // Clamping to MaxEntityText + 1 keeps the sums of memoised sizes small, so adding them cannot
  // overflow.
  return FEntitySizes[entity] = std::min(size, TooMuch);
}

bool XmlParser::ReadFile(const std::string& fileName, std::string& bytes) {
  std::error_code error;
  // The size is checked before reading only for a regular file; errors go to error_code, so a
  // missing file falls through to the open and is reported as unreadable.
  if (std::filesystem::is_regular_file(fileName, error) &&
      std::filesystem::file_size(fileName, error) > XmlDocument::MaxSize) {
    Fail(XmlParseError::TooLarge, "File " + fileName + " is larger than the XML size limit");
    return false;
  }
  std::ifstream stream(fileName, std::ios::binary);
  char chunk[65536];
  // Reading stops once more than MaxSize bytes are held, so a larger stream is cut short and then
  // refused by the size check in ParseBytes.
  while (stream && bytes.size() <= XmlDocument::MaxSize) {
    stream.read(chunk, sizeof chunk);
    bytes.append(chunk, static_cast<std::size_t>(stream.gcount()));
  }
  // End of file sets failbit, not badbit, so only a failed open or an unrecoverable stream error
  // counts as unreadable.
  if (!stream.is_open() || stream.bad()) {
    Fail(XmlParseError::Unreadable, "Cannot read file " + fileName);
    return false;
  }
  return true;
}

void XmlParser::ParseBytes(std::string_view bytes, const char* encoding, const std::string& fileName) {
  if (bytes.size() > XmlDocument::MaxSize)
    return Fail(XmlParseError::TooLarge, "XML text is larger than the size limit");
  // An empty input is refused here with libxml2's own empty-document code.
  if (bytes.empty()) return Fail(XML_ERR_DOCUMENT_EMPTY, "Document is empty");
  InitLibrary();
  // The trap is declared before the context, so it catches every report of this parse and ends
  // after the context is freed.
  XmlErrorTrap trap;
  std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxt*)> context(
      xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())), xmlFreeParserCtxt);
  if (!context) return Fail(XML_ERR_NO_MEMORY, "Cannot create the XML parser");
  // With an encoding given, the declaration is ignored and the named handler is switched in; a
  // name with no handler makes no switch.
  xmlCtxtUseOptions(context.get(), ParseOptions | (encoding ? XML_PARSE_IGNORE_ENC : 0));
  if (xmlCharEncodingHandler* handler = encoding ? xmlFindCharEncodingHandler(encoding) : nullptr)
    xmlSwitchToEncoding(context.get(), handler);
  // The static hooks find this XmlParser through _private.
  context->_private = this;
  context->sax->entityDecl = OnEntityDeclaration;
  context->sax->getEntity = OnEntityReference;
  if (!fileName.empty() && context->input && !context->input->filename)
    context->input->filename = reinterpret_cast<char*>(xmlCharStrdup(fileName.c_str()));
  xmlParseDocument(context.get());
  // The tree is taken out of the context even on failure, so freeing the context does not free it,
  // and Fail can release it.
  FDocument.reset(std::exchange(context->myDoc, nullptr));
  // The refusals are checked before well-formedness, so a stopped parse reports why it was
  // stopped.
  if (FRefusedEntity)
    return Fail(XmlParseError::ExternalEntity, "External entity '" + *FRefusedEntity + "' is not allowed");
  if (EntitiesTooMuch())
    return Fail(XmlParseError::EntityExpansion, "Entity references beyond " + std::to_string(MaxEntityReferences) +
                                                    " references or " + std::to_string(MaxEntityText) + " bytes");
  if (context->wellFormed && FDocument) return;
  FDocument.reset();
  FError = trap.FirstError();
  // A malformed document with no captured error still fails, with a general reason.
  if (!FError.Failed()) FError = XmlParseError{XML_ERR_INTERNAL_ERROR, "Document is not well-formed", 0, 0};
}
