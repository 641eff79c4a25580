// content/links.toml: the addresses of the privacy policy and of the game's store page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct LinkContent {
    std::string privacyPolicy;
    std::string storePage;
};

// Each address must be an https address without spaces or control characters.
LinkContent ParseLinksContent(std::string_view text, const std::string& sourceName);
LinkContent LoadLinksContent(const std::filesystem::path& file);
