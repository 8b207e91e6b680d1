// The tune parser over any bytes: a tune or "Illegal function call", never more than ten
// minutes of sound, and a tune it accepts synthesises (at a low rate, to keep runs short)
// into exactly the samples its length asks for.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/runtime/tune.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view mml(reinterpret_cast<const char*>(data), size);
    scrivex::Tune tune;
    try {
        tune = scrivex::parseTune(mml);
    } catch (const scrivex::PlatformError& e) {
        if (e.number() != 5) std::abort();
        return 0;
    }
    const double ms = tune.durationMs();
    if (!(ms >= 0 && ms <= scrivex::kMaxTuneMs)) std::abort();
    constexpr int kRate = 100;
    const auto pcm = scrivex::synthesiseTune(tune, kRate);
    if (pcm.size() != static_cast<std::size_t>(std::llround(ms * kRate / 1000))) std::abort();
    return 0;
}
