#pragma once
// Helpers of the xyzplot-render tests: running the program in a folder,
// files, and measures of pictures.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPainter>
#include <QRect>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QTest>
#include <cmath>
#include <cstdlib>

namespace {


struct RunResult {
    int Exit = -1;
    QString Stderr;
};

inline RunResult Run(const QStringList& args, const QString& dir, const QByteArray& input = {})
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral(XYZPLOT_RENDER), args);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

inline void Write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What an SVG picture is made of: rectangles, filled paths (polygons), the
// straight segments of unfilled paths (lines), and the texts.
struct TSvgContent {
    int Rects = 0;
    int Polygons = 0;
    int LineSegments = 0;
    QStringList Texts;
};

inline TSvgContent ReadSvg(const QByteArray& svg, QString* error)
{
    TSvgContent c;
    QXmlStreamReader xml(svg);
    QStringList fills{QStringLiteral("black")};   // inherited fill, per open element
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            fills.removeLast();
        } else if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString fill = a.hasAttribute("fill") ? a.value("fill").toString() : fills.last();
            fills.append(fill);
            const QStringView name = xml.name();
            if (name == u"rect") {
                ++c.Rects;
            } else if (name == u"path") {
                if (fill != u"none")
                    ++c.Polygons;
                else
                    c.LineSegments += int(a.value("d").count(u'L'));
            } else if (name == u"text") {
                fills.removeLast();   // readElementText consumes the end element
                c.Texts << xml.readElementText();
            }
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return c;
}

// An SVG file drawn by Qt's renderer onto a white image.
inline QImage RenderSvg(const QString& path, QSize size)
{
    QSvgRenderer renderer(path);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!renderer.isValid())
        return {};
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Pixels of two images of one size that differ by more than the tolerance
// in a colour channel.
inline int Differing(const QImage& a, const QImage& b, int tolerance)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                 std::abs(qBlue(p) - qBlue(q)) > tolerance;
        }
    return n;
}

// The smallest rectangle holding every pixel that is not white.
inline QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Options under which the program draws exactly what the widget draws by
// itself: the widget's size, perspective, box, labels and fit.
const QStringList WidgetLook{"--size",       "200x150", "--perspective", "on",  "--vanishing-point", "100",
                             "--box-aspect", "data",    "--labels",      "ends", "--fit",             "stretch"};

const QByteArray Grid3x2 =
    "# grid\r\n0 0 0.1\r\n0.5 0 0.4\r\n1 0 0.2\r\n\r\n0 1 0.3\r\n0.5 1 0.9\r\n1 1 0.5\r\n";

}   // namespace
