// The sample-disc generator: every file the program opens is there under its
// exact name, the PDFs are real PDFs, the texts have DOS line ends, the photo
// gallery's photographs are real, varied JPEG pictures, and two runs (this test's
// and the build's) give the same bytes.

#include "Catalogue.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "DiscPath.h"
#include "PhotoIndex.h"
#include "PhotoProperties.h"
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString generator() { return QStringLiteral(MAKE_DISC_PATH); }

// Runs the generator as from a plain shell (no display, no platform chosen, no runtime
// folder named); returns its exit code, or -1 when it did not finish.
int runGenerator(const QStringList &args, QByteArray *errors = nullptr)
{
    QProcess p;
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "QT_LOGGING_RULES"})
        plain.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(plain);
    p.start(generator(), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (errors)
        *errors = p.readAllStandardError();
    return p.exitCode();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The photo gallery's folders: photographs, and the index with its lookup lists.
const QString kPhotoFolder = QStringLiteral("data\\gis_projects\\esri\\hyperlinks\\photos\\");
const QString kGalleryFolder = kPhotoFolder + QStringLiteral("photo_gallery\\");
const QString PhotoIndex = kGalleryFolder + QStringLiteral("photo_gallery.txt");

// Disc paths as the program names them, backslashes and case as given.
QStringList expectedFiles()
{
    QStringList files{
        QStringLiteral("cd_manual.pdf"),
        QStringLiteral("readme.txt"),
        QStringLiteral("data\\databases\\ms_access\\field_data\\bedrock_geol\\bedrock.mdb"),
        QStringLiteral("data\\databases\\ms_access\\field_data\\surficial_geol\\surficial_geol.mdb"),
        QStringLiteral("software\\arcexplorer2\\ae2setup.exe"),
        QStringLiteral("software\\acrobat5\\ar505enu.exe"),
    };
    for (const char *project : {"bedrock", "geophysics", "rgs", "surficial", "geochem"}) {
        const QString p = QString::fromLatin1(project);
        files << QStringLiteral("data\\gis_projects\\esri\\") + p + QStringLiteral(".AEP")
              << QStringLiteral("data\\gis_projects\\esri\\") + p + QStringLiteral(".apr")
              << QStringLiteral("data\\gis_projects\\esri\\") + p + QStringLiteral(".mxd")
              << QStringLiteral("data\\gis_projects\\mapinfo\\") + p + QStringLiteral(".WOR");
    }
    for (int c = 0; c < PubCategoryCount; ++c)
        for (const PubEntry &e : PubEntries(c))
            files << QString::fromLatin1(PubCategory(c).Folder) + QString::fromLatin1(e.FileName);
    for (const char *list : {"photo_gallery.txt", "statnum.txt", "mapunit.txt", "unitnames.txt", "terranes.txt",
                             "structure.txt", "surficial.txt", "photographers.txt"})
        files << kGalleryFolder + QString::fromLatin1(list);
    return files;
}

QString local(const QString &discPath)
{
    return QString(discPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The file a disc path names under `root`, found as the program finds it: each
// folder and the file matched without regard to case. Empty when there is none.
QString findIgnoringCase(const QString &root, const QString &discPath)
{
    QDir dir(root);
    const QStringList parts = discPath.split(QLatin1Char('\\'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        const QStringList names = dir.entryList(last ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot);
        const auto it = std::find_if(names.begin(), names.end(), [&](const QString &n) {
            return n.compare(parts[i], Qt::CaseInsensitive) == 0;
        });
        if (it == names.end())
            return {};
        if (last)
            return dir.filePath(*it);
        dir.cd(*it);
    }
    return {};
}

// The record lines of the photo index, header dropped and CR LF removed.
QList<QByteArray> indexRecords(const QString &disc)
{
    QList<QByteArray> lines = readAll(QDir(disc).filePath(local(PhotoIndex))).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty())
        lines.removeFirst();
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// The photographs the index names, as it names them (relative to the photo folder).
QStringList photoNames(const QString &disc)
{
    QStringList names;
    for (const QByteArray &record : indexRecords(disc))
        names << QString::fromLatin1(record.left(record.indexOf(';')).trimmed());
    return names;
}

// The marker of a JPEG file's frame header (0xC0 baseline, 0xC2 progressive, ...),
// found by walking the segments after SOI; 0 when there is none.
int frameMarker(const QByteArray &jpeg)
{
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[i]) == 0xFF) {
        const int marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        i += 2 + ((static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]));
    }
    return 0;
}

// The photographs stored turned, with the orientation tag that shows them
// upright; every other photograph is stored upright and carries no tag.
struct TurnedPhoto {
    const char *row;
    const char *name;
    QImageIOHandler::Transformation tag;
    bool portrait; // once shown upright
};
constexpr TurnedPhoto TurnedPhotos[] = {
    {"turned right (EXIF 6)", "chevron_fold_02.jpg", QImageIOHandler::TransformationRotate90, true},
    {"turned left (EXIF 8)", "greyfold_bedding.JPG", QImageIOHandler::TransformationRotate270, true},
    {"upside down (EXIF 3)", "till_clasts_closeup.jpg", QImageIOHandler::TransformationRotate180, false},
    {"camp turned right (EXIF 6)", "Fly_Camp_25.Jpg", QImageIOHandler::TransformationRotate90, true},
};

QImageIOHandler::Transformations expectedTransformation(const QString &name)
{
    for (const TurnedPhoto &t : TurnedPhotos)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return t.tag;
    return QImageIOHandler::TransformationNone;
}

// How much the rows [from, to) look like sky, blue or cloudy: bright and
// bluish scores high, rock, turf and ground score low.
double skyness(const QImage &img, int from, int to)
{
    double sum = 0;
    long long n = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < img.width(); x += 4, ++n) {
            const QRgb c = img.pixel(x, y);
            sum += qGray(c) / 2.0 + qBlue(c) - qRed(c);
        }
    return n ? sum / static_cast<double>(n) : 0.0;
}

} // namespace

