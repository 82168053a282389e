// xyzplot-render: draws point sets through TXYZPlot into a PNG file, or
// as vector elements into an SVG or PDF file with the same geometry.
// Bad input gives one line on standard error naming the file and line (or
// the argument) and exit status 2; no file is written then.

#include "PainterCanvas.h"
#include "PointFile.h"
#include "Txyzplot.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>
#include <QSvgGenerator>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>

namespace {

const char Usage[] =
    "usage: xyzplot-render [options] -o OUT.png|OUT.svg|OUT.pdf\n"
    "  -o FILE                    output; its extension chooses PNG, SVG or PDF\n"
    "  --size WxH                 image size in pixels, page size in points (200x150)\n"
    "  --phi R, --theta R, --psi R  angles in radians (5.3, 0, 0.2)\n"
    "  --perspective on|off       perspective projection (on)\n"
    "  --vanishing-point V        distance of the eye, in data units (100)\n"
    "  --axis-style box|xyz|xyzplane|boxplane|none   (box)\n"
    "  --ranges XMIN,XMAX,YMIN,YMAX,ZMIN,ZMAX   fixed ranges (default: fitted to the data)\n"
    "  --fit on|off               fit the box to the image (on)\n"
    "  --point-size N             marker half-size, 1..10 (1)\n"
    "  --origin on|off            cross at the data origin (on)\n"
    "  --labels on|off            value labels (on)\n"
    "  --label-format general|exponent|fixed|number|currency   (general)\n"
    "  --label-precision N        label precision (4)\n"
    "  --background RRGGBB        background colour (FFFFFF)\n"
    "  --set FILE                 a point set: lines \"x y z\", a blank line ends a grid row;\n"
    "                             - reads it from standard input (once)\n"
    "    --style markers|polyline|markers+polyline|mesh|surface   (markers)\n"
    "    --pen RRGGBB             line and marker outline colour (000000)\n"
    "    --brush RRGGBB           marker and surface fill colour (0000FF)\n";

struct SetOptions {
    QString File;
    TXYZDrawStyle Style = dsMarkers;
    TColor Pen = 0x000000;
    TColor Brush = 0xFF0000;   // blue
};

enum class TOutputType { Png, Svg, Pdf };

struct Options {
    int Width = 200, Height = 150;
    double Phi = 5.3, Theta = 0.0, Psi = 0.2;
    bool Perspective = true;
    double VanishingPoint = 100;
    T3DAxisStyle AxisStyle = asBox;
    std::optional<std::array<double, 6>> Ranges;
    bool Fit = true;
    int PointSize = 1;
    bool Origin = true;
    bool Labels = true;
    TStringFloatFormat LabelFormat = sffGeneral;
    int LabelPrecision = 4;
    TColor Background = 0xFFFFFF;
    std::vector<SetOptions> Sets;
    QString Output;
    TOutputType OutputType = TOutputType::Png;
};

const QString StdinName = QStringLiteral("-");

struct BadInput {
    QString Message;
};

[[noreturn]] void Fail(const QString& message)
{
    throw BadInput{message};
}

class ArgReader {
public:
    explicit ArgReader(QStringList args) : Args(std::move(args)) {}
    bool AtEnd() const { return Index >= Args.size(); }
    QString Next() { return Args[Index++]; }
    int Position() const { return Index; }   // 1-based number of the last argument taken
    QString Value(const QString& option)
    {
        if (AtEnd())
            Fail(QStringLiteral("argument %1: %2 needs a value").arg(Index).arg(option));
        return Next();
    }
    [[noreturn]] void Bad(const QString& option, const QString& value, const char* what)
    {
        Fail(QStringLiteral("argument %1: %2 %3: %4").arg(Index).arg(option, value, QString::fromLatin1(what)));
    }

private:
    QStringList Args;
    int Index = 0;
};

double ToDouble(ArgReader& r, const QString& option)
{
    const QString v = r.Value(option);
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        r.Bad(option, v, "is not a number");
    return d;
}

int ToInt(ArgReader& r, const QString& option)
{
    const QString v = r.Value(option);
    bool ok = false;
    const int i = v.toInt(&ok);
    if (!ok)
        r.Bad(option, v, "is not a whole number");
    return i;
}

bool ToOnOff(ArgReader& r, const QString& option)
{
    const QString v = r.Value(option);
    if (v == QLatin1String("on"))
        return true;
    if (v == QLatin1String("off"))
        return false;
    r.Bad(option, v, "must be on or off");
}

TColor ToColor(ArgReader& r, const QString& option)
{
    const QString v = r.Value(option);
    bool ok = v.size() == 6;
    const uint rgb = ok ? v.toUInt(&ok, 16) : 0;
    if (!ok)
        r.Bad(option, v, "must be RRGGBB in hex");
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

template <typename T, size_t N>
T ToChoice(ArgReader& r, const QString& option, const std::pair<const char*, T> (&choices)[N])
{
    const QString v = r.Value(option);
    for (const auto& [name, value] : choices)
        if (v == QLatin1String(name))
            return value;
    r.Bad(option, v, "is not one of the choices");
}

Options ParseArgs(const QStringList& args)
{
    static const std::pair<const char*, T3DAxisStyle> axisStyles[] = {
        {"box", asBox}, {"xyz", asXYZ}, {"xyzplane", asXYZPlane}, {"boxplane", asBoxAndPlane}, {"none", asNone}};
    static const std::pair<const char*, TStringFloatFormat> formats[] = {
        {"general", sffGeneral}, {"exponent", sffExponent}, {"fixed", sffFixed},
        {"number", sffNumber},   {"currency", sffCurrency}};
    static const std::pair<const char*, TXYZDrawStyle> styles[] = {
        {"markers", dsMarkers}, {"polyline", dsPolyline}, {"markers+polyline", dsMarkersAndPolyline},
        {"mesh", dsMesh},       {"surface", dsSurface}};

    Options o;
    ArgReader r(args);
    const auto currentSet = [&](const QString& option) -> SetOptions& {
        if (o.Sets.empty())
            Fail(QStringLiteral("argument %1: %2 must follow a --set FILE").arg(r.Position()).arg(option));
        return o.Sets.back();
    };
    while (!r.AtEnd()) {
        const QString a = r.Next();
        if (a == QLatin1String("-o")) {
            o.Output = r.Value(a);
            static const std::pair<const char*, TOutputType> types[] = {
                {".png", TOutputType::Png}, {".svg", TOutputType::Svg}, {".pdf", TOutputType::Pdf}};
            const auto type = std::find_if(std::begin(types), std::end(types), [&](const auto& t) {
                return o.Output.endsWith(QLatin1String(t.first), Qt::CaseInsensitive);
            });
            if (type == std::end(types))
                r.Bad(a, o.Output, "must end in .png, .svg or .pdf");
            o.OutputType = type->second;
        } else if (a == QLatin1String("--size")) {
            const QString v = r.Value(a);
            const QStringList wh = v.split(QLatin1Char('x'));
            bool okW = false, okH = false;
            if (wh.size() == 2) {
                o.Width = wh[0].toInt(&okW);
                o.Height = wh[1].toInt(&okH);
            }
            if (!okW || !okH || o.Width < 1 || o.Height < 1 || o.Width > 16384 || o.Height > 16384)
                r.Bad(a, v, "must be WxH, each 1..16384");
        } else if (a == QLatin1String("--phi")) {
            o.Phi = ToDouble(r, a);
        } else if (a == QLatin1String("--theta")) {
            o.Theta = ToDouble(r, a);
        } else if (a == QLatin1String("--psi")) {
            o.Psi = ToDouble(r, a);
        } else if (a == QLatin1String("--perspective")) {
            o.Perspective = ToOnOff(r, a);
        } else if (a == QLatin1String("--vanishing-point")) {
            o.VanishingPoint = ToDouble(r, a);
        } else if (a == QLatin1String("--axis-style")) {
            o.AxisStyle = ToChoice(r, a, axisStyles);
        } else if (a == QLatin1String("--ranges")) {
            const QString v = r.Value(a);
            const QStringList parts = v.split(QLatin1Char(','));
            std::array<double, 6> ranges{};
            bool ok = parts.size() == 6;
            for (int i = 0; ok && i < 6; ++i) {
                ranges[i] = parts[i].toDouble(&ok);
                ok = ok && std::isfinite(ranges[i]);
            }
            if (!ok)
                r.Bad(a, v, "must be six numbers XMIN,XMAX,YMIN,YMAX,ZMIN,ZMAX");
            o.Ranges = ranges;
        } else if (a == QLatin1String("--fit")) {
            o.Fit = ToOnOff(r, a);
        } else if (a == QLatin1String("--point-size")) {
            o.PointSize = ToInt(r, a);
        } else if (a == QLatin1String("--origin")) {
            o.Origin = ToOnOff(r, a);
        } else if (a == QLatin1String("--labels")) {
            o.Labels = ToOnOff(r, a);
        } else if (a == QLatin1String("--label-format")) {
            o.LabelFormat = ToChoice(r, a, formats);
        } else if (a == QLatin1String("--label-precision")) {
            o.LabelPrecision = ToInt(r, a);
        } else if (a == QLatin1String("--background")) {
            o.Background = ToColor(r, a);
        } else if (a == QLatin1String("--set")) {
            const QString file = r.Value(a);
            if (file == StdinName && std::any_of(o.Sets.begin(), o.Sets.end(),
                                                 [](const SetOptions& s) { return s.File == StdinName; }))
                r.Bad(a, file, "standard input can be read only once");
            o.Sets.push_back({file});
        } else if (a == QLatin1String("--style")) {
            SetOptions& set = currentSet(a);
            set.Style = ToChoice(r, a, styles);
        } else if (a == QLatin1String("--pen")) {
            SetOptions& set = currentSet(a);
            set.Pen = ToColor(r, a);
        } else if (a == QLatin1String("--brush")) {
            SetOptions& set = currentSet(a);
            set.Brush = ToColor(r, a);
        } else {
            Fail(QStringLiteral("argument %1: unknown option '%2' (see --help)").arg(r.Position()).arg(a));
        }
    }
    if (o.Output.isEmpty())
        Fail(QStringLiteral("no output file: give -o OUT.png"));
    return o;
}

TPointFile ReadSet(const QString& path)
{
    const bool fromStdin = path == StdinName;
    const QString name = fromStdin ? QStringLiteral("standard input") : path;
    QFile file;
    bool opened;
    if (fromStdin) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened)
        Fail(QStringLiteral("%1: cannot read: %2").arg(name, file.errorString()));
    // A regular file is read where the system keeps it, without a copy;
    // standard input and other streams are read into memory.
    const char* begin = nullptr;
    qint64 size = 0;
    QByteArray text;
    if (!fromStdin && !file.isSequential() && file.size() > 0) {
        size = file.size();
        begin = reinterpret_cast<const char*>(file.map(0, size));
    }
    if (begin == nullptr) {
        file.unsetError();   // a file that cannot be mapped is read
        text = file.readAll();
        if (file.error() != QFileDevice::NoError)
            Fail(QStringLiteral("%1: cannot read: %2").arg(name, file.errorString()));
        begin = text.constData();
        size = text.size();
    }
    TPointFile set;
    int line = 0;
    std::string error;
    if (!ParsePointText(begin, begin + size, set, line, error))
        Fail(QStringLiteral("%1:%2: %3").arg(name).arg(line).arg(QString::fromStdString(error)));
    return set;
}

// A picture of at most 256 colours (as plots mostly are) as an indexed
// image with the same pixels, which PNG stores and compresses in a fraction
// of the time; any other picture as it is.
QImage WithPalette(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QImage indexed(image.size(), QImage::Format_Indexed8);
    if (indexed.isNull())
        return image;
    QList<QRgb> colours;
    QRgb last = 0;
    uchar lastIndex = 0;
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (in[x] != last || colours.isEmpty()) {
                last = in[x];
                const qsizetype i = colours.indexOf(last);
                if (i >= 0) {
                    lastIndex = uchar(i);
                } else if (colours.size() < 256) {
                    lastIndex = uchar(colours.size());
                    colours.append(last);
                } else {
                    return image;
                }
            }
            out[x] = lastIndex;
        }
    }
    indexed.setColorTable(colours);
    return indexed;
}

