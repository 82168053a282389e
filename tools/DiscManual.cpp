// The disc's manual, cd_manual.pdf: what the disc holds and how each window
// of the program is used.

#include "DiscArt.h"
#include "DiscContent.h"
#include "DiscPdf.h"
#include "DiscWriter.h"

namespace {

void titlePage(PdfDocument &doc)
{
    QPainter &p = doc.painter();
    const QRectF a = doc.area();
    DiscArt::ReliefOptions relief;
    relief.seed = 20031;
    relief.origin = QPointF(0.35, 0.2);
    relief.scale = 574.0 / 420.0; // the cover's ground in fewer pixels
    const QImage picture = DiscArt::reliefMap(420, 300, relief);
    const QRectF pictureBox(a.left(), a.top() + 170, a.width(), a.width() * 300.0 / 420.0);
    p.drawImage(pictureBox, picture);
    p.setPen(QPen(QColor(20, 60, 100), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pictureBox);

    p.setPen(QColor(20, 60, 100));
    p.setFont(pdfFont(30, QFont::Bold));
    p.drawText(QRectF(a.left(), a.top() + 20, a.width(), 44), Qt::AlignCenter, QStringLiteral("Varnia Geoscience"));
    p.setFont(pdfFont(15));
    p.drawText(QRectF(a.left(), a.top() + 66, a.width(), 24), Qt::AlignCenter,
               QStringLiteral("Bedrock and Surficial Geology of the Tellin Lake Region"));
    p.setFont(pdfFont(20, QFont::Bold));
    p.drawText(QRectF(a.left(), a.top() + 104, a.width(), 30), Qt::AlignCenter, QStringLiteral("CD-ROM User Manual"));
    p.setFont(pdfFont(11));
    p.setPen(Qt::black);
    const double below = pictureBox.bottom() + 30;
    p.drawText(QRectF(a.left(), below, a.width(), 18), Qt::AlignCenter,
               QStringLiteral("ZRV Open File 2003-1  /  WFA Open File 4512"));
    p.drawText(QRectF(a.left(), below + 20, a.width(), 18), Qt::AlignCenter,
               QStringLiteral("Sample disc: all names, places and data are fictional."));
}

} // namespace

void writeManual(DiscWriter &disc)
{
    PdfDocument doc(QStringLiteral("Varnia Geoscience CD-ROM - User Manual"));
    titlePage(doc);

    TextFlow t(doc);
    t.pageBreak();
    t.heading(QStringLiteral("1. What is on this disc"));
    t.paragraph(QStringLiteral(
        "This disc brings together the results of the ZRV geology program and the WFA surficial mapping "
        "in the Tellin Lake region of Varnia: digital maps, field databases, publications and field "
        "photographs. A program in the disc's root folder, quorrin-cd, opens all of it."));
    t.bullet(QStringLiteral("Five GIS map projects - bedrock geology, geophysics, regional geochemistry (RGS), "
                            "surficial geology and till geochemistry - each prepared for four GIS viewers."));
    t.bullet(QStringLiteral("Two field databases: bedrock geology and surficial geology stations and samples."));
    t.bullet(QStringLiteral("26 publications as PDF files: PDN papers, ZRV bedrock geology maps, WFA surficial "
                            "geology maps and other figures."));
    t.bullet(QStringLiteral("A gallery of field photographs with descriptions, photographers and map units."));
    t.bullet(QStringLiteral("Setup programs of the GIS viewer ArcExplorer 2.0 and of the PDF reader Acrobat Reader."));

    t.heading(QStringLiteral("2. Folders"));
    for (const char *line : {"quorrin-cd                    the program",
                             "cd_manual.pdf                 this manual",
                             "readme.txt                    short notes",
                             "data\\gis_projects\\esri        ArcExplorer, ArcView and ArcMap projects",
                             "data\\gis_projects\\mapinfo     MapInfo workspaces",
                             "data\\databases\\ms_access      field databases",
                             "publications\\adobe_pdfs       the publications, one folder per category",
                             "software\\arcexplorer2         ArcExplorer 2.0 setup",
                             "software\\acrobat5             Acrobat Reader setup"})
        t.code(QString::fromLatin1(line));
    t.space(8);

    t.heading(QStringLiteral("3. Using the program"));
    t.paragraph(QStringLiteral(
        "Start quorrin-cd from the root folder of the disc. The main window shows the cover of the disc "
        "and a black bar of buttons along its bottom. The two logos on the cover open the home pages of "
        "the ZRV geology program and of the WFA in your web browser; resting the pointer on a logo shows "
        "its address. Each window that a button opens must be closed before the main window takes input "
        "again."));
    struct Section {
        const char *title;
        const char *text;
    };
    const Section sections[] = {
        {"Maps", "Choose the GIS viewer installed on your computer (ArcExplorer 2.0, ArcView 3.x, ArcMap 8.x "
                 "or MapInfo) and one of the five map projects, then press Open: the project opens in that "
                 "viewer. All projects hold the same data with different layers visible. The status bar "
                 "describes your choice. If you have no GIS viewer, press Install ArcExplorer to run the "
                 "setup program of the free ArcExplorer 2.0 from the disc."},
        {"Databases", "Choose the bedrock or the surficial geology field data and press Open. The database "
                      "opens in MS Access, which must be installed on your computer."},
        {"Publications", "Choose a category - PDN Papers, ZRV Bedrock Geology Maps, WFA Surficial Geology "
                         "Maps or Other Figures - and then a publication in the list; the status bar shows "
                         "its description. Open, or a double click on the list, opens the PDF file in your "
                         "PDF reader. Install Acrobat Reader runs the reader's setup program from the disc."},
        {"Photos", "Browse the field photographs by category and sub-type. Each photograph is shown with "
                   "its description, the photographer and the map unit where it was taken."},
        {"Manual", "Opens this manual."},
        {"About", "Shows the credits, the recommended citation and whom to contact. The links in the "
                  "Contact box open web pages and e-mail messages; ReadMe opens the file readme.txt."},
        {"Explore CD", "Opens the disc's root folder in your file manager, so that you can reach every file "
                       "on the disc directly."},
        {"Exit", "Ends the program."},
    };
    for (const Section &s : sections) {
        t.heading(QString::fromLatin1(s.title), 12);
        t.paragraph(QString::fromLatin1(s.text));
    }

    t.heading(QStringLiteral("4. Data sources and map projection"));
    t.paragraph(QStringLiteral(
        "Bedrock geology is compiled from ZRV mapping at 1:50 000 between 1996 and 2002; surficial geology "
        "and till geochemistry come from WFA mapping at 1:50 000. Stream sediment results are from the "
        "Regional Geochemical Survey. All maps use the UTM projection, zone 9, on the Varnia Datum 1990."));
    t.heading(QStringLiteral("5. Contact"));
    t.paragraph(QStringLiteral(
        "ZRV geology program: https://zrv.example.org/\n"
        "WFA: https://www.wfa.example/\n"
        "Questions about this disc: cdrom@zrv.example.org"));

    disc.write(QStringLiteral("cd_manual.pdf"), doc.finish());
}
