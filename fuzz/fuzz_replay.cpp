// Arbitrary bytes as an input recording: refused with one line, or read into a recording that
// writes back to the very same text; never a crash, a hang or a leak.
#include "app/replay.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<Replay> replay = ParseReplay(text, error);
    if (!replay) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const std::string written = WriteReplay(*replay);
    std::string again;
    std::optional<Replay> back = ParseReplay(written, again);
    if (!back || WriteReplay(*back) != written) std::abort();
    return 0;
}
