#include "ProcessUsage.h"

#include <cstdio>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The number after `key` in a "key: number" file of /proc, or -1.
long long ProcValue(const char *file, const char *key)
{
    std::FILE *stream = std::fopen(file, "r");
    if (!stream)
        return -1;
    long long value = -1;
    const std::size_t keySize = std::strlen(key);
    char line[256];
    while (std::fgets(line, sizeof line, stream))
        if (std::strncmp(line, key, keySize) == 0) {
            std::sscanf(line + keySize, "%lld", &value);
            break;
        }
    std::fclose(stream);
    return value;
}

} // namespace

long ResidentKb()
{
    return long(ProcValue("/proc/self/status", "VmRSS:"));
}

long long BytesReadSoFar()
{
    return ProcValue("/proc/self/io", "rchar:");
}

long PeakResidentKb()
{
    return long(ProcValue("/proc/self/status", "VmHWM:"));
}

bool ResetPeakResident()
{
    // "5" resets the peak to the current resident size (Linux 4.0 and later).
    std::FILE *stream = std::fopen("/proc/self/clear_refs", "w");
    if (!stream)
        return false;
    const bool written = std::fputs("5", stream) >= 0;
    return std::fclose(stream) == 0 && written;
}

void TrimFreeMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}
