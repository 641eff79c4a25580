// `lanerush` on the desktop: the game scene in a window, from the loading screen to the start
// menu and on; --quick-run starts the drive at once instead.
#pragma once

struct Options;

// Returns the exit code: 0; 1 without a display or GPU; 2 for bad content.
int RunDesktop(const Options& options);

// A headless recording played back in a window: the same session, frame for frame, with the
// same summary, drawn and heard as it goes. The same exit codes.
int ReplayHeadlessInWindow(const Options& options);
