// The headless loop: a session's frames stepped without a window, at the recorded or fixed
// frame times. The window's loop runs the same sessions through the same FrameRunner shape.
#pragma once

#include "platform/scene/scene.hpp"

#include <functional>

inline constexpr float kQuickRunFrameTime = 1.0f / 60.0f;

// How a headless session's frames run: `builder` loads the scene, `afterFrame` says after each
// frame whether the session is over, `atEnd` runs while the scene still exists. Returns the
// exit code (0, or 1 when a window to show them in cannot be made).
struct SessionFrames {
    int frames = 0;
    std::function<bool()> afterFrame;
    std::function<void()> atEnd;
};
using FrameRunner = std::function<int(SceneBuilder, const SessionFrames&)>;
// Without a window, at the session tape's frame times.
int RunFramesHeadless(SceneBuilder builder, const SessionFrames& frames);
