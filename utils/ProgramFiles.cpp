#include "ProgramFiles.h"

#include "DiscPath.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <unistd.h>

std::vector<std::string> MappedFilesUnder(const std::string &root)
{
    std::vector<std::string> files;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // address perms offset device inode path; the path starts at the first '/'
        // after the inode (it may hold blanks).
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        if (path.compare(0, root.size(), root) == 0
            && std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(path);
    }
    return files;
}

void ReadProgramFilesAhead()
{
    std::thread([files = MappedFilesUnder(CdRoot())] {
        std::vector<char> buffer(256 * 1024);
        for (const std::string &file : files) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
            ::close(fd);
        }
    }).detach();
}
