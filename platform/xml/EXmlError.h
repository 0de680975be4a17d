#pragma once
// Raised by the XML layer for misuse: an XPath expression that does not compile or selects no
// nodes, a name or text that cannot stand in XML, an operation on a null node. Malformed input
// to a parse is never raised; it is reported by the document's ParseError().

#include <stdexcept>

class EXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
