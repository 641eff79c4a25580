#include "support/content_errors.hpp"

#include <gtest/gtest.h>

std::optional<ContentError> ContentErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const ContentError& e) {
        return e;
    }
    ADD_FAILURE() << "read without a ContentError";
    return std::nullopt;
}

void ExpectRefusedWith(const std::function<void()>& read, const std::string& says) {
    if (const auto e = ContentErrorOf(read)) {
        EXPECT_EQ(std::string(e->what()).rfind(says, 0), 0u) << e->what();
    }
}
