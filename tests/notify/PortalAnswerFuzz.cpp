// libFuzzer program for the portal's answer: any bytes are read for their status and users;
// every user read has a code.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TPortalAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string description;
  (void)TPortalAnswer::Succeeded(text, description);
  const Variant users = TPortalAnswer::Users(text);
  if (users.IsBlank()) return 0;
  for (int i = users.LowBound(); i <= users.HighBound(); ++i)
    if (VarToStr(users[i][0]).empty()) std::abort();
  return 0;
}
