#pragma once
// The one way documents, folders, addresses and setup programs are handed to the
// desktop: its "open" action, which starts whatever program the user's machine
// associates with the target and does not wait for it.

#include <cstdint>
#include <string>

// Hands `path` to the desktop's open action and returns at once. A text that starts
// with a URL scheme (http:, https:, mailto:, ftp:, file:, geo:) is opened as that URL; anything
// else is a disc path (see NativePath) opened as an absolute local file. The text is not
// quoted, trimmed or tested for existence. When the desktop cannot take the request at
// all, a non-modal notice naming the target tells the user.
void ShellOpen(std::string path);

// True when `text` starts with one of the URL schemes ShellOpen opens as URLs.
bool IsUrl(const std::string &text);

// The disc's setup programs by kind code.
enum : std::uint8_t {
    InstallerGisViewer = 4,
    InstallerPdfReader = 7,
};

// Starts the setup program of `kind` through ShellOpen and returns true. A kind without
// a setup program returns false silently; a missing setup file (a folder of that name
// counts as missing) shows "File to open does not exist" and returns false.
bool RunDiscInstaller(std::uint8_t kind);