// The plot as vector elements on a painter over an SVG or PDF device whose
// units are the picture's pixels.
bool DrawVector(TXYZPlot& plot, QPaintDevice& device, int width, int height)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    {
        TPainterCanvas canvas(painter);
        plot.RenderTo(canvas, width, height);
    }
    return painter.end();
}

// Writes the picture in the output's format; false if it cannot be written.
bool WritePicture(TXYZPlot& plot, const Options& o, QSaveFile& out)
{
    switch (o.OutputType) {
    case TOutputType::Png:
        plot.SyncBitmapSize();
        plot.UpdatePlot();
        return WithPalette(plot.Bitmap()).save(&out, "PNG");
    case TOutputType::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(QSize(o.Width, o.Height));
        svg.setViewBox(QRect(0, 0, o.Width, o.Height));
        // One pixel is one CSS pixel.
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("xyzplot-render"));
        return DrawVector(plot, svg, o.Width, o.Height);
    }
    case TOutputType::Pdf: {
        // One pixel is one point.
        QPdfWriter pdf(&out);
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(o.Width, o.Height), QPageSize::Point, QString(),
                                                QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()));
        pdf.setCreator(QStringLiteral("xyzplot-render"));
        return DrawVector(plot, pdf, o.Width, o.Height);
    }
    }
    return false;
}

}   // namespace

