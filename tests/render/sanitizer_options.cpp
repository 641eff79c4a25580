// Leak checking beside Mesa's software rasteriser. GCC 12's LeakSanitizer guesses the extent
// of dynamically allocated thread-local blocks from a header it expects glibc to have put in
// front of them; a block of a dlopen'ed driver that happens to sit 16 bytes into a page is
// read as a range of terabytes, and the leak check crashes at exit ("Tracer caught signal
// 11") in whichever render test the memory layout picks. Thread-local storage is therefore
// left out of the roots (no code here keeps heap memory only in thread-locals), and the
// dynamic loader's own records, which only thread-local storage refers to, are not leaks.
#include <sanitizer/lsan_interface.h>

#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dl_map_object_deps\n"
           "leak:add_to_global_resize\n"
           "leak:_dl_new_object\n"
           "leak:_dl_allocate_tls\n";
}

// Libraries that SDL and Mesa load for a window and unload when it closes (D-Bus for the
// screen saver, the software rasteriser and what it pulls in): their process-lifetime
// allocations would be reported from an unknown module that no suppression can name. Kept
// mapped, they are attributed to their libraries and suppressed with the other system ones.
namespace {
const bool kDriversKeptLoaded = [] {
    for (const char* lib : {"libdbus-1.so.3", "libudev.so.1", "libsensors.so.5", "libelf.so.1",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    return true;
}();
} // namespace
