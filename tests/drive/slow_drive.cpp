// slow-drive: shows a folder read-only as an optical drive reads it, for the tests and
// benchmarks that run the program on such a drive. A FUSE file system served one request
// at a time:
//   - reading costs its bytes at a transfer rate, and a seek whenever a read does not
//     continue the previous one;
//   - a folder's first reading costs a seek and its entries' bytes; after it the folder
//     is kept, as a kernel keeps a disc's folders (so does the kernel's cache of the
//     files' pages: the file system is read-only);
//   - the first request after the drive has been idle for a while waits for it to spin up;
//   - chosen files fail with EIO when read past a chosen byte (a scratch), and chosen
//     files take longer to read (a marginal spot that the drive reads again and again).
// Started in the foreground; stopped by unmounting (fusermount3 -u MOUNTPOINT). With --log,
// each request is written to the log when it is served ("begin" when a read starts
// waiting, "read" once it is done; "fail" for a scratch; "spin-up" when the drive spins
// up), with the seconds it waited, spinning up apart.

#define FUSE_USE_VERSION 35

#include <fuse.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Drive {
    std::string source; // the folder shown, without a trailing '/'
    double rate = 3.6e6;   // bytes a second
    double seek = 0.1;     // seconds
    double spinUp = 2.0;   // seconds
    double idle = 5.0;     // seconds without a request before the drive spins down
    std::map<std::string, long long> scratches; // path below the root ("/a/b.jpg") -> first bad byte
    std::map<std::string, double> slowFiles;    // path below the root -> seconds more for its first read
    FILE *log = nullptr;

    std::mutex lock; // one request at a time, whatever FUSE's threading
    Clock::time_point lastRequest = Clock::now();
    std::string lastFile;
    long long lastEnd = -1;
    std::set<std::string> foldersRead;
};

Drive g_drive;

std::string Source(const char *path)
{
    return g_drive.source + path;
}

