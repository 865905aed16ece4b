// libFuzzer target: the workbench document reader.  Every input must give a
// parameter object or a message; a document that reads must write and read
// again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto param = gridkit::ReadDocument(std::span<const uint8_t>(data, size), error);
  if (!param) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::vector<uint8_t> once = gridkit::WriteDocument(*param);
  auto again = gridkit::ReadDocument(std::span<const uint8_t>(once), error);
  if (!again) std::abort();
  if (gridkit::WriteDocument(*again) != once) std::abort();
  return 0;
}
