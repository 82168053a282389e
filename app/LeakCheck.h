#pragma once
// Help for the leak check of a sanitizer build: system libraries that are unloaded before
// the check runs take with them the data that still pointed to their allocations, which
// the check then reports as leaked from an "<unknown module>". On Qt's Wayland platform
// that is Mesa's EGL library and its software driver (swrast_dri.so) with theirs: Qt
// starts EGL to learn whether it may draw window decorations, and ends it, unloading
// them, when the application object goes.

// In a build with LeakSanitizer: every library loaded now stays loaded until the process
// ends, so that the leak check still sees their data. Elsewhere it does nothing.
void KeepLibrariesLoadedForLeakCheck();
