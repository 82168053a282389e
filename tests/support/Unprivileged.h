#pragma once
// Reading as an unprivileged user from a test that runs as root (as CI does), so that a
// file of mode 000 is really unreadable.

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <unistd.h>

// Root reads a file of mode 000; while this lives, this thread's file access is checked
// as for the unprivileged user "nobody" instead (the file-system user id, which also
// drops root's right to read any file). Only for a root process.
class AsUnprivilegedUser
{
public:
    explicit AsUnprivilegedUser(bool wanted) : m_active(wanted && ::geteuid() == 0)
    {
        if (m_active)
            ::setfsuid(kNobody);
    }
    ~AsUnprivilegedUser()
    {
        if (m_active)
            ::setfsuid(0);
    }
    AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
    AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;

    // True when `path` cannot be opened for reading now.
    static bool CannotRead(const std::string &path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd >= 0)
            ::close(fd);
        return fd < 0 && errno == EACCES;
    }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_active;
};
