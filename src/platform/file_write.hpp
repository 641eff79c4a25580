// Writing a whole file so that a reader finds either the old one or the new one, never a part.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Writes `bytes` to FILE.part, flushes it to the disk and renames it over `file`. On failure
// nothing of it is left behind and `why` says what went wrong and what to do, in a few words.
bool WriteFileWhole(const std::filesystem::path& file, std::string_view bytes, std::string& why);

// What a failed write's errno means to the player: the cause and the fix.
std::string WriteFailureReason(int error);
