// libFuzzer target: see fuzz/FuzzEntries.h.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return wg::fuzz::consoleLine(data, size);
}
