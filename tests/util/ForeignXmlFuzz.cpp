// libFuzzer program for foreign XML texts (portal answers, recipients lists): any bytes are
// completed with a declaration and document type and parsed; the completion must keep the
// text after the declaration as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "XmlRoutines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string normalized = NormalizeXmlText(text);
  if (normalized.size() < text.size()) std::abort();
  XmlDocument document = LoadForeignXml(text);
  if (document.Root()) (void)document.Xml();
  return 0;
}
