#pragma once
// Opening the photo gallery from a disc that may be slow (a drive spinning up, a large
// folder): its files are read on a thread of their own while the window that opens it
// goes on painting and answering. A busy cursor shows at once; after half a second a
// small progress window names what is being read and offers Cancel.

#include "GalleryContent.h"

#include <memory>

class QWidget;

// How long the reading may take before the progress window shows.
inline constexpr int kGalleryProgressAfterMs = 500;

// Reads the gallery's files (ReadGalleryContent) while `opener`'s thread takes its
// events; the opener takes no input meanwhile. Returns what was read, or null when the
// user cancelled: then the gallery is not to open, as if it had never been asked for, and
// a read still stuck on the drive is left to end by itself.
std::unique_ptr<GalleryContent> ReadGalleryContentWhileWaiting(QWidget *opener);