class TestMakeDisc : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileExistsWithExactName_data();
    void fileExistsWithExactName();
    void noOtherFiles();
    void pdfIsComplete_data();
    void pdfIsComplete();
    void textHasDosLineEnds_data();
    void textHasDosLineEnds();
    void setupProgramsAreNotExecutables_data();
    void setupProgramsAreNotExecutables();
    void photoIndexRecords();
    void galleryAsTheProgramReadsIt();
    void photoIsAJpegPicture_data();
    void photoIsAJpegPicture();
    void turnedPhotoShowsUpright_data();
    void turnedPhotoShowsUpright();
    void photosSpanSizesAndEncodings();
    void photosRecordTheirTaking();
    void secondRunGivesSameBytes();
    void badCommandLine_data();
    void badCommandLine();

private:
    QTemporaryDir dir_;
    QString disc_;
};

// What the cameras recorded: each photograph but the last (a scanned slide) a date in
// its station's season, a camera and its settings; most a position in the field area,
// some none; and the picture's size upright as the file stores it.
void TestMakeDisc::photosRecordTheirTaking()
{
    const QList<QByteArray> records = indexRecords(disc_);
    QVERIFY(records.size() >= 40);
    int positions = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QList<QByteArray> fields = records[i].split(';');
        const QString name = QString::fromLatin1(fields.value(0).trimmed());
        const QString path = findIgnoringCase(disc_, kPhotoFolder + name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        const PhotoProperties p = ReadPhotoProperties(path.toStdString());
        QImageReader reader(path);
        reader.setAutoTransform(false);
        const bool quarterTurn = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        QCOMPARE(p.pixels, quarterTurn ? reader.size().transposed() : reader.size());
        if (i + 1 == records.size()) {
            QVERIFY2(p.taken.isEmpty() && p.make.isEmpty() && !p.position, qPrintable(name));
            continue;
        }
        const QByteArray station = fields.value(1).trimmed();
        const QString season = station.isEmpty() ? QStringLiteral("2002-") // an aerial view
                                                 : QStringLiteral("20") + QString::fromLatin1(station.left(2)) + QChar('-');
        QVERIFY2(p.taken.startsWith(season) && p.taken.size() == 19, qPrintable(name + ": " + p.taken));
        QVERIFY2(!p.make.isEmpty() && !p.model.isEmpty(), qPrintable(name));
        QVERIFY2(p.exposure && p.fNumber && p.focalLength, qPrintable(name));
        if (!p.position)
            continue;
        ++positions;
        QVERIFY2(p.position->latitude > 58.1 && p.position->latitude < 58.91, qPrintable(name));
        QVERIFY2(p.position->longitude < -129.2 && p.position->longitude > -130.41, qPrintable(name));
        QVERIFY2(p.position->altitude && *p.position->altitude >= 850 && *p.position->altitude <= 2150, qPrintable(name));
    }
    QVERIFY2(positions >= records.size() * 4 / 5 && positions < records.size() - 1, qPrintable(QString::number(positions)));
}

