#include "MediumCheck.h"

#include "AnsiText.h"
#include "DriveCost.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

QString Readable(std::string_view bytes, bool *isUtf8)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    const bool valid = !utf8.hasError();
    if (isUtf8)
        *isUtf8 = valid;
    return valid ? text : AnsiToQString(bytes);
}

namespace {

namespace fs = std::filesystem;

QString Quoted(std::string_view bytes)
{
    return QLatin1Char('"') + Readable(bytes) + QLatin1Char('"');
}

std::string LastName(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Parent(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The characters a Joliet name may not hold, or "".
QString JolietForbidden(const QString &name)
{
    QString seen;
    QString found;
    for (const QChar c : name) {
        const bool forbidden = c.unicode() < 0x20 || QStringView(u"*/:;?\\").contains(c);
        if (!forbidden || seen.contains(c))
            continue;
        seen += c;
        found += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    }
    return found;
}

// The spelling the program compares a name in: Windows-1252, upper-cased.
std::string ProgramKey(std::string_view name)
{
    std::string ansi;
    if (!Utf8ToAnsi(name, ansi))
        ansi = name;
    return AnsiUpperCase(ansi);
}

class Findings
{
public:
    void Problem(const std::string &path, const char *kind, const QString &message)
    {
        m_findings.push_back({true, path, kind, message});
    }
    void Note(const std::string &path, const char *kind, const QString &message)
    {
        m_findings.push_back({false, path, kind, message});
    }
    std::vector<MediumFinding> Take() { return std::move(m_findings); }

private:
    std::vector<MediumFinding> m_findings;
};

void CheckName(const MediumEntry &entry, Findings &findings)
{
    const std::string name = LastName(entry.path);
    bool utf8 = true;
    const QString readable = Readable(name, &utf8);
    if (!utf8)
        findings.Problem(entry.path, "name-not-utf8",
                         QStringLiteral("the name is not UTF-8; the image's Joliet tree gets \"_\" for its "
                                        "other characters, so Windows and readers without Rock Ridge cannot "
                                        "find it; rename it in UTF-8"));
    if (name.size() > std::size_t(kRockRidgeNameBytes))
        findings.Problem(entry.path, "name-too-long",
                         QStringLiteral("the name has %1 bytes; an image holds at most %2").arg(name.size()).arg(kRockRidgeNameBytes));
    else if (readable.size() > kJolietNameUnits)
        findings.Problem(entry.path, "joliet-name-too-long",
                         QStringLiteral("the name has %1 characters; the image's Joliet tree cuts it to %2, so "
                                        "Windows and readers without Rock Ridge cannot find it")
                             .arg(readable.size()).arg(kJolietNameUnits));
    const QString forbidden = JolietForbidden(readable);
    if (!forbidden.isEmpty())
        findings.Problem(entry.path, "joliet-character",
                         QStringLiteral("the name holds %1, which Joliet does not allow; Windows and readers "
                                        "without Rock Ridge see \"_\" there and cannot find it")
                             .arg(forbidden));
}

void CheckPlace(const MediumEntry &entry, Findings &findings)
{
    const auto components = std::count(entry.path.begin(), entry.path.end(), '/') + 1;
    // The root is the first level, so a folder with 8 components lies at the ninth.
    if (entry.folder && components == kIsoLevels)
        findings.Note(entry.path, "path-too-deep",
                      QStringLiteral("the folder lies deeper than %1 levels; the plain ISO 9660 tree moves it "
                                     "elsewhere, Rock Ridge and Joliet readers see it in place")
                          .arg(kIsoLevels));
    const qsizetype units = Readable(entry.path).size();
    if (units > kJolietPathUnits && Readable(Parent(entry.path)).size() <= kJolietPathUnits)
        findings.Problem(entry.path, "joliet-path-too-long",
                         QStringLiteral("the path has %1 characters; Joliet paths hold at most %2, so Windows and "
                                        "readers without Rock Ridge cannot reach it")
                             .arg(units).arg(kJolietPathUnits));
    if (!entry.folder && entry.size >= kLevel3FileSize)
        findings.Note(entry.path, "file-4gib",
                      QStringLiteral("the file has 4 GiB or more; the image is written at ISO 9660 level 3, which "
                                     "some older readers cannot read"));
}

// Names of one folder that the program, which matches without regard to case in either
// spelling, cannot tell apart. It takes the first in byte order.
void CheckCaseTwins(const std::vector<MediumEntry> &entries, Findings &findings)
{
    std::map<std::pair<std::string, std::string>, std::set<std::string>> groups;
    for (const MediumEntry &entry : entries)
        groups[{Parent(entry.path), ProgramKey(LastName(entry.path))}].insert(LastName(entry.path));
    for (const auto &[key, names] : groups) {
        if (names.size() < 2)
            continue;
        QStringList quoted;
        for (const std::string &name : names)
            quoted << Quoted(name);
        findings.Problem(key.first.empty() ? std::string(".") : key.first, "case-twins",
                         QStringLiteral("%1 differ only in case; the program, which matches names without regard "
                                        "to case, reaches only %2 unless a name is written exactly as stored")
                             .arg(quoted.join(QStringLiteral(" and ")), quoted.front()));
    }
}

// Symbolic links, with where they lead: the program follows a link only where it stays on
// the disc, and readers without Rock Ridge (Windows) see no links at all.
void CheckLink(const MediumEntry &entry, Findings &findings)
{
    if (!entry.link)
        return;
    if (entry.linkTarget.empty())
        findings.Problem(entry.path, "link-dangling",
                         QStringLiteral("symbolic link to %1 leads nowhere; the program finds nothing through it")
                             .arg(Quoted(entry.linkText)));
    else if (entry.offDisc)
        findings.Problem(entry.path, "link-off-disc",
                         QStringLiteral("symbolic link to %1 leads off the disc, to %2; the program never opens "
                                        "anything through it: copy the file onto the disc instead")
                             .arg(Quoted(entry.linkText), Quoted(entry.linkTarget)));
    else
        findings.Note(entry.path, "symbolic-link",
                      QStringLiteral("symbolic link to %1; Rock Ridge readers follow it, readers without Rock "
                                     "Ridge (Windows) do not see it")
                          .arg(Quoted(entry.linkText)));
}

// Folders whose first reading keeps a 24x drive busy for long: the gallery waits for it.
void CheckFolderCost(const std::vector<MediumEntry> &entries, Findings &findings)
{
    std::map<std::string, std::pair<std::uintmax_t, std::size_t>> folders; // bytes, entries
    for (const MediumEntry &entry : entries) {
        auto &[bytes, count] = folders[Parent(entry.path)];
        bytes += FolderEntryBytes(LastName(entry.path));
        ++count;
    }
    for (const auto &[folder, cost] : folders) {
        const double seconds = FolderReadSeconds(cost.first);
        if (seconds > kSlowFolderSeconds)
            findings.Note(folder.empty() ? std::string(".") : folder, "folder-slow-to-read",
                          QStringLiteral("the folder holds %1 entries; its first reading takes about %2 s on a 24x "
                                         "drive, and the window that needs it waits that long: spread them "
                                         "over several folders")
                              .arg(cost.second)
                              .arg(seconds, 0, 'f', 1));
    }
}

// The autostart script, when the program lies at the root to start on its own.
void CheckAutostart(const std::vector<MediumEntry> &entries, Findings &findings)
{
    const auto at = [&](const char *path) {
        return std::find_if(entries.begin(), entries.end(), [&](const MediumEntry &e) { return e.path == path; });
    };
    const auto program = at("quorrin-cd");
    if (program == entries.end() || program->folder)
        return;
    const auto autorun = at("autorun.sh");
    if (autorun == entries.end())
        findings.Note("autorun.sh", "autorun-missing",
                      QStringLiteral("autorun.sh is missing; the desktop will not offer to start the program when "
                                     "the disc is mounted (it can still be started by hand)"));
    else if (!autorun->executable)
        findings.Problem("autorun.sh", "autorun-not-executable",
                         QStringLiteral("autorun.sh has no run bit; desktops that honour the bit will not offer "
                                        "to start the program; make it executable (chmod +x)"));
}

} // namespace

QString LooseSpelling(std::string_view bytes)
{
    QString text = Readable(bytes).normalized(QString::NormalizationForm_KD);
    text.removeIf([](QChar c) { return c.isMark(); });
    return text.toCaseFolded();
}

std::vector<MediumEntry> ListMedium(const std::string &root)
{
    std::vector<MediumEntry> entries;
    std::error_code error;
    const fs::path top(root);
    char resolved[PATH_MAX];
    const std::string realRoot = ::realpath(root.c_str(), resolved) ? resolved : root;
    for (auto it = fs::recursive_directory_iterator(top, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0)
            continue;
        MediumEntry entry;
        entry.path = it->path().lexically_relative(top).generic_string();
        if (S_ISLNK(st.st_mode)) {
            entry.link = true;
            char text[PATH_MAX];
            const ssize_t n = ::readlink(it->path().c_str(), text, sizeof text);
            entry.linkText.assign(text, n > 0 ? std::size_t(n) : 0);
            if (::realpath(it->path().c_str(), resolved))
                entry.linkTarget = resolved;
            entry.offDisc = !entry.linkTarget.empty() && realRoot != "/"
                && !(entry.linkTarget.compare(0, realRoot.size(), realRoot) == 0
                     && (entry.linkTarget.size() == realRoot.size() || entry.linkTarget[realRoot.size()] == '/'));
            entries.push_back(std::move(entry));
            continue;
        }
        entry.folder = S_ISDIR(st.st_mode);
        entry.size = entry.folder ? 0 : std::uintmax_t(st.st_size);
        entry.executable = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const MediumEntry &a, const MediumEntry &b) { return a.path < b.path; });
    return entries;
}

std::vector<MediumFinding> CheckMedium(const std::vector<MediumEntry> &entries)
{
    Findings findings;
    for (const MediumEntry &entry : entries) {
        CheckName(entry, findings);
        CheckPlace(entry, findings);
        CheckLink(entry, findings);
    }
    CheckCaseTwins(entries, findings);
    CheckFolderCost(entries, findings);
    CheckAutostart(entries, findings);
    return findings.Take();
}