// Standard error carries only the renderer's own line.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "xyzplot-render: %s\n", qPrintable(message));
}

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Drawing needs no display; the image has exactly the size asked for.
    // Qt sees none of our options (it would take --style for itself).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(Usage, stdout);
        return 0;
    }
    try {
        const Options o = ParseArgs(args);
        // Qt takes the first thread that uses it for the application's thread; the reading
        // thread's files are Qt objects, so this thread is made known to Qt first.
        QThread::currentThread();
        // The point files are read while Qt starts.
        std::future<std::vector<TPointFile>> reading = std::async(std::launch::async, [&o] {
            std::vector<TPointFile> files;
            for (const SetOptions& s : o.Sets)
                files.push_back(ReadSet(s.File));
            return files;
        });
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        std::vector<TPointFile> files = reading.get();

        std::vector<TXYZPointSet> sets(files.size());
        TXYZPlot plot;
        plot.SetAutoRedraw(false);
        plot.resize(o.Width, o.Height);
        plot.SetColor(o.Background);
        for (size_t i = 0; i < files.size(); ++i) {
            TXYZPointSet& set = sets[i];
            set.Points = files[i].Points.data();
            set.Columns = files[i].Columns;
            set.Rows = files[i].Rows;
            set.Count = int(files[i].Points.size());
            set.Style = o.Sets[i].Style;
            set.PenColor = o.Sets[i].Pen;
            set.BrushColor = o.Sets[i].Brush;
            plot.PointSets.append(&set);
        }
        plot.SetPhi(o.Phi);
        plot.SetTheta(o.Theta);
        plot.SetPsi(o.Psi);
        plot.SetPerspectiveOn(o.Perspective);
        plot.SetVanishingPoint(o.VanishingPoint);
        plot.SetAxisStyle(o.AxisStyle);
        plot.SetPointSize(o.PointSize);
        plot.SetShowOrigin(o.Origin);
        plot.SetShowLabels(o.Labels);
        plot.SetXLabelFormat(o.LabelFormat);
        plot.SetYLabelFormat(o.LabelFormat);
        plot.SetZLabelFormat(o.LabelFormat);
        plot.SetXLabelPrecision(o.LabelPrecision);
        plot.SetYLabelPrecision(o.LabelPrecision);
        plot.SetZLabelPrecision(o.LabelPrecision);
        if (o.Ranges) {
            const auto& r = *o.Ranges;
            plot.SetXMin(r[0]);
            plot.SetXMax(r[1]);
            plot.SetYMin(r[2]);
            plot.SetYMax(r[3]);
            plot.SetZMin(r[4]);
            plot.SetZMax(r[5]);
        } else {
            plot.SetAutoScale(true);
        }
        // Also turns about the middle of the ranges.
        plot.SetFitToScreen(o.Fit);

        QSaveFile out(o.Output);
        if (!out.open(QIODevice::WriteOnly) || !WritePicture(plot, o, out) || !out.commit())
            Fail(QStringLiteral("%1: cannot write: %2").arg(o.Output, out.errorString()));
    } catch (const BadInput& e) {
        std::fprintf(stderr, "xyzplot-render: %s\n", qPrintable(e.Message));
        return 2;
    }
    return 0;
}
