#include "DiscLookup.h"

#include "AnsiText.h"
#include "DiscPath.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

enum class Kind : unsigned char { RegularFile, Directory, Other };

Kind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::RegularFile;
    if (S_ISDIR(mode))
        return Kind::Directory;
    return Kind::Other;
}

bool HasHighByte(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The path with every link resolved, or "" when some part of it is missing.
std::string RealPath(const std::string &path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string Join(const std::string &folder, std::string_view name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::string Parent(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// True when the real path `path` is `root` or lies below it.
bool Under(const std::string &path, const std::string &root)
{
    if (root == "/")
        return true;
    return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

} // namespace

// One folder's entries, read once, with the maps that find a disc text's name among them.
struct DiscLookup::Folder {
    struct Entry {
        std::string name;
        Kind kind;          // for a link: what it leads to
        bool link = false;
        std::string target; // a link's real path; "" when it leads nowhere
    };

    explicit Folder(const std::string &real)
    {
        DIR *dir = ::opendir(real.c_str());
        if (!dir)
            return; // an unreadable folder holds nothing that can be found
        while (const dirent *found = ::readdir(dir)) {
            const std::string_view name(found->d_name);
            if (name == "." || name == "..")
                continue;
            Entry entry{std::string(name), Kind::Other, false, {}};
            const std::string path = Join(real, entry.name);
            unsigned char type = found->d_type;
            struct stat st {};
            if (type == DT_UNKNOWN && ::lstat(path.c_str(), &st) == 0)
                type = static_cast<unsigned char>(IFTODT(st.st_mode)); // DT_LNK for a link
            if (type == DT_LNK) {
                entry.link = true;
                entry.target = RealPath(path);
                if (!entry.target.empty() && ::stat(entry.target.c_str(), &st) == 0)
                    entry.kind = KindOf(st.st_mode);
            } else {
                entry.kind = type == DT_REG ? Kind::RegularFile : type == DT_DIR ? Kind::Directory : Kind::Other;
            }
            entries.push_back(std::move(entry));
        }
        ::closedir(dir);

        exact.reserve(entries.size());
        folded.reserve(entries.size());
        std::string ansi;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string &name = entries[i].name;
            exact.emplace(name, i);
            AddFolded(AnsiUpperCase(name), i);
            if (HasHighByte(name) && Utf8ToAnsi(name, ansi))
                AddFolded(AnsiUpperCase(ansi), i);
        }
    }

    // Among names that differ only in case, the first in byte order, so that the same
    // disc always gives the same file.
    void AddFolded(std::string key, std::size_t index)
    {
        const auto [at, added] = folded.emplace(std::move(key), index);
        if (!added && entries[index].name < entries[at->second].name)
            at->second = index;
    }

    const Entry *Match(std::string_view name) const
    {
        const std::string written(name);
        if (const auto at = exact.find(written); at != exact.end())
            return &entries[at->second];
        if (HasHighByte(name))
            if (const auto at = exact.find(AnsiToUtf8(name)); at != exact.end())
                return &entries[at->second];
        if (const auto at = folded.find(AnsiUpperCase(name)); at != folded.end())
            return &entries[at->second];
        return nullptr;
    }

    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> exact;  // the names as they are
    std::unordered_map<std::string, std::size_t> folded; // upper-cased, in either spelling
};

DiscLookup::DiscLookup(std::string root)
    : m_root(root.empty() || root.back() == '/' ? std::move(root) : std::move(root) + '/')
{
    m_realRoot = RealPath(m_root.empty() ? std::string(".") : m_root);
}

DiscLookup::~DiscLookup() = default;

const DiscLookup::Folder &DiscLookup::FolderAt(const std::string &real)
{
    auto &folder = m_folders[real];
    if (!folder)
        folder = std::make_unique<Folder>(real);
    return *folder;
}

DiscLookup::Found DiscLookup::Find(std::string_view relative)
{
    Found found;
    if (IsRootedPath(relative)) {
        found.kind = Found::OffDisc;
        return found;
    }
    if (m_realRoot.empty())
        return found; // the root itself cannot be reached

    std::lock_guard lock(m_lock);
    std::string real = m_realRoot; // where the walk is, every link resolved
    std::string spelled = m_root;  // the same place as the disc spells it
    Kind kind = Kind::Directory;
    const bool wantsFolder = !relative.empty() && IsSeparator(relative.back());
    std::size_t pos = 0;
    while (pos < relative.size()) {
        std::size_t end = pos;
        while (end < relative.size() && !IsSeparator(relative[end]))
            ++end;
        const std::string_view component = relative.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty() || component == ".")
            continue;
        if (kind != Kind::Directory)
            return found; // a name below a file
        if (component == "..") {
            if (real == m_realRoot) {
                found.kind = Found::OffDisc;
                return found;
            }
            real = Parent(real);
            spelled += "../";
            continue;
        }
        const Folder::Entry *entry = FolderAt(real).Match(component);
        if (!entry)
            return found;
        spelled += entry->name;
        if (entry->link) {
            if (entry->target.empty())
                return found; // a link that leads nowhere
            if (!Under(entry->target, m_realRoot)) {
                found.kind = Found::OffDisc;
                found.link = spelled;
                found.target = entry->target;
                return found;
            }
            real = entry->target;
        } else {
            real = Join(real, entry->name);
        }
        kind = entry->kind;
        spelled += '/';
    }
    if (!spelled.empty() && spelled.size() > m_root.size())
        spelled.pop_back();
    if (kind != Kind::RegularFile || wantsFolder || spelled.size() <= m_root.size()) {
        found.kind = Found::NotAFile;
        return found;
    }
    found.kind = Found::File;
    found.path = std::move(spelled);
    return found;
}

std::string DiscLookup::FilePath(std::string_view relative)
{
    Found found = Find(relative);
    return found.kind == Found::File ? std::move(found.path) : std::string();
}

std::size_t DiscLookup::FoldersRead() const
{
    std::lock_guard lock(m_lock);
    return m_folders.size();
}
