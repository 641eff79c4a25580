// What the renderer drew in its last frame.
#pragma once

struct GlFrameStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int shadows = 0;
};
