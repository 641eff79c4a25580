// Tests that break a file on purpose change one piece of its text.
#pragma once

#include <string>

// `text` with the first `from` replaced by `to`; a test failure when `from` is not there.
std::string Replace(std::string text, const std::string& from, const std::string& to);
