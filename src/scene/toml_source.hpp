// Reading a content file with toml++: what every content reader shares. Problems throw
// ContentError naming the file, the line and the key.
#pragma once

#include <toml++/toml.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace TomlSource {
int LineOf(const toml::source_region& region);
// The whole file as text; "(file)" "cannot be read" when it cannot be opened.
std::string ReadFile(const std::filesystem::path& file);
// The parsed document; a syntax error is reported as key "(syntax)" at its line.
toml::table Parse(std::string_view text, const std::string& sourceName);
} // namespace TomlSource
