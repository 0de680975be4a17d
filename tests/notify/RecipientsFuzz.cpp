// libFuzzer program for recipients lists: any bytes are read as a list; a list that was read is
// written and read again, and must come back with the same recipients.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "EXmlError.h"
#include "TRecipientsXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<TRecipient> recipients = TRecipientsXml::Read(text);
  std::erase_if(recipients, [](const TRecipient& r) { return r.ID.empty(); });
  std::string written;
  try {
    written = TRecipientsXml::Write(recipients);
  } catch (const EXmlError&) {
    return 0;  // a text XML cannot hold
  }
  const std::vector<TRecipient> again = TRecipientsXml::Read(written);
  if (again.size() != recipients.size()) std::abort();
  for (size_t i = 0; i < again.size(); ++i)
    if (again[i].ID != recipients[i].ID || again[i].Name != recipients[i].Name) std::abort();
  return 0;
}
