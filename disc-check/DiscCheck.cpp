#include "DiscCheck.h"

#include "AnsiText.h"
#include "Catalogue.h"
#include "DatabaseFiles.h"
#include "DiscInstallers.h"
#include "DiscLookup.h"
#include "DiscPath.h"
#include "DriveCost.h"
#include "ManualFile.h"
#include "MapProjects.h"
#include "DiscRoot.h"
#include "IndexContent.h"
#include "MediumCheck.h"
#include "ProgramCheck.h"
#include "MessageBoxes.h"
#include "PhotoIndex.h"
#include "PictureFile.h"
#include "ReadMeFile.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The picture area the gallery loads photographs for, at a device pixel ratio of 1.
constexpr int kPictureWidth = 489;
constexpr int kPictureHeight = 393;

// The same limit the program sets on a lookup list's size.
constexpr std::uintmax_t kMaxLookupFile = 256u << 20;

// The column of the records each lookup list is matched against; -1: not matched.
constexpr std::array<int, PhotoCatalogue::ListCount> kListColumns{1, 2, 3, 4, 10, 11, -1};

// A disc path as the output shows it: '/' separators, the case as written.
QString Shown(std::string_view discPath)
{
    std::string text(discPath);
    std::replace(text.begin(), text.end(), '\\', '/');
    return AnsiToQString(text);
}

QString Quoted(std::string_view ansi)
{
    return QLatin1Char('"') + AnsiToQString(ansi) + QLatin1Char('"');
}

