// libFuzzer entry for the wire decoder: any bytes must decode or raise EWireError, and whatever
// decodes as a value must encode again, to bytes that read back to the same encoding: the
// encoder's own checks refuse nothing that the decoder reads.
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
  Variant value;
  try {
    value = codec.DecodeValue(body);
  } catch (const EWireError&) {
    return 0;
  }
  // Doubles that came in a shorter form take nine bytes again, so only an input of at most half
  // the frame limit is sure to fit once more.
  if (size > codec.Limits().MaxFrame / 2) return 0;
  std::string stored = codec.EncodeValue(value);
  if (codec.EncodeValue(codec.DecodeValue(stored)) != stored) __builtin_trap();
  return 0;
}
