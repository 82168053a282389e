#include "ProgramCheck.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <regex>
#include <set>

namespace {

const char kProgram[] = "quorrin-cd";
const char kPlatformPlugin[] = "lib/plugins/platforms/libqxcb.so";

template <typename T>
bool ReadAt(std::ifstream &file, std::uint64_t offset, T &value)
{
    file.seekg(std::streamoff(offset));
    return bool(file.read(reinterpret_cast<char *>(&value), sizeof value));
}

bool Has(const std::vector<MediumEntry> &entries, const std::string &path, bool folder = false)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const MediumEntry &e) { return e.path == path && e.folder == folder; });
}

} // namespace

std::vector<std::string> NeededLibraries(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB
        || header.e_shentsize != sizeof(Elf64_Shdr))
        return {};
    // The dynamic section, and the string table its entries point into.
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        if (!ReadAt(file, header.e_shoff + std::uint64_t(i) * sizeof section, section))
            return {};
        if (section.sh_type != SHT_DYNAMIC)
            continue;
        Elf64_Shdr strings{};
        if (section.sh_link >= header.e_shnum
            || !ReadAt(file, header.e_shoff + std::uint64_t(section.sh_link) * sizeof strings, strings))
            return {};
        std::vector<std::string> needed;
        for (std::uint64_t at = 0; at + sizeof(Elf64_Dyn) <= section.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            if (!ReadAt(file, section.sh_offset + at, entry) || entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag != DT_NEEDED || entry.d_un.d_val >= strings.sh_size)
                continue;
            file.seekg(std::streamoff(strings.sh_offset + entry.d_un.d_val));
            std::string name;
            std::getline(file, name, '\0');
            needed.push_back(name);
        }
        return needed;
    }
    return {};
}

bool HostLibrary(const std::string &name)
{
    static const std::regex host(
        "^(ld-linux|linux-vdso|libc\\.so|libm\\.so|libmvec\\.so|libpthread\\.so|libdl\\.so|librt\\.so|"
        "libresolv\\.so|libutil\\.so|libanl\\.so|libnsl\\.so|libnss_|libBrokenLocale\\.so|libthread_db\\.so|"
        "libGL\\.so|libGLX\\.so|libEGL\\.so|libOpenGL\\.so|libGLdispatch\\.so|libGLESv[12]).*");
    return std::regex_match(name, host);
}

std::vector<MediumFinding> CheckProgram(const std::string &root, const std::vector<MediumEntry> &entries)
{
    const bool program = Has(entries, kProgram);
    // Autostart files must have the program to start. The program's own runtime (qt.conf
    // or a lib folder) marks a disc meant to start where Qt is not installed, which must
    // then be complete; without it the disc runs on the system's Qt (a development
    // build's disc).
    const bool autostart = Has(entries, "autorun.sh") || Has(entries, "autorun.inf");
    const bool standalone = Has(entries, "qt.conf") || Has(entries, "lib", true);
    std::vector<MediumFinding> findings;
    if (!standalone && !(autostart && !program))
        return findings;
    const auto problem = [&](const std::string &path, const char *kind, const QString &message) {
        findings.push_back({true, path, kind, message});
    };
    const QString restage = QStringLiteral("stage the disc again with scripts/stage-disc.sh --from CONTENT_FOLDER");
    if (!program) {
        problem(kProgram, "program-missing",
                QStringLiteral("the disc has its autostart files but not the program quorrin-cd at its root, "
                               "so it cannot start on its own: %1").arg(restage));
        return findings;
    }
    if (!Has(entries, "qt.conf"))
        problem("qt.conf", "qt-conf-missing",
                QStringLiteral("qt.conf is missing next to quorrin-cd, so the program does not find its plugins in "
                               "lib/plugins and will not start where Qt is not installed: %1").arg(restage));
    if (!Has(entries, kPlatformPlugin))
        problem(kPlatformPlugin, "library-missing",
                QStringLiteral("the X11 platform plugin is missing, so the program will not start where Qt is not "
                               "installed: %1").arg(restage));
    // What each of the program, the libraries and the plugins needs, by the one that needs it.
    std::set<std::string> present;
    for (const MediumEntry &entry : entries)
        if (!entry.folder && entry.path.rfind("lib/", 0) == 0 && entry.path.find('/', 4) == std::string::npos)
            present.insert(entry.path.substr(4));
    std::vector<std::string> users{kProgram};
    for (const MediumEntry &entry : entries)
        if (!entry.folder && entry.path.rfind("lib/", 0) == 0)
            users.push_back(entry.path);
    for (const std::string &user : users) {
        QStringList missing;
        for (const std::string &name : NeededLibraries(root + user))
            if (!HostLibrary(name) && !present.count(name))
                missing << QString::fromStdString(name);
        if (!missing.isEmpty())
            problem(user, "library-missing",
                    QStringLiteral("needs %1, which %2 not in lib/, so the program will not start on a machine "
                                   "without %3: %4")
                        .arg(missing.join(QStringLiteral(", ")), missing.size() == 1 ? "is" : "are",
                             missing.size() == 1 ? "it" : "them", restage));
    }
    return findings;
}
