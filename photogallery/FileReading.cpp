#include "FileReading.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

File::~File()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Opened without waiting, so that a named pipe cannot hang the program; a regular file
// is then read in the usual blocking way.
int OpenRegularFile(const std::string &path, struct stat &st)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = why;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

ssize_t ReadSome(int fd, char *buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

std::string CannotOpen(const std::string &path, int error)
{
    return "Cannot open file \"" + path + "\": " + std::strerror(error);
}

std::string CannotRead(const std::string &path, int error)
{
    return "Cannot read file \"" + path + "\": " + std::strerror(error);
}
