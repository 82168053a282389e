#pragma once
// The gallery decodes its pictures away from the window's thread: tests wait for the
// photograph chosen last to be shown, or to fail to load, before they look.

#include "PhotoGallery.h"

#include <QTest>

// False when the photograph is still awaited after `timeoutMs`.
[[nodiscard]] inline bool PhotoSettles(const TPhotoForm &window, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&window] { return !window.PhotoAwaited(); }, timeoutMs);
}