bool IsBlankByte(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

bool IsPictureName(const std::string &name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = AnsiUpperCase(std::string_view(name).substr(dot + 1));
    return extension == "JPG" || extension == "JPEG" || extension == "PNG" || extension == "BMP" || extension == "GIF";
}

class Checker
{
public:
    Checker(const std::string &root, const DiscCheckOptions &options, DiscCheckResult &result)
        : m_root(root), m_lookup(root), m_options(options), m_result(result)
    {
    }

    void Run()
    {
        m_indexRead = CheckIndex();
        CheckLookupLists();
        if (m_indexRead)
            CheckPhotographs();
        CheckDesktopFiles();
        CheckMediumNames();
    }

private:
    void Add(DiscProblem::Area area, const QString &path, std::size_t line, const char *kind, const QString &message)
    {
        m_result.problems.push_back({area, path, line, QString::fromLatin1(kind), message});
        ++m_result.counts[area];
    }

    // The index, read as the gallery reads it but past every line that would stop it.
    bool CheckIndex()
    {
        const QString path = Shown(std::string(GalleryFolder) + PhotoIndexFile);
        std::vector<IndexProblem> problems;
        if (!m_catalogue.CheckPhotoIndex(problems)) {
            Add(DiscProblem::PhotoIndex, path, 0, "index-missing",
                QStringLiteral("the photo index is missing or cannot be opened; the gallery shows no photographs"));
            return false;
        }
        for (const IndexProblem &problem : problems) {
            switch (problem.kind) {
            case IndexProblem::BlankLine:
            case IndexProblem::TooFewSeparators:
            case IndexProblem::TooLong:
                Add(DiscProblem::PhotoIndex, path, problem.line,
                    problem.kind == IndexProblem::BlankLine          ? "blank-line"
                    : problem.kind == IndexProblem::TooFewSeparators ? "too-few-separators"
                                                                     : "line-too-long",
                    StoppingLineMessage(m_catalogue, problem.kind, problem.line));
                break;
            case IndexProblem::LastLineTaken:
                Add(DiscProblem::PhotoIndex, path, problem.line, "last-line-taken",
                    QStringLiteral("the last line has no line feed; it is read as a record"));
                break;
            case IndexProblem::LastLineDropped:
                Add(DiscProblem::PhotoIndex, path, problem.line, "last-line-dropped",
                    QStringLiteral("the last line has no line feed and too few fields; the gallery passes over it"));
                break;
            }
        }
        std::ifstream file(NativePath(CdRoot() + GalleryFolder + PhotoIndexFile), std::ios::binary);
        std::string bytes(MaxIndexBytes, '\0');
        file.read(bytes.data(), std::streamsize(bytes.size()));
        bytes.resize(std::size_t(file.gcount()));
        m_lines = IndexLines(bytes);
        const std::vector<ContentFinding> lineFindings = CheckIndexLines(m_catalogue, m_lines);
        // A ';' inside a field is told once, as its cause: the fields it shifted are not
        // told again as values no list reaches, and list entries that the record meant
        // count as matched.
        for (const ContentFinding &finding : lineFindings)
            if (std::string_view(finding.kind) == "separator-in-field") {
                m_shiftedLines.insert(finding.line);
                m_intendedRecords.push_back(IntendedValues(m_lines[finding.line - 1]));
            }
        AddFindings(DiscProblem::PhotoIndex, path, lineFindings);
        AddFindings(DiscProblem::PhotoIndex, path, CheckUtf8Text(m_lines, true));
        return true;
    }

    void AddFindings(DiscProblem::Area area, const QString &path, const std::vector<ContentFinding> &findings)
    {
        for (const ContentFinding &finding : findings)
            if (finding.problem)
                Add(area, path, finding.line, finding.kind, finding.message);
            else
                m_result.notices.push_back({area, path, finding.line, QString::fromLatin1(finding.kind), finding.message});
    }

    // Reads one lookup list's bytes as the program does; false (with a problem noted)
    // when the gallery could not read it.
    bool ReadList(int list, std::vector<std::string> &entries)
    {
        const std::string discPath = std::string(GalleryFolder) + PhotoCatalogue::ListFiles[std::size_t(list)];
        const QString path = Shown(discPath);
        const std::string native = NativePath(CdRoot() + discPath);
        struct stat st {};
        if (::stat(native.c_str(), &st) != 0) {
            Add(DiscProblem::LookupList, path, 0, "list-missing",
                QStringLiteral("the lookup list is missing; the gallery will not open"));
            return false;
        }
        const auto unreadable = [&](const QString &why) {
            Add(DiscProblem::LookupList, path, 0, "list-unreadable",
                QStringLiteral("the lookup list cannot be read (%1); the gallery will not open").arg(why));
            return false;
        };
        if (S_ISDIR(st.st_mode))
            return unreadable(QStringLiteral("it is a folder"));
        if (!S_ISREG(st.st_mode))
            return unreadable(QStringLiteral("it is not a regular file"));
        if (std::uintmax_t(st.st_size) > kMaxLookupFile)
            return unreadable(QStringLiteral("larger than 256 MB"));
        std::ifstream file(native, std::ios::binary);
        std::string bytes(std::size_t(st.st_size), '\0');
        if (!file || !file.read(bytes.data(), std::streamsize(bytes.size())))
            return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
        entries = PhotoCatalogue::SplitLookupList(bytes);
        return true;
    }

    // The set of a column's values over all records, upper-cased: a quick yes for the
    // entries that match; every "no" is asked of MatchPhotos.
    const std::unordered_set<std::string> &ColumnValues(int column)
    {
        auto found = m_columnValues.find(column);
        if (found != m_columnValues.end())
            return found->second;
        std::unordered_set<std::string> &values = m_columnValues[column];
        values.reserve(m_catalogue.RecordCount());
        for (std::size_t i = 0; i < m_catalogue.RecordCount(); ++i)
            values.insert(AnsiUpperCase(m_catalogue.Record(i).Field(column)));
        for (const std::vector<std::vector<std::string>> &intended : m_intendedRecords)
            if (std::size_t(column) < intended.size())
                for (const std::string &value : intended[std::size_t(column)])
                    values.insert(AnsiUpperCase(value));
        return values;
    }

    void CheckLookupLists()
    {
        // The program's own loading when every list can be read; the lists one by one
        // otherwise, so that each failing one is named.
        std::array<std::vector<std::string>, PhotoCatalogue::ListCount> lists;
        std::array<bool, PhotoCatalogue::ListCount> read{};
        PhotoCatalogue loader;
        try {
            loader.LoadLookupLists();
            for (int list = 0; list < PhotoCatalogue::ListCount; ++list) {
                lists[std::size_t(list)] = loader.Lookup(PhotoCatalogue::List(list));
                read[std::size_t(list)] = true;
            }
        } catch (const std::exception &) {
            for (int list = 0; list < PhotoCatalogue::ListCount; ++list)
                read[std::size_t(list)] = ReadList(list, lists[std::size_t(list)]);
        }
        for (int list = 0; list < PhotoCatalogue::ListCount; ++list) {
            if (!read[std::size_t(list)])
                continue;
            CheckEntries(list, lists[std::size_t(list)]);
            AddFindings(DiscProblem::LookupList,
                        Shown(std::string(GalleryFolder) + PhotoCatalogue::ListFiles[std::size_t(list)]),
                        CheckUtf8Text(lists[std::size_t(list)], false));
        }
        if (m_indexRead) {
            std::vector<ContentFinding> reachable = CheckReachable(m_catalogue, lists, read);
            std::erase_if(reachable, [this](const ContentFinding &finding) { return m_shiftedLines.count(finding.line) > 0; });
            AddFindings(DiscProblem::PhotoIndex, Shown(std::string(GalleryFolder) + PhotoIndexFile), reachable);
        }
    }

    void CheckEntries(int list, const std::vector<std::string> &entries)
    {
        const QString path = Shown(std::string(GalleryFolder) + PhotoCatalogue::ListFiles[std::size_t(list)]);
        if (entries.empty()) {
            m_result.notices.push_back({DiscProblem::LookupList, path, 0, QStringLiteral("flag-category"),
                                        QStringLiteral("the lookup list is empty; its category is shown as a flag")});
            return;
        }
        // Without an index every entry would match nothing: that is said once already.
        const int column = m_indexRead ? kListColumns[std::size_t(list)] : -1;
        std::unordered_map<std::string, std::size_t> firstLine;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string &entry = entries[i];
            const std::size_t line = i + 1;
            const auto [first, fresh] = firstLine.emplace(AnsiUpperCase(entry), line);
            if (!fresh) {
                Add(DiscProblem::LookupList, path, line, "duplicate-entry",
                    QStringLiteral("%1 repeats line %2 (without regard to case)").arg(Quoted(entry)).arg(first->second));
                continue;
            }
            if (column < 0)
                continue;
            const bool matched = ColumnValues(column).count(first->first) > 0
                                 || !m_catalogue.MatchPhotos(column, entry).empty();
            if (matched)
                continue;
            if (!entry.empty() && IsBlankByte(entry.back()))
                Add(DiscProblem::LookupList, path, line, "trailing-blank",
                    QStringLiteral("%1 ends in a blank, so it can never match a photograph").arg(Quoted(entry)));
            else // an empty sub-type is allowed, so this is told but not counted
                m_result.notices.push_back({DiscProblem::LookupList, path, line, QStringLiteral("unmatched-entry"),
                                            QStringLiteral("%1 matches no photograph").arg(Quoted(entry))});
        }
    }

    // Every file below the photo folder, except the gallery folder's, by its upper-cased
    // path below the photo folder.
    void IndexPhotoFolder()
    {
        m_photoFolder = NativePath(CdRoot() + PhotoFolder);
        while (m_photoFolder.size() > 1 && m_photoFolder.back() == '/')
            m_photoFolder.pop_back();
        std::error_code error;
        const fs::path top(m_photoFolder);
        if (!fs::is_directory(top, error))
            return;
        for (auto it = fs::recursive_directory_iterator(top, fs::directory_options::skip_permission_denied, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            const fs::directory_entry &entry = *it;
            const std::string relative = entry.path().lexically_relative(top).generic_string();
            std::error_code typeError;
            if (entry.is_directory(typeError)) {
                if (it.depth() == 0 && AnsiSameText(relative, "photo_gallery"))
                    it.disable_recursion_pending();
                continue;
            }
            if (!entry.is_regular_file(typeError))
                continue;
            // By the spelling the program compares: the bytes as Windows-1252, and the
            // Windows-1252 spelling of a UTF-8 name; among names that differ only in
            // case, the first in byte order, as the program takes it.
            m_stored.insert(relative);
            const auto addKey = [&](const std::string &key) {
                const auto [it, fresh] = m_files.emplace(key, relative);
                if (!fresh && relative < it->second)
                    it->second = relative;
            };
            addKey(AnsiUpperCase(relative));
            std::string ansi;
            if (Utf8ToAnsi(relative, ansi))
                addKey(AnsiUpperCase(ansi));
            // A link is told as a link (CheckMediumNames), not as a photograph.
            if (IsPictureName(relative) && !entry.is_symlink(typeError))
                m_pictures.push_back(relative);
        }
    }

    struct NamedPhoto {
        std::size_t record;
        std::string native;
    };

    void CheckPhotographs()
    {
        IndexPhotoFolder();
        const QString indexPath = Shown(std::string(GalleryFolder) + PhotoIndexFile);
        std::unordered_set<std::string> named;
        std::vector<NamedPhoto> toLoad;
        for (std::size_t i = 0; i < m_catalogue.RecordCount(); ++i) {
            const std::string name(m_catalogue.Record(i).FileName);
            const std::size_t line = m_catalogue.RecordLine(i);
            const std::string relative = std::string(PhotoFolder) + name;
            // The program's own lookup: as written, in UTF-8, then without regard to
            // case; links followed, and nothing off the disc.
            DiscLookup::Found where;
            if (IsRootedPath(name))
                where.kind = DiscLookup::Found::OffDisc;
            else
                where = m_lookup.Find(relative);
            if (where.kind == DiscLookup::Found::OffDisc) {
                if (!where.link.empty()) {
                    m_linksTold.insert(where.link.substr(std::min(where.link.size(), m_root.size())));
                    Add(DiscProblem::Photograph, indexPath, line, "photo-link-off-disc",
                        QStringLiteral("photograph %1 is reached through the symbolic link %2, which leads off "
                                       "the disc (to %3); the program does not show it")
                            .arg(Written(i), Readable(where.link.substr(std::min(where.link.size(), m_root.size()))),
                                 Readable(where.target)));
                } else
                    Add(DiscProblem::Photograph, indexPath, line, "photo-outside-disc",
                        QStringLiteral("photograph %1 lies outside the disc: name it relative to %2")
                            .arg(Written(i), Shown(PhotoFolder)));
                continue;
            }
            std::string below = name;
            std::replace(below.begin(), below.end(), '\\', '/');
            std::string found; // the photograph's path below the photo folder, as on disc
            if (where.kind == DiscLookup::Found::File)
                found = fs::path(where.path).lexically_normal()
                            .lexically_relative(fs::path(m_photoFolder).lexically_normal())
                            .generic_string();
            if (found.empty()) {
                const std::string *other = StoredOtherwise(below);
                if (other) {
                    named.insert(AnsiUpperCase(*other)); // the same photograph: told once
                    Add(DiscProblem::Photograph, indexPath, line, "photo-spelling",
                        QStringLiteral("photograph %1 is on the disc only as \"%2\", a spelling the program cannot "
                                       "match; rename the file as the index writes it")
                            .arg(Written(i), Readable(*other)));
                } else {
                    Add(DiscProblem::Photograph, indexPath, line, "photo-missing",
                        QStringLiteral("photograph %1 does not exist: looked for %2 (in any case); put the "
                                       "file there or correct the name in the index")
                            .arg(Written(i), Shown(std::string(PhotoFolder) + NameAsWritten(AsLine(i)))));
                }
                continue;
            }
            named.insert(AnsiUpperCase(found));
            struct stat st {};
            if (::stat(where.path.c_str(), &st) == 0 && FileReadSeconds(std::uintmax_t(st.st_size)) > kSlowPhotoSeconds)
                m_result.notices.push_back(
                    {DiscProblem::Photograph, indexPath, line, QStringLiteral("photo-slow-to-read"),
                     QStringLiteral("photograph %1 has %2 MB and takes about %3 s to read from a 24x drive; the "
                                    "gallery waits that long for it: store it smaller")
                         .arg(Written(i))
                         .arg(double(st.st_size) / 1e6, 0, 'f', 1)
                         .arg(FileReadSeconds(std::uintmax_t(st.st_size)), 0, 'f', 1)});
            if (m_options.decode)
                toLoad.push_back({i, where.path});
        }
        const std::vector<LoadReport> reports = LoadAll(toLoad);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const QString name = Written(toLoad[i].record);
            const std::size_t line = m_catalogue.RecordLine(toLoad[i].record);
            if (!reports[i].failure.empty())
                Add(DiscProblem::Photograph, indexPath, line, "photo-undecodable",
                    QStringLiteral("photograph %1 cannot be loaded: %2; the gallery shows nothing for it")
                        .arg(name, QString::fromStdString(reports[i].failure)));
            else if (!reports[i].damage.empty())
                Add(DiscProblem::Photograph, indexPath, line, "photo-damaged",
                    QStringLiteral("photograph %1 is damaged (libjpeg: %2); the gallery shows the part that decodes: "
                                   "copy the file again from a good original")
                        .arg(name, QString::fromStdString(reports[i].damage)));
        }
        std::sort(m_pictures.begin(), m_pictures.end());
        for (const std::string &picture : m_pictures)
            if (!named.count(AnsiUpperCase(picture)))
                Add(DiscProblem::Photograph, Shown(PhotoFolder) + Readable(picture),
                    0, "photo-unnamed", QStringLiteral("no record of the photo index names this photograph"));
    }

    // The index line record `record` was read from; empty when it is not known.
    std::string_view AsLine(std::size_t record) const
    {
        const std::size_t line = m_catalogue.RecordLine(record);
        return line && line <= m_lines.size() ? std::string_view(m_lines[line - 1]) : std::string_view();
    }

    // A record's photograph name quoted as the author wrote it.
    QString Written(std::size_t record) const
    {
        const std::string written = NameAsWritten(AsLine(record));
        return Quoted(written.empty() ? std::string(m_catalogue.Record(record).FileName) : written);
    }

    // The file below the photo folder that a missing photograph's name means with its
    // accents, case and Unicode form set aside, or null.
    const std::string *StoredOtherwise(const std::string &below)
    {
        if (m_loose.empty())
            for (const std::string &stored : m_stored)
                m_loose.emplace(LooseSpelling(stored), stored);
        const auto found = m_loose.find(LooseSpelling(below));
        return found == m_loose.end() ? nullptr : &found->second;
    }

    struct LoadReport {
        std::string failure;
        std::string damage;
    };

    // What loading each of `photos` as the gallery does came to, in order; loaded by
    // several threads at once.
    std::vector<LoadReport> LoadAll(const std::vector<NamedPhoto> &photos) const
    {
        std::vector<LoadReport> reports(photos.size());
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t i = next++; i < photos.size(); i = next++) {
                PictureLoad load = LoadPictureFileReport(photos[i].native, QSize(kPictureWidth, kPictureHeight), 1.0);
                reports[i] = {std::move(load.failure), std::move(load.damage)};
            }
        };
        int threads = m_options.threads > 0 ? m_options.threads : int(std::thread::hardware_concurrency());
        threads = std::clamp<int>(threads, 1, int(std::max<std::size_t>(1, photos.size())));
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
        for (std::thread &thread : pool)
            thread.join();
        return reports;
    }

    void CheckDesktopFile(const std::string &discPath, const QString &what)
    {
        if (!FileExists(CdRoot() + discPath))
            Add(DiscProblem::DiscFile, Shown(discPath), 0, "file-missing", what + QStringLiteral(" is missing"));
    }

    // Every file a window hands to the desktop, from the windows' own tables.
    void CheckDesktopFiles()
    {
        CheckDesktopFile(ManualFile, QStringLiteral("the manual (main window, Manual)"));
        CheckDesktopFile(ReadMeFile, QStringLiteral("the read-me (About, ReadMe)"));
        for (std::size_t project = 0; project < MapProjectFiles.size(); ++project)
            for (std::size_t viewer = 0; viewer < MapViewers.size(); ++viewer)
                CheckDesktopFile(std::string(MapViewers[viewer].folder) + MapProjectFiles[project][viewer],
                                 QStringLiteral("the map project for %1 (Interactive Maps)")
                                     .arg(QLatin1String(MapViewers[viewer].statusWord)));
        for (const DatabaseEntry &database : Databases)
            CheckDesktopFile(std::string(DatabaseFolder) + database.filePart,
                             QStringLiteral("the database (Databases)"));
        for (int category = 0; category < PubCategoryCount; ++category)
            for (const PubEntry &entry : PubEntries(category))
                CheckDesktopFile(std::string(PubCategory(category).Folder) + entry.FileName,
                                 QStringLiteral("the publication \"%1\" (Publications)").arg(AnsiToQString(entry.Label)));
        for (const DiscInstaller &installer : DiscInstallers)
            CheckDesktopFile(installer.relativePath,
                             installer.kind == InstallerGisViewer
                                 ? QStringLiteral("the GIS viewer's setup program (Interactive Maps window)")
                                 : QStringLiteral("the PDF reader's setup program (Publications window)"));
    }

    // What an image of the disc does to its names and files.
    void CheckMediumNames()
    {
        const std::vector<MediumEntry> entries = ListMedium(m_root);
        std::vector<MediumFinding> findings = CheckMedium(entries);
        for (MediumFinding &finding : CheckProgram(m_root, entries))
            findings.push_back(std::move(finding));
        for (const MediumFinding &finding : findings) {
            // A link a photograph's record leads through was told with the record.
            if (std::strcmp(finding.kind, "link-off-disc") == 0 && m_linksTold.count(finding.path))
                continue;
            const QString path = Readable(finding.path);
            if (finding.problem)
                Add(DiscProblem::DiscFile, path, 0, finding.kind, finding.message);
            else
                m_result.notices.push_back({DiscProblem::DiscFile, path, 0, QString::fromLatin1(finding.kind),
                                            finding.message});
        }
    }

    const std::string m_root;
    DiscLookup m_lookup; // photographs found as the program finds them
    const DiscCheckOptions m_options;
    DiscCheckResult &m_result;
    PhotoCatalogue m_catalogue;
    bool m_indexRead = false;
    std::vector<std::string> m_lines; // the index's lines, for names as the author wrote them
    std::unordered_set<std::size_t> m_shiftedLines; // lines with a ';' inside a field
    std::vector<std::vector<std::vector<std::string>>> m_intendedRecords; // what their fields meant
    std::map<int, std::unordered_set<std::string>> m_columnValues;
    std::string m_photoFolder;
    std::unordered_map<std::string, std::string> m_files; // upper-cased -> as on disc
    std::set<std::string> m_stored;                       // as on disc
    std::map<QString, std::string> m_loose;               // LooseSpelling -> as on disc
    std::vector<std::string> m_pictures;
    std::set<std::string> m_linksTold; // links off the disc told with a photograph, below the root
};

} // namespace

DiscCheckResult CheckDisc(const std::string &discFolder, const DiscCheckOptions &options)
{
    DiscCheckResult result;
    const std::string root = DiscRoot(discFolder);
    if (root.empty())
        return result;
    result.readable = true;
    const DiscRootOverride disc(root);
    Checker(root, options, result).Run();
    return result;
}
