#include "DiscPath.h"

#include "AnsiText.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <dirent.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string &ExecutableOverride()
{
    static std::string path;
    return path;
}

std::string ExecutablePath()
{
    if (!ExecutableOverride().empty())
        return ExecutableOverride();
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buffer.data(), size_t(n));
    // Started through the dynamic loader ("ld.so /disc/quorrin-cd", as a disc that keeps
    // no run bits needs), the process's file is the loader, which was started without
    // one of its own (AT_BASE 0); the program is the path the loader was given.
    const auto slash = path.rfind('/');
    if (::getauxval(AT_BASE) == 0 && path.compare(slash + 1, 3, "ld-") == 0) {
        const auto *given = reinterpret_cast<const char *>(::getauxval(AT_EXECFN));
        if (given && ::realpath(given, buffer.data()))
            return buffer.data();
    }
    return path;
}

bool Exists(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool HasHighByte(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// True when a folder entry is the disc text's `name`, without regard to case: the entry's
// bytes as Windows-1252, or the entry read as UTF-8 and spelled in Windows-1252.
bool SameName(std::string_view entry, std::string_view name, std::string &scratch)
{
    if (AnsiSameText(entry, name))
        return true;
    return HasHighByte(entry) && Utf8ToAnsi(entry, scratch) && AnsiSameText(scratch, name);
}

// The entry of `folder` that is `name` in either spelling and without regard to case,
// or "". Among several (names that differ only in case), the first in byte order, so
// that the same disc always gives the same file.
std::string FindWithoutCase(const std::string &folder, const std::string &name)
{
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    std::string scratch;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view candidate(entry->d_name);
        if (SameName(candidate, name, scratch) && (found.empty() || candidate < found))
            found = candidate;
    }
    ::closedir(dir);
    return found;
}

// The component as it lies in `folder`: as written, then as written in UTF-8, then
// matched among the folder's entries; "" when there is none.
std::string ResolveComponent(const std::string &folder, const std::string &component)
{
    if (Exists(folder + component))
        return component;
    if (HasHighByte(component)) {
        std::string utf8 = AnsiToUtf8(component);
        if (Exists(folder + utf8))
            return utf8;
    }
    return FindWithoutCase(folder, component);
}

} // namespace

std::string CdRootOf(const std::string &executablePath)
{
    const auto slash = executablePath.find_last_of('/');
    if (slash == std::string::npos)
        return "./";
    return executablePath.substr(0, slash + 1);
}

std::string CdRoot()
{
    return CdRootOf(ExecutablePath());
}

void OverrideExecutablePathForTesting(const std::string &executablePath)
{
    ExecutableOverride() = executablePath;
}

std::string NativePath(const std::string &discPath)
{
    const std::string root = CdRoot();
    std::string result;
    std::string rest = discPath;
    if (discPath.compare(0, root.size(), root) == 0) {
        result = root;
        rest = discPath.substr(root.size());
    }
    for (char &c : rest)
        if (c == '\\')
            c = '/';

    // Walk the relative part one component at a time, fixing the spelling of each.
    bool resolving = true;
    size_t pos = 0;
    while (pos <= rest.size()) {
        const size_t next = rest.find('/', pos);
        const size_t end = next == std::string::npos ? rest.size() : next;
        std::string component = rest.substr(pos, end - pos);
        if (resolving && !component.empty() && component != "." && component != "..") {
            const std::string match = ResolveComponent(result, component);
            if (!match.empty())
                component = match;
            else
                resolving = false; // nothing below a missing folder can be found
        }
        result += component;
        if (next == std::string::npos)
            break;
        result += '/';
        pos = next + 1;
    }
    return result;
}

bool IsRootedPath(std::string_view path)
{
    const bool drive = path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    return drive || (!path.empty() && (path.front() == '/' || path.front() == '\\'));
}

bool StaysOnDisc(const std::string &relativePath)
{
    const auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
    if (relativePath.empty())
        return true;
    if (IsRootedPath(relativePath))
        return false;
    int depth = 0;
    std::size_t pos = 0;
    while (pos <= relativePath.size()) {
        std::size_t end = pos;
        while (end < relativePath.size() && !isSeparator(relativePath[end]))
            ++end;
        const std::string_view component(relativePath.data() + pos, end - pos);
        if (component == "..") {
            if (--depth < 0)
                return false;
        } else if (!component.empty() && component != ".") {
            ++depth;
        }
        pos = end + 1;
    }
    return true;
}

bool FileExists(const std::string &discPath)
{
    return IsRegularFile(NativePath(discPath));
}

bool IsRegularFile(const std::string &nativePath)
{
    struct stat st;
    return ::stat(nativePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SetCurrentDir(const std::string &discPath)
{
    return ::chdir(NativePath(discPath).c_str()) == 0;
}

std::string CurrentDir()
{
    std::vector<char> buffer(PATH_MAX + 1);
    if (!::getcwd(buffer.data(), buffer.size()))
        return {};
    return buffer.data();
}
