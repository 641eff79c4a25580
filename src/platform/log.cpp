/*
 * Keeps log messages in memory, where they can be searched, and copies them to stderr when echo is
 * on. Wiring faults go to the same log and also to a handler, if one is set.
 */
#include "platform/log.hpp"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {
bool g_echo = false;

// Set from other units' static initialisers (the test suite's), so made on first use.
Debug::FaultHandler& FaultHandlerSlot() {
    static Debug::FaultHandler handler;
    return handler;
}
constexpr size_t kMaxLines = 10000; // keep a long autopilot run from growing without bound
} // namespace

std::vector<std::string>& Debug::Store() {
    static std::vector<std::string> lines;
    return lines;
}

void Debug::Log(const std::string& message) {
    auto& lines = Store();
    // At 10000 lines the oldest 5000 go at once, so the cost of shifting the rest isn't paid on
    // each message.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.push_back(message);
    if (g_echo) std::fprintf(stderr, "%s\n", message.c_str());
}

const std::vector<std::string>& Debug::Lines() {
    return Store();
}
void Debug::Clear() {
    Store().clear();
}
void Debug::SetEcho(bool echo) {
    g_echo = echo;
}
bool Debug::Contains(const std::string& message) {
    auto& l = Store();
    return std::find(l.begin(), l.end(), message) != l.end();
}

void Debug::WiringFault(const std::string& what) {
    static std::set<std::string> said;
    // A repeated fault is logged once per distinct text, but the handler below hears it each time.
    if (said.insert(what).second) Log("wiring fault: " + what);
    if (const Debug::FaultHandler& handler = FaultHandlerSlot()) handler(what);
}

void Debug::SetWiringFaultHandler(FaultHandler handler) {
    FaultHandlerSlot() = std::move(handler);
}
