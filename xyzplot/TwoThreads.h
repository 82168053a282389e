#pragma once
// Runs a large job in two parts at once, the second on a thread of its own.
// Small jobs, and machines with one core, run it in one part on the caller's
// thread. A part is called as part(index, count) and must do its share of
// the job: the shares of (0, 2) and (1, 2) together are the whole of (0, 1).

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

// Elements (points, pixels of outline) from which a batch is split in two.
constexpr std::int64_t TwoThreadsFrom = 65536;

inline bool OneThreadWanted()
{
    const char* value = std::getenv("QCD_ONE_THREAD");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Whether a second thread is worth having: more than one core, and not
// switched off by QCD_ONE_THREAD=1 in the environment (for measurements).
inline bool TwoCores()
{
    static const bool two = std::thread::hardware_concurrency() >= 2 && !OneThreadWanted();
    return two;
}

// How batches are split: by their size and the cores (Auto, the program's way), or, for
// tests that compare the two ways on any machine and any size, always in one part or
// always in two.
enum class TThreadForm { Auto, OneThread, TwoThreads };

inline std::atomic<TThreadForm> ThreadFormInUse{TThreadForm::Auto};

inline void SetThreadForm(TThreadForm form)
{
    ThreadFormInUse.store(form, std::memory_order_relaxed);
}

// Whether a batch of `work` elements is split in two.
inline bool SplitInTwo(std::int64_t work)
{
    switch (ThreadFormInUse.load(std::memory_order_relaxed)) {
    case TThreadForm::OneThread: return false;
    case TThreadForm::TwoThreads: return true;
    case TThreadForm::Auto: break;
    }
    return work >= TwoThreadsFrom && TwoCores();
}

template <typename Part>
void InTwoParts(std::int64_t work, Part part)
{
    if (SplitInTwo(work)) {
        std::jthread other;
        try {
            other = std::jthread([&part] { part(1, 2); });
        } catch (const std::system_error&) {
            part(0, 1);   // no thread to be had: all on this one
            return;
        }
        part(0, 2);
        return;   // other joins here
    }
    part(0, 1);
}

// First element of part `index` of `count` parts of n elements.
inline std::int64_t PartBegin(std::int64_t n, int index, int count)
{
    return n * index / count;
}
