/*
 * Turns the links file into a pair of checked addresses. Loading reads the file and passes its
 * text to the parser, which rejects unknown keys before fetching each address. The first problem
 * throws ContentError, so a caller gets both addresses or none.
 */
#include "scene/links_content.hpp"

#include "platform/application.hpp"
#include "scene/content_error.hpp"
#include "scene/toml_source.hpp"

namespace {
using TomlSource::LineOf;

std::string Address(const std::string& file, const toml::table& links, const char* key) {
    const toml::node* node = links.get(key);
    const std::string where = std::string("links.") + key;
    if (!node) throw ContentError(file, 0, where, "missing (an https address)");
    const toml::value<std::string>* text = node->as_string();
    if (!text) throw ContentError(file, LineOf(node->source()), where, "expected a text");
    const std::string url = text->get();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test,
    // and a case-sensitive one.
    if (url.rfind("https://", 0) != 0 || !Application::IsOpenableURL(url))
        throw ContentError(file, LineOf(node->source()), where,
                           "expected an https address without spaces, not '" + url + "'");
    return url;
}
} // namespace

// Unknown keys are checked first, so a misspelt table name is reported at its own line rather than
// as a missing table.
LinkContent ParseLinksContent(std::string_view text, const std::string& sourceName) {
    const toml::table root = TomlSource::Parse(text, sourceName);
    for (const auto& [key, node] : root)
        if (key.str() != "links")
            throw ContentError(sourceName, LineOf(key.source()), std::string(key.str()),
                               "unknown key (the table is [links])");
    const toml::table* links = root["links"].as_table();
    if (!links) throw ContentError(sourceName, 0, "links", "missing table [links]");
    for (const auto& [key, node] : *links)
        if (key.str() != "privacy_policy" && key.str() != "store_page")
            throw ContentError(sourceName, LineOf(key.source()), "links." + std::string(key.str()),
                               "unknown key (privacy_policy and store_page)");
    // Braced values are evaluated left to right and must follow the field order of LinkContent.
    return {Address(sourceName, *links, "privacy_policy"),
            Address(sourceName, *links, "store_page")};
}

LinkContent LoadLinksContent(const std::filesystem::path& file) {
    return ParseLinksContent(TomlSource::ReadFile(file), file.string());
}
