/*
 * Loads the lookup lists, the photo index and the folders in that order, because the folder walk
 * needs the names from the index. Exceptions from the first two steps are stored in the result, so
 * they can cross from a reading thread to the window's.
 */
#include "GalleryContent.h"

#include "DiscPath.h"

#include <unordered_set>

namespace {

bool Cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load();
}

} // namespace

void ReadPhotoFolders(const PhotoCatalogue &records, DiscLookup &files, const std::atomic<bool> *cancel)
{
    // One record of each folder part is enough: finding it reads every folder on its way.
    std::unordered_set<std::string_view> folders;
    for (std::size_t i = 0; i < records.RecordCount() && !Cancelled(cancel); ++i) {
        const std::string_view name = records.Record(i).FileName;
        const std::size_t separator = name.find_last_of("\\/");
        // The key is the text before the last separator: "a\b\c.jpg" gives "a\b", a bare name the
        // empty key. The set holds views, so the catalogue must not change during the loop.
        if (folders.insert(name.substr(0, separator == std::string_view::npos ? 0 : separator)).second
            && !IsRootedPath(name))
            files.Find(std::string(PhotoFolder) + std::string(name));
    }
}

std::unique_ptr<GalleryContent> ReadGalleryContent(const std::atomic<bool> *cancel,
                                                   const std::function<void(const std::string &)> &stage)
{
    const auto tell = [&stage](const std::string &what) {
        if (stage)
            stage(what);
    };
    auto content = std::make_unique<GalleryContent>();
    content->records = std::make_unique<PhotoCatalogue>();
    content->files = std::make_unique<DiscLookup>(CdRoot());
    try {
        content->records->LoadLookupLists([&](int list) {
            tell(PhotoCatalogue::ListFiles[std::size_t(list)]);
            return !Cancelled(cancel);
        });
        // Returning here leaves error null and indexOpened false, as for an index that could not
        // be opened, so a caller that cancels must check its own flag.
        if (Cancelled(cancel))
            return content;
        tell(PhotoIndexFile);
        content->indexOpened = content->records->ReadPhotoIndex();
    } catch (...) {
        content->error = std::current_exception();
        return content;
    }
    if (Cancelled(cancel))
        return content;
    tell("the photograph folders");
    ReadPhotoFolders(*content->records, *content->files, cancel);
    return content;
}
