// A library that keeps an allocation in its own data until the process ends, as system
// libraries do.
#include <cstdlib>

extern "C" {
void *g_keptByLibrary = nullptr;
void KeepAllocation() { g_keptByLibrary = std::malloc(128); }
}
