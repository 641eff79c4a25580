// Tests of what file permissions do mean nothing as root, where CI runs: such a test calls
// RerunUnprivileged() first. As root it runs this same test again in a child process as the
// unprivileged user "nobody" (through setpriv), checks that it passed there rather than
// skipped, and returns true; the test then returns. Otherwise it returns false and the test
// goes on in this process.
#pragma once

bool RerunUnprivileged();
