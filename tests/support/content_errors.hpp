// Content readers refuse a bad file with one ContentError naming the file, the line and the key;
// these check that they do, in one place for every reader's table of bad files.
#pragma once

#include "scene/content_error.hpp"

#include <functional>
#include <optional>
#include <string>

// The error `read` throws; a test failure (and nothing) when it reads the text without one.
std::optional<ContentError> ContentErrorOf(const std::function<void()>& read);

// `read` is refused with a message that begins with `says` ("file:line: key: problem").
void ExpectRefusedWith(const std::function<void()>& read, const std::string& says);
