/*
 * A missing `from` marks the test failed but lets it run on with unchanged text.
 */
#include "support/text_edit.hpp"

#include <gtest/gtest.h>

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}
