/*
 * Steps one scene until the frame count or afterFrame ends it; atEnd must run before the engine
 * goes out of scope.
 */
#include "app/headless_loop.hpp"

#include "app/replay.hpp"
#include "platform/engine.hpp"

int RunFramesHeadless(SceneBuilder builder, const SessionFrames& frames) {
    Engine engine;
    engine.Load(std::move(builder));
    for (int i = 0; i < frames.frames; ++i) {
        engine.Frame(SessionTape::Step(kQuickRunFrameTime));
        if (frames.afterFrame && frames.afterFrame()) break;
    }
    if (frames.atEnd) frames.atEnd();
    return 0;
}
