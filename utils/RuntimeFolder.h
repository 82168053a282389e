#pragma once
// The per-user runtime folder the toolkit needs (XDG_RUNTIME_DIR). A disc started by hand
// from a plain root shell, and a CI job, have none set; Qt then falls back to a folder of
// its own and warns about it on standard error before anything else.

// When XDG_RUNTIME_DIR is not set, makes ready the same fallback folder that Qt would use
// (in the temporary folder, named for the user, private to the user) and names it, so
// that a normal start prints nothing. When that folder cannot be used (someone else's,
// not private), nothing is set and Qt reports the real problem. Call before the
// application object is made.
void PrepareRuntimeFolder();
