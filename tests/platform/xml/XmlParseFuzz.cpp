// libFuzzer entry for parsing text: any bytes must parse or fail with a reason, and whatever
// parses must answer selections, give its texts and write itself out again as a document that
// parses back.
#include <cstdint>
#include <cstdlib>

#include "XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XmlDocument document = XmlDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (document.ParseError().Failed() != !document.Root()) std::abort();
  if (!document.Root()) return 0;
  for (const XmlNode& node : document.SelectNodes("//*|//@*")) {
    node.Name();
    node.Text();
    node.Xml();
  }
  if (XmlDocument::Parse(document.Xml()).ParseError().Failed()) std::abort();
  return 0;
}
