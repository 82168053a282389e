// quorrin-disc-check: checks a disc folder for everything the program will open or read,
// and reports every problem at once. See --help.

#include "DiscCheck.h"
#include "LookupLists.h"
#include "RuntimeFolder.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kHelp[] =
    "Usage: quorrin-disc-check [OPTIONS] [DISC_FOLDER]\n"
    "\n"
    "Checks the disc whose root folder is DISC_FOLDER (default: the current folder) with\n"
    "the program's own reading code: the photo index, the seven lookup lists, the\n"
    "photographs the index names (present, on the disc, loadable) and those it does not\n"
    "name, and every file the windows hand to the desktop (manual, read-me, map\n"
    "projects, databases, publications, setup programs). Names are matched as the\n"
    "program matches them: without regard to case, stored in Windows-1252 or UTF-8.\n"
    "Also checks what a disc image does to the folder's names and files (Joliet and\n"
    "Rock Ridge limits, names that differ only in case, files of 4 GiB, autorun.sh).\n"
    "\n"
    "Prints one line a problem, \"path:line: message\" (the path relative to the disc,\n"
    "\":line\" only where there is one), notices that are not problems, and a summary.\n"
    "Exit status: 0 nothing wrong, 1 problems found, 2 the folder cannot be read.\n"
    "\n"
    "Options:\n"
    "  --format text|json  the report as text (default) or as one JSON object\n"
    "  --records           print what the gallery will see instead of checking: one JSON\n"
    "                      object a record, then one a lookup list; exit 1 with the\n"
    "                      program's error when the index or a list cannot be read\n"
    "                      (the records before a line that stops the reading are\n"
    "                      printed first)\n"
    "  --write-lists       instead of checking, make the seven lookup lists from the\n"
    "                      photo index: the distinct values of each list's field, in\n"
    "                      the order the records first show them, as the index spells\n"
    "                      them (values that differ only in case are one entry; empty\n"
    "                      values make none), Windows-1252 lines ending in CR LF. Only\n"
    "                      the seven list files are written, and only where they\n"
    "                      change; exit 1 when a line stops the reading of the index\n"
    "                      (the lists then hold the records before it)\n"
    "  --no-decode         do not load the photographs, only test that they exist\n"
    "  --threads N         load photographs in N threads (default: one a core)\n"
    "  --help              this text\n"
    "  --version           the program's version\n"
    "\n"
    "Every photograph is loaded as the gallery loads it, in parallel threads; that takes\n"
    "about 5-100 ms a photograph and core, minutes for 100,000 large photographs.\n"
    "Use --no-decode for a quick check of a large disc.\n";

int Usage(const char *what)
{
    std::fprintf(stderr, "quorrin-disc-check: %s\nTry 'quorrin-disc-check --help'.\n", what);
    return 2;
}

void Write(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

} // namespace

int main(int argc, char **argv)
{
    std::string folder;
    bool json = false;
    bool records = false;
    bool writeLists = false;
    bool folderGiven = false;
    DiscCheckOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("quorrin-disc-check " QCD_VERSION);
            return 0;
        } else if (arg == "--records") {
            records = true;
        } else if (arg == "--write-lists") {
            writeLists = true;
        } else if (arg == "--no-decode") {
            options.decode = false;
        } else if (arg == "--format" || arg.rfind("--format=", 0) == 0) {
            std::string value;
            if (arg == "--format") {
                if (++i >= argc)
                    return Usage("--format needs a value");
                value = argv[i];
            } else {
                value = arg.substr(std::strlen("--format="));
            }
            if (value != "text" && value != "json")
                return Usage("--format takes text or json");
            json = value == "json";
        } else if (arg == "--threads") {
            if (++i >= argc || std::atoi(argv[i]) <= 0)
                return Usage("--threads needs a number above 0");
            options.threads = std::atoi(argv[i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage(("unknown option " + arg).c_str());
        } else if (folderGiven) {
            return Usage("only one disc folder can be checked");
        } else {
            folder = arg;
            folderGiven = true;
        }
    }

    if (records && writeLists)
        return Usage("--records and --write-lists do not go together");
    if (writeLists) {
        QByteArray out, error;
        const int status = WriteLookupLists(folder, out, error);
        Write(stdout, out);
        Write(stderr, error);
        return status;
    }

    // Qt's picture readers need a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareRuntimeFolder();
    QGuiApplication app(argc, argv);

    if (records) {
        QByteArray out, error;
        const int status = PrintDiscRecords(folder, out, error);
        Write(stdout, out);
        Write(stderr, error);
        return status;
    }
    const DiscCheckResult result = CheckDisc(folder, options);
    if (!result.readable && !json)
        Write(stderr, "quorrin-disc-check: " + QByteArray::fromStdString(folder.empty() ? "." : folder)
                          + " is not a folder or cannot be read\n");
    else
        Write(stdout, json ? DiscCheckJson(result) : DiscCheckText(result));
    return DiscCheckExitStatus(result);
}
