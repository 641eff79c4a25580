// Arbitrary bytes as one content file (the reader is chosen at build time): every input gives
// the content, or one ContentError whose message is a single line naming the file; never
// another exception, a crash, a hang or a leak.
#include "scene/animation_content.hpp"
#include "scene/car_builder.hpp"
#include "scene/content.hpp"
#include "scene/environment_content.hpp"
#include "scene/traffic_builder.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
void Read(std::string_view text) {
    const std::string name = "content/fuzz.toml";
#if defined(LANERUSH_FUZZ_CARS)
    ParseCarsContent(text, name);
#elif defined(LANERUSH_FUZZ_SOUNDS)
    ParseSoundsContent(text, name);
#elif defined(LANERUSH_FUZZ_TRAFFIC)
    ParseTrafficContent(text, name);
#elif defined(LANERUSH_FUZZ_ENVIRONMENTS)
    ParseEnvironmentsContent(text, name);
#elif defined(LANERUSH_FUZZ_ANIMATIONS)
    ParseAnimationsContent(text, name);
#else
#error "choose the content file to fuzz"
#endif
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Read(text);
    } catch (const ContentError& e) {
        const std::string message = e.what();
        if (message.rfind("content/fuzz.toml:", 0) != 0) std::abort();
        if (message.find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
