#pragma once
// The program's own files on the disc, read ahead. Code that is first run long after the
// start (a window opened after the drive has spun down) is read from the disc when it is
// first run, on the window's thread, which then waits for the drive. Reading the
// executable (and any library staged beside it on the disc) once, on a thread of its own,
// soon after the start leaves all of it in memory.

#include <string>
#include <vector>

// Reads MappedFilesUnder(CdRoot()) on a thread of its own and returns at once.
void ReadProgramFilesAhead();

// The files mapped into this process (its executable, its libraries) that lie in the
// folder `root` (ending in '/') or below it, each once.
std::vector<std::string> MappedFilesUnder(const std::string &root);
