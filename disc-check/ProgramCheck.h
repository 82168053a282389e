#pragma once
// Whether a disc meant to start on its own carries what the program needs there: the
// program at the disc's root, qt.conf, the X11 platform plugin, and every library that
// the program and the libraries and plugins in lib/ need, but those the host always has.

#include "MediumCheck.h"

#include <string>
#include <vector>

// The libraries an ELF file names as needed (DT_NEEDED), in file order; empty for a file
// that is not a 64-bit little-endian ELF file or names none.
std::vector<std::string> NeededLibraries(const std::string &path);

// True for the libraries a disc leaves to the host (the C library and its parts, the
// dynamic loader, the OpenGL dispatch libraries), as the staging does.
bool HostLibrary(const std::string &name);

// The findings for the disc at `root` (ending in '/'), whose entries are `entries`.
// Autostart files (autorun.sh, autorun.inf) without the program are a problem. A disc
// whose root holds qt.conf or a lib folder is taken as meant to start where Qt is not
// installed, and is checked for the rest of that runtime; without them it runs on the
// system's Qt (a development build's disc).
std::vector<MediumFinding> CheckProgram(const std::string &root, const std::vector<MediumEntry> &entries);
