// make-disc: writes a complete fictional sample disc into a folder: the
// manual, the read-me, the GIS projects, the field databases, the setup
// programs, the publications and the photo gallery. The output depends only
// on this program.
//
//   make-disc FOLDER     (--help, --version)

#include "DiscContent.h"
#include "DiscWriter.h"
#include "RuntimeFolder.h"

#include <QGuiApplication>
#include <QHashSeed>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

const char kHelp[] =
    "Usage: make-disc FOLDER\n"
    "\n"
    "Writes the fictional sample disc into FOLDER (created when missing): the manual, the\n"
    "read-me, the map projects, the databases, the setup programs, the publications and the\n"
    "photo gallery with its index, lookup lists and photographs, about 21 MB. The same\n"
    "program always writes the same files.\n"
    "\n"
    "Options:\n"
    "  --help      this text\n"
    "  --version   the program's version\n";

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("make-disc " QCD_VERSION);
        return 0;
    }
    // A name that starts with '-' is taken for an option, never for a folder to write.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, argc == 2 ? "make-disc: unknown option %s\nTry 'make-disc --help'.\n"
                                       : "usage: make-disc FOLDER\nTry 'make-disc --help'.\n",
                     argc == 2 ? argv[1] : "");
        return 2;
    }
    // The PDF writer walks hashed font tables; a fixed seed keeps their order.
    QHashSeed::setDeterministicGlobalSeed();
    // Fonts and painting only; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareRuntimeFolder();
    QGuiApplication app(argc, argv);
    try {
        DiscWriter disc(QString::fromLocal8Bit(argv[1]));
        writeManual(disc);
        writeReadme(disc);
        writeGisProjects(disc);
        writeDatabases(disc);
        writeSetupPrograms(disc);
        writePublications(disc);
        writePhotoGallery(disc);
        std::printf("make-disc: %d files written to %s\n", disc.filesWritten(), argv[1]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make-disc: %s\n", e.what());
        return 1;
    }
    return 0;
}
