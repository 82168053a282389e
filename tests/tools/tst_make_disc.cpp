// The sample-disc generator: every file the program opens is there under its
// exact name, the PDFs are real PDFs, the texts have DOS line ends, and two
// runs give the same bytes.

#include "Catalogue.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString generator() { return QStringLiteral(MAKE_DISC_PATH); }

// Runs the generator; returns its exit code, or -1 when it did not finish.
int runGenerator(const QStringList &args, QByteArray *errors = nullptr)
{
    QProcess p;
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
    return files;
}

QString local(const QString &discPath)
{
    return QString(discPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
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
    void secondRunGivesSameBytes();
    void badCommandLine_data();
    void badCommandLine();

private:
    QTemporaryDir dir_;
    QString disc_;
};

void TestMakeDisc::initTestCase()
{
    QVERIFY(dir_.isValid());
    disc_ = dir_.filePath(QStringLiteral("disc"));
    QByteArray errors;
    QCOMPARE(runGenerator({disc_}, &errors), 0);
    QVERIFY2(!errors.contains("make-disc:"), errors.constData());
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
    QCOMPARE(found.size(), 52);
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

void TestMakeDisc::secondRunGivesSameBytes()
{
    const QString again = dir_.filePath(QStringLiteral("again"));
    QCOMPARE(runGenerator({again}), 0);
    for (const QString &f : expectedFiles()) {
        const QByteArray first = readAll(QDir(disc_).filePath(local(f)));
        const QByteArray second = readAll(QDir(again).filePath(local(f)));
        QVERIFY2(!first.isEmpty(), qPrintable(f));
        QVERIFY2(first == second, qPrintable(f));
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
