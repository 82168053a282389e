#pragma once
// Paths on the disc. Disc paths are written as the windows know them: CdRoot() followed
// by a relative text with backslashes ("data\\gis_projects\\esri"). NativePath() turns
// such a text into a path of this file system.

#include <string>
#include <string_view>

// The folder that holds the running executable, ending in '/'. Asked afresh at every
// call; nothing caches it.
std::string CdRoot();

// The folder part of an executable's full path, up to and including its last '/'.
// A path without a '/' gives "./".
std::string CdRootOf(const std::string &executablePath);

// Makes CdRoot() report the folder of `executablePath` instead of the real executable's,
// for tests that stage a disc in a temporary folder. An empty text restores the real one.
void OverrideExecutablePathForTesting(const std::string &executablePath);

// Turns a disc path into a native one: after the CdRoot() prefix (kept as it is),
// backslashes become '/', and each component is looked up in its folder. The disc's
// text is Windows-1252; the file system may give a name in those bytes or in UTF-8
// (Joliet discs on Linux, modern Rock Ridge discs, ext4), and in any case (discs and
// copies carry names in any case). A component is taken as written when it exists so,
// then in UTF-8, then matched without regard to case in either spelling among its
// folder's entries, reading the folder once. Components that match nothing are kept as
// written.
std::string NativePath(const std::string &discPath);

// True when a path is absolute as Windows or Linux write it: a leading separator ('\\' or
// '/') or a drive letter ("D:").
bool IsRootedPath(std::string_view path);

// True when a path relative to the disc root ('\\' or '/' separators) stays on the disc:
// it is not absolute (no leading separator, no drive letter) and its ".." components
// never climb above the root. Decided on the text alone.
bool StaysOnDisc(const std::string &relativePath);

// True only when a regular file (not a folder) exists at NativePath(discPath).
bool FileExists(const std::string &discPath);

// The same for a path already native.
bool IsRegularFile(const std::string &nativePath);

// Makes NativePath(discPath) the process's current directory; true on success.
bool SetCurrentDir(const std::string &discPath);

// The process's current directory.
std::string CurrentDir();