// The generator runs once here; the build's own sample disc, which the build wrote with
// the same generator, is the second run.
void TestMakeDisc::initTestCase()
{
    QVERIFY(dir_.isValid());
    disc_ = dir_.filePath(QStringLiteral("disc"));
    QByteArray errors;
    QCOMPARE(runGenerator({disc_}, &errors), 0);
    // It starts as quietly as the other programs: nothing on standard error.
    QVERIFY2(errors.isEmpty(), errors.constData());
}

void TestMakeDisc::fileExistsWithExactName_data()
{
    QTest::addColumn<QString>("discPath");
    for (const QString &f : expectedFiles())
        QTest::newRow(qPrintable(f)) << f;
}

void TestMakeDisc::fileExistsWithExactName()
{
    QFETCH(QString, discPath);
    const QFileInfo info(QDir(disc_).filePath(local(discPath)));
    QVERIFY2(info.isFile(), qPrintable(info.filePath()));
    QVERIFY(info.size() > 0);
    // The folder's own listing, so that a file system that ignores case
    // cannot hide a wrong one.
    QVERIFY2(info.dir().entryList(QDir::Files).contains(info.fileName()), qPrintable(info.fileName()));
}

void TestMakeDisc::noOtherFiles()
{
    QSet<QString> expected;
    for (const QString &f : expectedFiles())
        expected.insert(local(f));
    QSet<QString> found;
    QDirIterator it(disc_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.insert(QDir(disc_).relativeFilePath(it.next()));
    for (const QString &name : photoNames(disc_)) {
        const QString path = findIgnoringCase(disc_, kPhotoFolder + name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        expected.insert(QDir(disc_).relativeFilePath(path));
    }
    QCOMPARE(found.size(), 104);
    QCOMPARE(found - expected, QSet<QString>());
    QCOMPARE(expected - found, QSet<QString>());
}

void TestMakeDisc::pdfIsComplete_data()
{
    QTest::addColumn<QString>("discPath");
    QTest::addColumn<int>("minPages");
    QTest::newRow("manual") << QStringLiteral("cd_manual.pdf") << 3;
    for (int c = 0; c < PubCategoryCount; ++c)
        for (const PubEntry &e : PubEntries(c))
            QTest::addRow("%s%s", PubCategory(c).Folder, e.FileName)
                << QString::fromLatin1(PubCategory(c).Folder) + QString::fromLatin1(e.FileName) << 1;
}

void TestMakeDisc::pdfIsComplete()
{
    QFETCH(QString, discPath);
    QFETCH(int, minPages);
    const QByteArray pdf = readAll(QDir(disc_).filePath(local(discPath)));
    QVERIFY2(pdf.startsWith("%PDF-1."), pdf.left(16).constData());
    QVERIFY2(pdf.trimmed().endsWith("%%EOF"), pdf.right(16).constData());
    QVERIFY2(pdf.size() > 2000 && pdf.size() < 2000000, qPrintable(QString::number(pdf.size())));
    QVERIFY(pdf.contains("startxref"));
    QVERIFY(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") >= minPages);
    // A fixed creation date keeps the file the same from build to build.
    QVERIFY(pdf.contains("/CreationDate (D:20030401120000"));
}

void TestMakeDisc::textHasDosLineEnds_data()
{
    QTest::addColumn<QString>("discPath");
    QTest::newRow("read-me") << QStringLiteral("readme.txt");
    QTest::newRow("MapInfo workspace") << QStringLiteral("data\\gis_projects\\mapinfo\\geochem.WOR");
    QTest::newRow("ArcExplorer project") << QStringLiteral("data\\gis_projects\\esri\\rgs.AEP");
    QTest::newRow("bedrock database") << QStringLiteral("data\\databases\\ms_access\\field_data\\bedrock_geol\\bedrock.mdb");
    for (const QString &f : expectedFiles())
        if (f.startsWith(kPhotoFolder))
            QTest::newRow(qPrintable(QStringLiteral("photo gallery ") + QFileInfo(local(f)).fileName())) << f;
}

void TestMakeDisc::textHasDosLineEnds()
{
    QFETCH(QString, discPath);
    const QByteArray text = readAll(QDir(disc_).filePath(local(discPath)));
    QVERIFY(text.count("\r\n") >= 3);
    QCOMPARE(text.count('\n'), text.count("\r\n"));
    QCOMPARE(text.count('\r'), text.count("\r\n"));
    QVERIFY(text.endsWith("\r\n"));
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        QVERIFY2(b == '\r' || b == '\n' || (b >= 0x20 && b != 0x7F), qPrintable(QString::number(b)));
        // Bytes that Windows-1252 leaves undefined.
        QVERIFY(b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D);
    }
}

void TestMakeDisc::setupProgramsAreNotExecutables_data()
{
    QTest::addColumn<QString>("discPath");
    QTest::newRow("GIS viewer") << QStringLiteral("software\\arcexplorer2\\ae2setup.exe");
    QTest::newRow("PDF reader") << QStringLiteral("software\\acrobat5\\ar505enu.exe");
}

void TestMakeDisc::setupProgramsAreNotExecutables()
{
    QFETCH(QString, discPath);
    const QString path = QDir(disc_).filePath(local(discPath));
    const QByteArray bytes = readAll(path);
    QVERIFY(!bytes.isEmpty() && bytes.size() < 65536);
    QVERIFY(!bytes.startsWith("MZ"));
    QVERIFY(!bytes.startsWith("\x7f" "ELF"));
    QVERIFY(!bytes.startsWith("#!"));
    QVERIFY(!(QFileInfo(path).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
}

void TestMakeDisc::photoIndexRecords()
{
    const QByteArray index = readAll(QDir(disc_).filePath(local(PhotoIndex)));
    QVERIFY(index.endsWith("\r\n"));
    QCOMPARE(index.count('\n'), index.count("\r\n"));
    for (const QByteArray &line : index.split('\n')) // the header too
        QVERIFY2(line.size() <= 511 + 1, line.constData()); // + the CR
    const QList<QByteArray> records = indexRecords(disc_);
    QVERIFY2(records.size() >= 40, qPrintable(QString::number(records.size())));
    for (const QByteArray &r : records)
        QVERIFY2(r.count(';') >= 11, r.constData());
    // The gallery opens on the first station: its first photograph comes first.
    const QByteArray stations = readAll(QDir(disc_).filePath(local(kGalleryFolder + QStringLiteral("statnum.txt"))));
    const QByteArray firstStation = stations.left(stations.indexOf('\r'));
    QVERIFY(!firstStation.isEmpty());
    QCOMPARE(records.first().split(';').value(1).trimmed().toUpper(), firstStation.toUpper());
}

void TestMakeDisc::galleryAsTheProgramReadsIt()
{
    // The program's own reader: every sub-type shows photographs but the one station
    // left empty on purpose, every flag category shows some, every record's photograph
    // is there.
    OverrideExecutablePathForTesting(QDir(disc_).filePath(QStringLiteral("quorrin-cd")).toStdString());
    PhotoCatalogue catalogue;
    catalogue.LoadLookupLists();
    QVERIFY(catalogue.ReadPhotoIndex());
    QVERIFY(catalogue.RecordCount() >= 40);
    const std::pair<PhotoCatalogue::List, int> listColumns[] = {
        {PhotoCatalogue::StationList, 1},   {PhotoCatalogue::MapUnitList, 2}, {PhotoCatalogue::UnitNameList, 3},
        {PhotoCatalogue::TerraneList, 4},   {PhotoCatalogue::StructureList, 10},
        {PhotoCatalogue::SurficialList, 11}};
    QStringList empty;
    for (const auto &[list, column] : listColumns) {
        QVERIFY(!catalogue.Lookup(list).empty());
        for (const std::string &entry : catalogue.Lookup(list))
            if (catalogue.MatchPhotos(column, entry).empty())
                empty << QString::fromStdString(entry);
    }
    QCOMPARE(empty, QStringList{"02AM-118"});
    QVERIFY(!catalogue.MatchPhotos(1, catalogue.Lookup(PhotoCatalogue::StationList).front()).empty());
    for (int flag : {7, 8, 9})
        QVERIFY(catalogue.MatchPhotos(flag, "1").size() >= 3);
    for (std::size_t i = 0; i < catalogue.RecordCount(); ++i) {
        const std::string name(catalogue.Record(i).FileName);
        QVERIFY2(FileExists(CdRoot() + ::PhotoFolder + name), name.c_str());
    }
    OverrideExecutablePathForTesting({});
}

void TestMakeDisc::photoIsAJpegPicture_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : photoNames(disc_))
        QTest::newRow(qPrintable(name)) << name;
}

void TestMakeDisc::photoIsAJpegPicture()
{
    QFETCH(QString, name);
    const QString path = findIgnoringCase(disc_, kPhotoFolder + name);
    QVERIFY2(!path.isEmpty(), "not on the disc");
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("\xFF\xD8\xFF"));
    QVERIFY2(bytes.endsWith("\xFF\xD9"), "truncated"); // Qt would load a truncated file without a word
    QImageReader reader(path);
    reader.setAutoTransform(false);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.transformation(), expectedTransformation(name));
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    // A photograph, not a flat fill: light and dark, and many colours.
    QSet<QRgb> colours;
    double sum = 0, squares = 0;
    const int stepX = std::max(1, img.width() / 160), stepY = std::max(1, img.height() / 120);
    int n = 0;
    for (int y = 0; y < img.height(); y += stepY)
        for (int x = 0; x < img.width(); x += stepX, ++n) {
            const QRgb c = img.pixel(x, y);
            colours.insert(c & 0xFFFFFFu);
            const double l = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
            sum += l;
            squares += l * l;
        }
    const double deviation = std::sqrt(squares / n - (sum / n) * (sum / n));
    QVERIFY2(deviation > 20, qPrintable(QString::number(deviation)));
    QVERIFY2(colours.size() > 1000, qPrintable(QString::number(colours.size())));
}