void Wait(double seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Log(const char *what, const char *path, long long offset, long long size, double waited)
{
    if (!g_drive.log)
        return;
    std::fprintf(g_drive.log, "%s %s %lld %lld %.3f\n", what, path, offset, size, waited);
    std::fflush(g_drive.log);
}

// The delay of spinning up, when the drive has been idle (logged as "spin-up"); the
// caller holds the lock.
double SpinUpDelay()
{
    const double idleFor = std::chrono::duration<double>(Clock::now() - g_drive.lastRequest).count();
    if (idleFor <= g_drive.idle || g_drive.spinUp <= 0)
        return 0.0;
    Log("spin-up", "/", 0, 0, g_drive.spinUp);
    return g_drive.spinUp;
}

// The folder holding `path` (or the folder itself) is read once: a seek and its entries.
// The caller holds the lock.
double FolderDelay(const std::string &folder)
{
    if (!g_drive.foldersRead.insert(folder).second)
        return 0.0;
    std::size_t bytes = 0;
    if (DIR *dir = ::opendir(Source(folder.c_str()).c_str())) {
        while (const dirent *entry = ::readdir(dir))
            bytes += 34 + std::strlen(entry->d_name); // a directory record and its name
        ::closedir(dir);
    }
    g_drive.lastEnd = -1; // the head has moved
    return g_drive.seek + double(bytes) / g_drive.rate;
}

std::string Parent(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// Runs a request under the lock, after the drive's delays: spinning up when it has been
// idle, then what `delay` says the request costs.
template <typename Delay, typename Work>
int Request(const char *what, const char *path, Delay delay, Work work)
{
    std::lock_guard guard(g_drive.lock);
    const double spinUp = SpinUpDelay();
    const double waited = delay();
    Wait(spinUp + waited);
    const int result = work();
    g_drive.lastRequest = Clock::now();
    Log(what, path, 0, 0, waited);
    return result;
}

void *Init(fuse_conn_info *, fuse_config *config)
{
    // A read-only disc never changes: the kernel may keep everything it learns.
    config->kernel_cache = 1;
    config->entry_timeout = 3600;
    config->attr_timeout = 3600;
    config->negative_timeout = 3600;
    return nullptr;
}

int GetAttr(const char *path, struct stat *st, fuse_file_info *)
{
    // Looking a name up reads its folder, the first time.
    return Request(
        "lookup", path, [&] { return FolderDelay(Parent(path)); },
        [&] { return ::lstat(Source(path).c_str(), st) == 0 ? 0 : -errno; });
}

int ReadLink(const char *path, char *buffer, size_t size)
{
    return Request(
        "readlink", path, [] { return 0.0; },
        [&] {
            const ssize_t n = ::readlink(Source(path).c_str(), buffer, size - 1);
            if (n < 0)
                return -errno;
            buffer[n] = '\0';
            return 0;
        });
}

int ReadDir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *, fuse_readdir_flags)
{
    return Request(
        "readdir", path, [&] { return FolderDelay(path); },
        [&] {
            DIR *dir = ::opendir(Source(path).c_str());
            if (!dir)
                return -errno;
            while (const dirent *entry = ::readdir(dir)) {
                struct stat st {};
                st.st_ino = entry->d_ino;
                st.st_mode = mode_t(DTTOIF(entry->d_type));
                if (fill(buffer, entry->d_name, &st, 0, fuse_fill_dir_flags(0)))
                    break;
            }
            ::closedir(dir);
            return 0;
        });
}

int Open(const char *path, fuse_file_info *info)
{
    if ((info->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    const int fd = ::open(Source(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    info->fh = std::uint64_t(fd);
    info->keep_cache = 1;
    return 0;
}

int Read(const char *path, char *buffer, size_t size, off_t offset, fuse_file_info *info)
{
    std::lock_guard guard(g_drive.lock);
    const double spinUp = SpinUpDelay();
    double waited = 0.0;
    if (g_drive.lastFile != path || g_drive.lastEnd != offset)
        waited += g_drive.seek;
    if (const auto slow = g_drive.slowFiles.find(path); slow != g_drive.slowFiles.end()) {
        waited += slow->second;
        g_drive.slowFiles.erase(slow);
    }
    const ssize_t n = ::pread(int(info->fh), buffer, size, offset);
    if (n > 0)
        waited += double(n) / g_drive.rate;
    Log("begin", path, offset, n, waited);
    Wait(spinUp + waited);
    g_drive.lastFile = path;
    g_drive.lastEnd = n > 0 ? offset + n : -1;
    g_drive.lastRequest = Clock::now();
    Log("read", path, offset, n, waited);
    if (n < 0)
        return -errno;
    const auto scratch = g_drive.scratches.find(path);
    if (scratch != g_drive.scratches.end() && offset + n > scratch->second) {
        Log("fail", path, offset, n, 0.0);
        return -EIO;
    }
    return int(n);
}

int Release(const char *, fuse_file_info *info)
{
    ::close(int(info->fh));
    return 0;
}

[[noreturn]] void Usage(const char *problem)
{
    std::fprintf(stderr,
                 "slow-drive: %s\n"
                 "Usage: slow-drive [--rate BYTES_PER_SECOND] [--seek SECONDS] [--spin-up SECONDS]\n"
                 "                  [--idle SECONDS] [--scratch PATH:BYTE]... [--slow PATH:SECONDS]...\n"
                 "                  [--log FILE] SOURCE MOUNTPOINT\n",
                 problem);
    std::exit(2);
}

double Number(const char *text)
{
    char *end = nullptr;
    const double value = std::strtod(text, &end);
    if (!end || *end != '\0' || value < 0)
        Usage("not a number of zero or more");
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> places;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const auto value = [&]() -> const char * {
            if (i + 1 >= argc)
                Usage("an option lacks its value");
            return argv[++i];
        };
        if (option == "--rate")
            g_drive.rate = std::max(1.0, Number(value()));
        else if (option == "--seek")
            g_drive.seek = Number(value());
        else if (option == "--spin-up")
            g_drive.spinUp = Number(value());
        else if (option == "--idle")
            g_drive.idle = Number(value());
        else if (option == "--scratch") {
            const std::string scratch = value();
            const std::size_t colon = scratch.rfind(':');
            if (colon == std::string::npos || scratch.empty() || scratch[0] != '/')
                Usage("--scratch takes /PATH:BYTE, the path below the drive's root");
            g_drive.scratches[scratch.substr(0, colon)] = (long long)Number(scratch.c_str() + colon + 1);
        } else if (option == "--slow") {
            const std::string slow = value();
            const std::size_t colon = slow.rfind(':');
            if (colon == std::string::npos || slow.empty() || slow[0] != '/')
                Usage("--slow takes /PATH:SECONDS, the path below the drive's root");
            g_drive.slowFiles[slow.substr(0, colon)] = Number(slow.c_str() + colon + 1);
        } else if (option == "--log") {
            g_drive.log = std::fopen(value(), "a");
            if (!g_drive.log)
                Usage("the log cannot be opened");
        } else if (!option.empty() && option[0] == '-')
            Usage("unknown option");
        else
            places.push_back(option);
    }
    if (places.size() != 2)
        Usage("SOURCE and MOUNTPOINT are needed");
    char real[PATH_MAX];
    if (!::realpath(places[0].c_str(), real))
        Usage("the source folder cannot be found");
    g_drive.source = std::strcmp(real, "/") == 0 ? "" : real;

    fuse_operations operations{};
    operations.init = Init;
    operations.getattr = GetAttr;
    operations.readlink = ReadLink;
    operations.readdir = ReadDir;
    operations.open = Open;
    operations.read = Read;
    operations.release = Release;
    // Foreground, one request at a time, read-only.
    std::vector<const char *> fuseArgs{argv[0], "-f", "-s", "-o", "ro,fsname=slow-drive,subtype=slow-drive",
                                       places[1].c_str()};
    return fuse_main(int(fuseArgs.size()), const_cast<char **>(fuseArgs.data()), &operations, nullptr);
}
