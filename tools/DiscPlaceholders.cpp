// The files that the sample disc carries only as stand-ins: GIS projects,
// field databases and setup programs, plus the read-me. Each is a short text
// that says what the real file would be.

#include "DiscContent.h"
#include "DiscWriter.h"

#include <QStringList>

namespace {

struct Viewer {
    const char *name;
    const char *folder;    // under the disc root
    const char *extension; // case as the program asks for it
    const char *kind;      // what the file is for that viewer
};

constexpr Viewer Viewers[] = {
    {"ArcExplorer 2.0", "data\\gis_projects\\esri", ".AEP", "ArcExplorer project"},
    {"ArcView 3.x", "data\\gis_projects\\esri", ".apr", "ArcView project"},
    {"ArcMap 8.x", "data\\gis_projects\\esri", ".mxd", "ArcMap document"},
    {"MapInfo", "data\\gis_projects\\mapinfo", ".WOR", "MapInfo workspace"},
};

struct Project {
    const char *file;
    const char *title;
    const char *summary;
    QStringList layers; // "name|data path"
};

const QList<Project> &projects()
{
    static const QList<Project> list{
        {"bedrock", "Bedrock Geology",
         "Bedrock geology, fossils, geochronology and LODEX on topography",
         {"Mineral occurrences (LODEX)|data\\gis_data\\bedrock\\lodex",
          "Geochronology sites|data\\gis_data\\bedrock\\geochron",
          "Fossil localities|data\\gis_data\\bedrock\\fossils",
          "Faults|data\\gis_data\\bedrock\\faults",
          "Bedrock geology|data\\gis_data\\bedrock\\geology",
          "Topography|data\\gis_data\\base\\topo"}},
        {"geophysics", "Geophysics",
         "Bedrock geology contacts and faults on aeromagnetic image",
         {"Faults|data\\gis_data\\bedrock\\faults",
          "Geological contacts|data\\gis_data\\bedrock\\contacts",
          "Aeromagnetic total field|data\\gis_data\\geophysics\\aeromag"}},
        {"rgs", "RGS",
         "Regional Geochemical Survey results (stream sediment silts) on topography",
         {"Stream sediment sites|data\\gis_data\\rgs\\sites",
          "RGS results (Au, Cu, Zn, As)|data\\gis_data\\rgs\\results",
          "Drainage|data\\gis_data\\base\\drainage",
          "Topography|data\\gis_data\\base\\topo"}},
        {"surficial", "Surficial Geology",
         "Till clast lithology and surficial photo locations on surficial geology background",
         {"Photo locations|data\\gis_data\\surficial\\photos",
          "Till clast lithology|data\\gis_data\\surficial\\clasts",
          "Ice-flow indicators|data\\gis_data\\surficial\\iceflow",
          "Surficial geology|data\\gis_data\\surficial\\units"}},
        {"geochem", "Till Geochemistry",
         "Till geochemistry analysis results (gold shown, but other elements available)",
         {"Till samples - gold|data\\gis_data\\till\\au",
          "Till samples - all elements|data\\gis_data\\till\\analyses",
          "Surficial geology|data\\gis_data\\surficial\\units"}},
    };
    return list;
}

QString placeholderHeader(const QString &what)
{
    return QStringLiteral("Varnia Geoscience CD-ROM (ZRV Open File 2003-1 / WFA Open File 4512)\n"
                          "%1\n\n"
                          "This sample disc carries a short stand-in in place of this file.\n")
        .arg(what);
}

} // namespace

void writeGisProjects(DiscWriter &disc)
{
    for (const Viewer &v : Viewers) {
        for (const Project &p : projects()) {
            QString text = placeholderHeader(QStringLiteral("%1 for %2").arg(v.kind, v.name));
            text += QStringLiteral("\nProject: %1\n%2\n\nLayers, top to bottom:\n").arg(p.title, p.summary);
            for (const QString &layer : p.layers) {
                const QStringList parts = layer.split(QLatin1Char('|'));
                text += QStringLiteral("  %1  ..\\..\\%2\n").arg(parts[0].leftJustified(32), parts[1]);
            }
            text += QStringLiteral("\nMap projection: UTM zone 9, Varnia Datum 1990\n");
            disc.writeText(QStringLiteral("%1\\%2%3").arg(v.folder, p.file, v.extension), text);
        }
    }
}

