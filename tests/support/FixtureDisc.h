#pragma once
// A disc staged in a temporary folder: CdRoot() points at it (as if the program's
// executable lay in its root) for the fixture's lifetime, and the process's current
// directory is put back when it ends.

#include <QTemporaryDir>
#include <string>

class FixtureDisc
{
public:
    // `subfolder` puts the disc root below the temporary folder, e.g. "deep/a b/launch".
    explicit FixtureDisc(const std::string &subfolder = {});
    ~FixtureDisc();
    FixtureDisc(const FixtureDisc &) = delete;
    FixtureDisc &operator=(const FixtureDisc &) = delete;

    // The disc root, ending in '/': what CdRoot() returns.
    const std::string &Root() const { return m_root; }

    // Creates a file (and its folders) at `relative` ('/' separators, the bytes of the
    // name as given: exact case, any encoding).
    void AddFile(const std::string &relative, const std::string &content = "x");
    // Creates a folder (and its parents).
    void AddFolder(const std::string &relative);

private:
    QTemporaryDir m_dir;
    std::string m_root;
    std::string m_previousCwd;
};

// The photo gallery's files on a fixture disc: its seven lookup lists, empty, and the
// given index (a header only by default), so that the gallery window can be built.
void AddEmptyGallery(FixtureDisc &disc, const std::string &index = "HEADER\r\n");
