#include "CpuForm.h"

#include <atomic>

namespace {

TCpuForm Detect()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512f"))
        return TCpuForm::Avx512;
    if (__builtin_cpu_supports("avx"))
        return TCpuForm::Avx;
    return TCpuForm::Sse2;   // part of every x86-64 processor
#else
    return TCpuForm::Plain;
#endif
}

const TCpuForm Best = Detect();
std::atomic<TCpuForm> Current{Best};

}   // namespace

TCpuForm BestCpuForm()
{
    return Best;
}

TCpuForm CpuForm()
{
    return Current.load(std::memory_order_relaxed);
}

void SetCpuForm(TCpuForm form)
{
    Current.store(form > Best ? Best : form, std::memory_order_relaxed);
}
