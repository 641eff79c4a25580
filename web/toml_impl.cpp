// toml++'s compiled part, which the desktop takes from Debian's library.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
