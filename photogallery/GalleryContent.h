#pragma once
// What the photo gallery reads from the disc before its window opens: the seven lookup
// lists, the index, and every folder the index names (so that choosing a photograph later
// reads nothing to learn whether it is there). Plain C++, no widgets: it may be read on
// any thread.

#include "DiscLookup.h"
#include "PhotoIndex.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>

struct GalleryContent {
    std::unique_ptr<PhotoCatalogue> records; // the records and the lookup lists
    std::unique_ptr<DiscLookup> files;       // the disc's folders, each read once
    bool indexOpened = false;                // false: "Error opening file photo gallery index file"
    // A list that cannot be read, or an index line that cannot be cut into a record: the
    // window is not to open, and this is what the error box says.
    std::exception_ptr error;
};

// Reads the content from CdRoot() in the gallery's order: the lists (a failure stops
// there), the index (a failure to open it is noted, a line that cannot be cut stops
// there), then the folders. `stage` hears the name of each file or step as it begins,
// from the reading thread. Setting `cancel` stops the reading between two steps; what
// was read is then incomplete.
std::unique_ptr<GalleryContent> ReadGalleryContent(const std::atomic<bool> *cancel = nullptr,
                                                   const std::function<void(const std::string &)> &stage = {});

// Reads every folder that the records' names lead through, once each.
void ReadPhotoFolders(const PhotoCatalogue &records, DiscLookup &files, const std::atomic<bool> *cancel = nullptr);
