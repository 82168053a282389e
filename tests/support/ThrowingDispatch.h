#pragma once
// Sends an event whose handler, made by a test, throws. The toolkit's event and signal
// dispatch is built without exception support, so unwinding through it skips its clean-up
// and leaks a few small objects of its own (a guarded pointer's count, a copy of the mouse
// event); the program's own handlers catch before that. Under LeakSanitizer, what is
// allocated during this one dispatch is not checked.

#include <QScopeGuard>

#include <functional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define QCD_LEAK_CHECKING 1
#endif
#endif

inline void ThrowingDispatch(const std::function<void()> &dispatch)
{
#ifdef QCD_LEAK_CHECKING
    __lsan_disable();
    const auto enable = qScopeGuard([] { __lsan_enable(); });
#endif
    dispatch();
}
