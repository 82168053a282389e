#pragma once
// Hints to the system about large buffers, where page faults are dear: each
// 4 KB page of a fresh buffer or of a mapped file costs one when first
// touched. Both are only hints: they change no result, and do nothing where
// the system does not know them.

#include <cstddef>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// A freshly reserved buffer about to be filled: backed by large pages where the
// system offers them, so that filling 24 MB costs a dozen faults, not 6,000.
inline void AdviseLargePages([[maybe_unused]] void* begin, [[maybe_unused]] std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t Large = std::size_t(2) << 20;
    const auto first = (reinterpret_cast<std::size_t>(begin) + Large - 1) & ~(Large - 1);
    const auto last = (reinterpret_cast<std::size_t>(begin) + bytes) & ~(Large - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

// A mapped file about to be read from end to end: its pages entered in one call.
inline void PrefaultMapping([[maybe_unused]] const void* begin, [[maybe_unused]] std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_READ)
    madvise(const_cast<void*>(begin), bytes, MADV_POPULATE_READ);
#endif
}
