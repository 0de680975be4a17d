#pragma once
// One parse of outside XML into a libxml2 tree, done safely: nothing is fetched from the network
// or the file system on the document's behalf (a document declaring an external entity is
// refused; an external DTD is never loaded), entities declared inside the document are expanded
// under libxml2's amplification limits (a "billion laughs" document is refused), and input larger
// than XmlDocument::MaxSize is refused before parsing. libxml2's own messages go to ParseError()
// and never to standard error.
//
// libxml2 appends each expansion of a declared entity to the text before it by copying that
// text, so many references, or references to long or nested entities, cost time growing with
// the square of the text, and its own amplification limits let a small document expand to tens
// of megabytes that way. A document is therefore refused when it refers to declared entities
// more than MaxEntityReferences times, or when their expansions (nested references included)
// come to more than MaxEntityText bytes in all. References to the predefined entities (&amp;
// &lt; &gt; &quot; &apos;) are not counted.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "XmlParseError.h"

struct _xmlDoc;
struct _xmlEntity;

class XmlParser {
 public:
  using TDocumentPtr = std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)>;

  static constexpr int MaxEntityReferences = 1000;
  static constexpr std::size_t MaxEntityText = 1024 * 1024;

  XmlParser();

  // Parses text that is already decoded: read as UTF-8 whatever its declaration says.
  void ParseText(std::string_view text);
  // Parses a file in the encoding its declaration names (UTF-8 without one; UTF-16 by its
  // byte-order mark). A file declaring GB2312 is read as GBK, the superset that files written
  // as "GB2312" on Chinese systems actually hold.
  void ParseFile(const std::string& fileName);

  // The parsed tree, handed over to the caller; empty when the parse failed.
  TDocumentPtr TakeDocument();
  const XmlParseError& Error() const { return FError; }

 private:
  void ParseBytes(std::string_view bytes, const char* encoding, const std::string& fileName);
  bool ReadFile(const std::string& fileName, std::string& bytes);
  void Fail(int code, std::string reason);
  bool EntitiesTooMuch() const;
  // The size of an internal entity's text with its nested references expanded, computed once
  // per entity; more than MaxEntityText for a cycle or a chain of references deeper than any
  // real document has.
  std::size_t ExpandedSize(_xmlEntity* entity, int depth);
  // Handlers of the parse (the parser context's private pointer is the XmlParser): entity
  // declarations, where external entities are refused, and entity look-ups, which are counted.
  static void OnEntityDeclaration(void* context, const unsigned char* name, int type,
                                  const unsigned char* publicId, const unsigned char* systemId,
                                  unsigned char* content);
  static _xmlEntity* OnEntityReference(void* context, const unsigned char* name);

  TDocumentPtr FDocument;
  XmlParseError FError;
  std::optional<std::string> FRefusedEntity;
  int FEntityReferences = 0;
  std::size_t FEntityText = 0;
  std::unordered_map<const _xmlEntity*, std::size_t> FEntitySizes;
};
