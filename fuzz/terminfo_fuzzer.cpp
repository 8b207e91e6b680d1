// Expands arbitrary terminfo parameterised strings with arbitrary parameters: no undefined
// arithmetic, no runaway output.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/term/ansi_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    int p1 = 0, p2 = 0;
    std::memcpy(&p1, data, 4);
    std::memcpy(&p2, data + 4, 4);
    std::string_view cap(reinterpret_cast<const char*>(data + 8), size - 8);
    std::string out = scrivex::expandCapability(cap, p1, p2);
    // No piece of a capability writes more than a number with a two-digit width.
    if (out.size() > 100 * (cap.size() + 1)) __builtin_trap();
    return 0;
}
