// The debug log: a few fixed lines the game writes; kept in memory so tests can read it.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Debug {
public:
    static void Log(const std::string& message);
    static const std::vector<std::string>& Lines();
    static void Clear();
    // Also print each line to stderr (the desktop game's --verbose).
    static void SetEcho(bool echo);
    // Whether a line equal to `message` was written since the last Clear.
    static bool Contains(const std::string& message);

    // A mis-wired scene: an Invoke of a method never defined, a screen element that is not
    // there, a controller the scene lacks. The game carries on as if it were nothing; the fault
    // is logged once ("wiring fault: ...") and handed to the handler every time, so a test
    // harness can fail the test that caused it.
    static void WiringFault(const std::string& what);
    using FaultHandler = std::function<void(const std::string&)>;
    static void SetWiringFaultHandler(FaultHandler handler);

private:
    static std::vector<std::string>& Store();
};
