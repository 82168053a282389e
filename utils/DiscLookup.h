#pragma once
// Finding files on the disc by the names its text gives them, as the photo gallery does:
// each folder is read once and kept as a map of its names, so that once the folders a
// gallery names have been read, finding a photograph reads nothing from the medium (a
// read-only disc does not change under the program). Names are matched as NativePath
// matches them: as written, then in UTF-8, then without regard to case in either spelling.
//
// Nothing found leads off the disc: symbolic links are followed as the system follows
// them, ".." included, and a name whose file lies outside the disc's root folder counts
// as missing. Safe to use from several threads.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class DiscLookup
{
public:
    // A disc whose root folder is `root` (a native path, as CdRoot() gives it).
    explicit DiscLookup(std::string root);
    ~DiscLookup();
    DiscLookup(const DiscLookup &) = delete;
    DiscLookup &operator=(const DiscLookup &) = delete;

    struct Found {
        enum Kind {
            File,       // a regular file on the disc
            Missing,    // no such name, a name below a missing or unreadable folder, a dangling link
            NotAFile,   // a folder, a device, a named pipe, ...
            OffDisc,    // leads outside the root folder: too many "..", an absolute name, or a link
        };
        Kind kind = Missing;
        // The native path as the disc spells it (root, then the names as found, links kept
        // as links), when it is a File.
        std::string path;
        // For an OffDisc link: the link's disc path and where it leads.
        std::string link;
        std::string target;
    };

    // Finds `relative` (a disc path below the root, '\\' or '/' separators).
    Found Find(std::string_view relative);
    // The same, with only the answer's kind and path: the file's native path, or "".
    std::string FilePath(std::string_view relative);

    // How many folders have been read so far.
    std::size_t FoldersRead() const;

private:
    struct Folder;
    // The folder at the real (link-free) native path `real`, read the first time.
    const Folder &FolderAt(const std::string &real);

    const std::string m_root;     // as given, ending in '/'
    std::string m_realRoot;       // with every link resolved, no trailing '/'; empty when unreachable
    mutable std::mutex m_lock;
    std::unordered_map<std::string, std::unique_ptr<Folder>> m_folders; // by real path
};
