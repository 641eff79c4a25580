// The debug log: a few fixed lines the game writes; kept in memory so tests can read it.
#pragma once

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

private:
    static std::vector<std::string>& Store();
};