void TestMakeDisc::turnedPhotoShowsUpright_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("portrait");
    for (const TurnedPhoto &t : TurnedPhotos)
        QTest::newRow(t.row) << QString::fromLatin1(t.name) << t.portrait;
}

// Each of these shows sky along its top once its orientation tag is applied.
void TestMakeDisc::turnedPhotoShowsUpright()
{
    QFETCH(QString, name);
    QFETCH(bool, portrait);
    const QString path = findIgnoringCase(disc_, kPhotoFolder + name);
    QVERIFY2(!path.isEmpty(), "not on the disc");
    QImageReader reader(path);
    QVERIFY(reader.transformation() != QImageIOHandler::TransformationNone);
    reader.setAutoTransform(true);
    const QImage shown = reader.read();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.height() > shown.width(), portrait);
    const int strip = shown.height() / 20;
    const double top = skyness(shown, 0, strip), bottom = skyness(shown, shown.height() - strip, shown.height());
    QVERIFY2(top > bottom + 50, qPrintable(QStringLiteral("top %1, bottom %2").arg(top).arg(bottom)));
}

void TestMakeDisc::photosSpanSizesAndEncodings()
{
    const QStringList names = photoNames(disc_);
    QVERIFY(names.size() >= 40);
    qint64 smallest = std::numeric_limits<qint64>::max(), largest = 0;
    QSet<int> frames;
    for (const QString &name : names) {
        const QString path = findIgnoringCase(disc_, kPhotoFolder + name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        const QSize size = QImageReader(path).size();
        smallest = std::min(smallest, qint64(size.width()) * size.height());
        largest = std::max(largest, qint64(size.width()) * size.height());
        frames.insert(frameMarker(readAll(path)));
    }
    QVERIFY2(smallest >= 1000000, qPrintable(QString::number(smallest)));
    QVERIFY2(largest >= 20000000, qPrintable(QString::number(largest)));
    QCOMPARE(frames, (QSet<int>{0xC0, 0xC2})); // baseline and progressive, nothing else
}

void TestMakeDisc::secondRunGivesSameBytes()
{
    const QString again = QStringLiteral(SAMPLE_DISC_DIR);
    for (const QString &f : expectedFiles()) {
        const QByteArray first = readAll(QDir(disc_).filePath(local(f)));
        const QByteArray second = readAll(QDir(again).filePath(local(f)));
        QVERIFY2(!first.isEmpty(), qPrintable(f));
        QVERIFY2(first == second, qPrintable(f));
    }
    for (const QString &name : photoNames(disc_)) {
        const QByteArray first = readAll(findIgnoringCase(disc_, kPhotoFolder + name));
        const QByteArray second = readAll(findIgnoringCase(again, kPhotoFolder + name));
        QVERIFY2(!first.isEmpty(), qPrintable(name));
        QVERIFY2(first == second, qPrintable(name));
    }
}

void TestMakeDisc::badCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no folder") << QStringList() << 2;
    QTest::newRow("two folders") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 2;
    // A folder that cannot be made: its parent is a file.
    QTest::newRow("folder under a file") << QStringList{QStringLiteral("@FILE@/disc")} << 1;
}

void TestMakeDisc::badCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const QString file = dir_.filePath(QStringLiteral("plain-file"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    for (QString &a : args)
        a.replace(QStringLiteral("@FILE@"), file);
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path())); // "a" and "b" must not land in the build tree
    const int code = runGenerator(args);
    QDir::setCurrent(cwd);
    QCOMPARE(code, exitCode);
}

QTEST_GUILESS_MAIN(TestMakeDisc)
#include "tst_make_disc.moc"