void writeDatabases(DiscWriter &disc)
{
    const QString folder = QStringLiteral("data\\databases\\ms_access\\field_data");
    struct Db {
        const char *part;
        const char *title;
        const char *tables;
    };
    const Db dbs[] = {
        {"\\bedrock_geol\\bedrock.mdb", "Bedrock geology field data",
         "Stations, Lithologies, Structures, Samples, Fossils, Photos"},
        {"\\surficial_geol\\surficial_geol.mdb", "Surficial geology field data",
         "Stations, Till samples, Clast counts, Ice-flow indicators, Photos"},
    };
    for (const Db &db : dbs) {
        QString text = placeholderHeader(QStringLiteral("Field database: %1").arg(db.title));
        text += QStringLiteral("\nTables: %1\n").arg(db.tables);
        disc.writeText(folder + db.part, text);
    }
}

void writeSetupPrograms(DiscWriter &disc)
{
    // Plain text, so nothing on a sample disc can be run by mistake.
    disc.writeText(QStringLiteral("software\\arcexplorer2\\ae2setup.exe"),
                   placeholderHeader(QStringLiteral("Setup program of the GIS viewer ArcExplorer 2.0")));
    disc.writeText(QStringLiteral("software\\acrobat5\\ar505enu.exe"),
                   placeholderHeader(QStringLiteral("Setup program of the PDF reader Acrobat Reader 5.0.5")));
}

void writeReadme(DiscWriter &disc)
{
    disc.writeText(QStringLiteral("readme.txt"), QStringLiteral(
        "VARNIA GEOSCIENCE CD-ROM\n"
        "Bedrock and Surficial Geology of the Tellin Lake Region\n"
        "ZRV Open File 2003-1 / WFA Open File 4512\n"
        "\n"
        "STARTING\n"
        "Run quorrin-cd in the root folder of the disc. The main window opens with\n"
        "the disc's cover and a bar of buttons along its bottom.\n"
        "\n"
        "WHAT IS ON THE DISC\n"
        "  Maps          Five GIS map projects (bedrock geology, geophysics, RGS,\n"
        "                surficial geology, till geochemistry), each for\n"
        "                ArcExplorer 2.0, ArcView 3.x, ArcMap 8.x and MapInfo.\n"
        "  Databases     Bedrock and surficial geology field data (MS Access).\n"
        "  Publications  26 PDF papers, maps and figures in four categories.\n"
        "  Photos        Field photographs by category, with descriptions.\n"
        "  Manual        cd_manual.pdf, the user manual of this disc.\n"
        "\n"
        "FOLDERS\n"
        "  data\\gis_projects\\esri      ArcExplorer, ArcView and ArcMap projects\n"
        "  data\\gis_projects\\mapinfo   MapInfo workspaces\n"
        "  data\\databases\\ms_access    field databases\n"
        "  publications\\adobe_pdfs     the publications as PDF files\n"
        "  software                    setup programs of ArcExplorer 2.0 and\n"
        "                              Acrobat Reader 5.0.5\n"
        "\n"
        "SOFTWARE NEEDED\n"
        "A GIS viewer for the map projects (ArcExplorer can be installed from the\n"
        "Maps window), MS Access for the databases and a PDF reader for the\n"
        "publications and the manual (Acrobat Reader can be installed from the\n"
        "Publications window).\n"
        "\n"
        "CONTACT\n"
        "ZRV Geology Program: https://zrv.example.org/\n"
        "WFA: https://www.wfa.example/\n"
        "CD-ROM questions: cdrom@zrv.example.org\n"
        "\n"
        "The data on this sample disc are fictional.\n"));
}
