// `lanerush ... --record FILE` and `lanerush --replay FILE [--headless]`: a session run with
// its input recorded, or a recording played back with the options it was made with.
#pragma once

struct Options;

// Returns the exit code: 2 for bad options or a recording that cannot be replayed, 1 when the
// recording cannot be written, else the session's own.
int RunTaped(const Options& options);
