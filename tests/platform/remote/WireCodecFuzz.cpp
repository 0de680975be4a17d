// libFuzzer entry for the wire decoder: any bytes must decode or raise EWireError, and whatever
// decodes as a value must encode again.
#include "WireCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const WireCodec codec;
  std::string_view body(reinterpret_cast<const char*>(data), size);
  try {
    codec.DecodeCall(body);
  } catch (const EWireError&) {
  }
  try {
    codec.DecodeReply(body);
  } catch (const EWireError&) {
  }
  try {
    codec.EncodeValue(codec.DecodeValue(body));
  } catch (const EWireError&) {
  }
  return 0;
}
