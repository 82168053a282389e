#pragma once
// Reading the gallery's files: regular files only, so that a folder, a device or a pipe
// can neither block the program nor pass for text, and reads that survive signals.

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// A file descriptor closed on every way out.
class File
{
public:
    explicit File(int fd) : m_fd(fd) {}
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Opens a regular file for reading; -1 with errno otherwise (EISDIR for a folder, EINVAL
// for any other kind of file). `st` receives the file's status.
int OpenRegularFile(const std::string &path, struct stat &st);

// read() that retries when interrupted; -1 with errno on failure.
ssize_t ReadSome(int fd, char *buffer, std::size_t size);

// "Cannot open file "PATH": REASON".
std::string CannotOpen(const std::string &path, int error);
// "Cannot read file "PATH": REASON", for a read that failed part-way (a scratched disc).
std::string CannotRead(const std::string &path, int error);
