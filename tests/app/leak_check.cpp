// The program's leak-check help: a library that is closed before the leak check runs (as
// the EGL library closes its driver when Qt's Wayland platform ends) must not make its
// allocations look leaked. The sanitizer run's leak check fails this program otherwise.
// Argument: the library.
#include "LeakCheck.h"

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    void *library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    auto *keep = library ? reinterpret_cast<void (*)()>(::dlsym(library, "KeepAllocation")) : nullptr;
    if (!keep) {
        std::fprintf(stderr, "FAIL: %s\n", ::dlerror());
        return 1;
    }
    keep();
    KeepLibrariesLoadedForLeakCheck();
    ::dlclose(library);
    return 0;
}
