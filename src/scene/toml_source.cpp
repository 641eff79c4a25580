#include "scene/toml_source.hpp"

#include "scene/content_error.hpp"

#include <fstream>
#include <sstream>

namespace TomlSource {
int LineOf(const toml::source_region& region) {
    return static_cast<int>(region.begin.line);
}

std::string ReadFile(const std::filesystem::path& file) {
    // A folder opens as a stream on Linux and reads as nothing; say it cannot be read rather
    // than report a file with no content.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw ContentError(file.string(), 0, "(file)", "cannot be read: it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), 0, "(file)", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ContentError(file.string(), 0, "(file)", "cannot be read");
    return text.str();
}

toml::table Parse(std::string_view text, const std::string& sourceName) {
    try {
        return toml::parse(text, sourceName);
    } catch (const toml::parse_error& e) {
        throw ContentError(sourceName, LineOf(e.source()), "(syntax)",
                           std::string(e.description()));
    }
}
} // namespace TomlSource
