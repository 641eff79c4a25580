/*
 * Keeps logged messages in one in-memory list, bounded in length, and copies each to stderr when
 * echo is on.
 */
#include "platform/log.hpp"

#include <algorithm>
#include <cstdio>

namespace {
bool g_echo = false;
constexpr size_t kMaxLines = 10000; // keep a long autopilot run from growing without bound
} // namespace

std::vector<std::string>& Debug::Store() {
    static std::vector<std::string> lines;
    return lines;
}

void Debug::Log(const std::string& message) {
    auto& lines = Store();
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.push_back(message);
    if (g_echo) std::fprintf(stderr, "%s\n", message.c_str());
}

const std::vector<std::string>& Debug::Lines() { return Store(); }
void Debug::Clear() { Store().clear(); }
void Debug::SetEcho(bool echo) { g_echo = echo; }
bool Debug::Contains(const std::string& message) {
    auto& l = Store();
    return std::find(l.begin(), l.end(), message) != l.end();
}
