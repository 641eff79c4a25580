// The desktop frame loop: a window with the GL renderer, SDL input, sound, and the engine
// stepping a scene until the player quits (or for a set number of frames).
#pragma once

#include "platform/backends/sdl/sdl_window.hpp"
#include "platform/scene/scene.hpp"

#include <functional>
#include <string>

struct DesktopLoopOptions {
    WindowOptions window;
    // Frames to run before leaving; 0 runs until the window closes or the game quits.
    int frames = 0;
    // Saves the last frame there as PNG before leaving.
    std::string screenshot;
    // Steps 1/60 s a frame whatever the clock says (screenshots are then reproducible).
    bool fixedStep = false;
    // Opens the sound device; otherwise the game plays silently.
    bool sound = true;
    // Holds the frames to the display's rate (60 a second where it reports none) when the swap
    // returns without waiting for the display; off, frames come as fast as they are drawn.
    bool paced = true;
    // After every frame (true leaves after this one), and once after the last while the scene
    // still exists.
    std::function<bool()> afterFrame;
    std::function<void()> atEnd;
};

// Returns the exit code: 0, or 1 when no window or GPU renderer can be made (with one line
// on stderr; exactly the no-display message when there is no display) or the screenshot
// cannot be written.
int RunDesktopLoop(const DesktopLoopOptions& options, SceneBuilder builder);

// Where F12 puts its pictures: the data folder, lanerush-YYYYMMDD-HHMMSS.png, numbered on a
// clash. Empty with a reason when the folder cannot be made.
std::string NextScreenshotPath(std::string* error = nullptr);
