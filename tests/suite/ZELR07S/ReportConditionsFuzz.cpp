// libFuzzer program for the reading of a job's report conditions: any bytes a client could
// store as a job array, decoded as the runner decodes them and read as the report reads them.
// A reading may refuse the values with an exception; it must never crash or misbehave.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TReportConditions.h"
#include "WireCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    Variant job = WireCodec().DecodeValue(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!job.IsArray() || job.DimCount() != 1 || job.LowBound(1) > 1 || job.HighBound(1) < 2) return 0;
    TReportConditions conditions(job.At(1), job.At(2));
  } catch (const std::exception&) {
  }
  return 0;
}
