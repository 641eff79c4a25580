/*
 * Passes once the scene header compiles and the test program links.
 */
#include "platform/scene.hpp"

#include <gtest/gtest.h>

TEST(Smoke, Builds) { SUCCEED(); }
