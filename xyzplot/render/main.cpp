// xyzplot-render: draws point sets through TXYZPlot into a PNG file, or
// as vector elements into an SVG or PDF file with the same geometry, with
// tick labels in data units and titles around the plot.
// Bad input gives one line on standard error naming the file and line (or
// the argument) and exit status 2; no file is written then.

#include "ColorBar.h"
#include "ImageCanvas.h"
#include "MemoryAdvice.h"
#include "PainterCanvas.h"
#include "PlotFrame.h"
#include "PointFile.h"
#include "RenderOptions.h"
#include "SetValues.h"
#include "ValueColors.h"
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
#include <cmath>
#include <cstdio>
#include <future>
#include <limits>
#include <memory>

namespace {

using TRanges = std::array<double, 6>;   // XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX

const char* StyleName(TXYZDrawStyle style)
{
    return style == dsMesh ? "mesh" : "surface";
}

// Line of the first point of a text, for messages about its first row.
int FirstPointLine(const char* p, const char* end)
{
    for (int line = 1; p < end; ++line) {
        const char* eol = std::find(p, end, '\n');
        const char* q = p;
        while (q < eol && (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\f' || *q == '\v'))
            ++q;
        if (q < eol && *q != '#')
            return line;
        p = eol < end ? eol + 1 : end;
    }
    return 1;
}

// A set's points, refused when the file holds none or when a mesh or surface
// is asked of points that are no grid.
TPointFile ReadSet(const TSetOptions& options)
{
    const QString& path = options.File;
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
        FailInput(QStringLiteral("%1: cannot read: %2").arg(name, file.errorString()));
    // A regular file is read where the system keeps it, without a copy;
    // standard input and other streams are read into memory.
    const char* begin = nullptr;
    qint64 size = 0;
    QByteArray text;
    if (!fromStdin && !file.isSequential() && file.size() > 0) {
        size = file.size();
        begin = reinterpret_cast<const char*>(file.map(0, size));
        if (begin != nullptr)
            PrefaultMapping(begin, std::size_t(size));
    }
    if (begin == nullptr) {
        file.unsetError();   // a file that cannot be mapped is read
        text = file.readAll();
        if (file.error() != QFileDevice::NoError)
            FailInput(QStringLiteral("%1: cannot read: %2").arg(name, file.errorString()));
        begin = text.constData();
        size = text.size();
    }
    TPointFile set;
    int line = 0;
    std::string error;
    if (!ParsePointText(begin, begin + size, set, line, error))
        FailInput(QStringLiteral("%1:%2: %3").arg(name).arg(line).arg(QString::fromStdString(error)));
    if (set.Points.empty())
        FailInput(QStringLiteral("%1: no points (a point is a line \"x y z\"; '#' starts a comment)").arg(name));
    if ((options.Style == dsMesh || options.Style == dsSurface) && (set.Rows < 2 || set.Columns < 2)) {
        const QString holds = set.Rows < 2 ? QStringLiteral("row 1 holds all %1 points").arg(set.Points.size())
                                           : QStringLiteral("row 1 holds 1 point");
        FailInput(QStringLiteral("%1:%2: --style %3 needs a grid of at least 2 rows of 2 points, rows "
                                 "separated by a blank line; %4")
                      .arg(name)
                      .arg(FirstPointLine(begin, begin + size))
                      .arg(QLatin1String(StyleName(options.Style)), holds));
    }
    return set;
}

// The data's ranges as the plot's auto-scaling finds them: an axis without
// extent gets one unit on either side.
TRanges DataRanges(const std::vector<TPointFile>& files)
{
    constexpr double Big = std::numeric_limits<double>::max();
    TRanges r{Big, -Big, Big, -Big, Big, -Big};
    for (const TPointFile& f : files)
        for (const TXYZPoint& p : f.Points) {
            r[0] = std::min(r[0], p.X);
            r[1] = std::max(r[1], p.X);
            r[2] = std::min(r[2], p.Y);
            r[3] = std::max(r[3], p.Y);
            r[4] = std::min(r[4], p.Z);
            r[5] = std::max(r[5], p.Z);
        }
    for (int a = 0; a < 3; ++a)
        if (r[2 * a] == r[2 * a + 1]) {
            r[2 * a] -= 1;
            r[2 * a + 1] += 1;
        }
    return r;
}

// On logarithmic axes the plot works in log10 of the data; values at or below 0
// are refused.
void ToLogAxes(std::vector<TPointFile>& files, const TRenderOptions& o)
{
    for (size_t f = 0; f < files.size(); ++f) {
        const QString name = o.Sets[f].File == StdinName ? QStringLiteral("standard input") : o.Sets[f].File;
        for (size_t i = 0; i < files[f].Points.size(); ++i) {
            TXYZPoint& p = files[f].Points[i];
            double* const coordinates[3] = {&p.X, &p.Y, &p.Z};
            for (int a = 0; a < 3; ++a) {
                if (!o.Log[size_t(a)])
                    continue;
                double& v = *coordinates[a];
                if (!(v > 0))
                    FailInput(QStringLiteral("%1: point %2 has %3 = %4; a logarithmic %3 axis shows only values "
                                             "above 0")
                                  .arg(name)
                                  .arg(i + 1)
                                  .arg(QChar("xyz"[a]))
                                  .arg(v));
                v = std::log10(v);
            }
        }
    }
}

// Plot units per data unit on each axis: the box gets the asked proportions
// with its longest edge 1 long, or with no aspect keeps the data's units.
std::array<double, 3> AxisScales(const TRanges& r, const std::optional<std::array<double, 3>>& aspect)
{
    if (!aspect)
        return {1, 1, 1};
    const double longest = std::max({(*aspect)[0], (*aspect)[1], (*aspect)[2]});
    std::array<double, 3> k;
    for (int a = 0; a < 3; ++a)
        k[a] = (*aspect)[a] / longest / (r[2 * a + 1] - r[2 * a]);
    return k;
}

void ScalePoints(std::vector<TPointFile>& files, const std::array<double, 3>& k)
{
    if (k == std::array<double, 3>{1, 1, 1})
        return;
    for (TPointFile& f : files)
        for (TXYZPoint& p : f.Points)
            p = {p.X * k[0], p.Y * k[1], p.Z * k[2]};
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


// The colour bar at the picture's right edge, for the first set coloured by value.
struct TBar {
    std::optional<TValueColors> Colors;
    TColorBarLook Look;
    TColorBarLayout Layout;
};

TBar ColorBarFor(const TXYZPlot& plot, const TRenderOptions& o)
{
    TBar bar;
    if (!o.ColorBar)
        return bar;
    for (const TXYZPointSet* set : plot.PointSets)
        if ((bar.Colors = ValueColorsOf(*set)))
            break;
    if (!bar.Colors)
        return bar;
    bar.Look.Font = plot.font();
    bar.Look.TextColor = plot.Scene(1, 1).TextColor;
    bar.Look.Background = o.Background;
    bar.Look.BoxColor = plot.BoxColor();
    bar.Look.Label = TickText;
    const int width = LayOutColorBar(*bar.Colors, bar.Look, 0, 0, o.Height).Width;
    bar.Layout = LayOutColorBar(*bar.Colors, bar.Look, std::max(0, o.Width - width), 0, o.Height);
    return bar;
}

// The frame around the plot, and the bar.
void DrawAround(TXYZPlot& plot, const TFrameLayout& frame, const TBar& bar, const TRenderOptions& o,
                TPlotCanvas& canvas)
{
    DrawFrame(frame, plot.font(), plot.Scene(1, 1).TextColor, plot.BoxColor(), o.Background, canvas);
    if (bar.Colors)
        DrawColorBar(*bar.Colors, bar.Look, bar.Layout, canvas);
}

// The widget's drawing in the plot's place, the frame around it.
bool DrawVector(TXYZPlot& plot, const TFrameLayout& frame, const TBar& bar, const TRenderOptions& o,
                QPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect place = frame.Plot;
    {
        TPainterCanvas canvas(painter);
        if (place != QRect(0, 0, o.Width, o.Height)) {
            canvas.SetBrushColor(o.Background);
            canvas.FillRect(0, 0, o.Width, o.Height);
            canvas.Finish();
            painter.translate(place.topLeft());
        }
        plot.RenderTo(canvas, place.width(), place.height());
    }
    painter.resetTransform();
    {
        TPainterCanvas canvas(painter);
        DrawAround(plot, frame, bar, o, canvas);
    }
    return painter.end();
}

QImage DrawRaster(TXYZPlot& plot, const TFrameLayout& frame, const TBar& bar, const TRenderOptions& o)
{
    plot.SyncBitmapSize();
    plot.UpdatePlot();
    if (frame.Plot == QRect(0, 0, o.Width, o.Height) && frame.Texts.empty() && !bar.Colors)
        return plot.Bitmap();
    QImage picture(o.Width, o.Height, QImage::Format_RGB32);
    picture.fill(TPainterCanvas::ToQColor(o.Background));
    {
        QPainter painter(&picture);
        painter.drawImage(frame.Plot.topLeft(), plot.Bitmap());
    }
    TImageCanvas canvas(picture);
    DrawAround(plot, frame, bar, o, canvas);
    return picture;
}

// Writes the picture in the output's format; false if it cannot be written.
bool WritePicture(TXYZPlot& plot, const TFrameLayout& frame, const TBar& bar, const TRenderOptions& o,
                  QSaveFile& out)
{
    switch (o.OutputType) {
    case TOutputType::Png:
        return WithPalette(DrawRaster(plot, frame, bar, o)).save(&out, "PNG");
    case TOutputType::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(QSize(o.Width, o.Height));
        svg.setViewBox(QRect(0, 0, o.Width, o.Height));
        // One pixel is one CSS pixel.
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("xyzplot-render"));
        return DrawVector(plot, frame, bar, o, svg);
    }
    case TOutputType::Pdf: {
        // One pixel is one point.
        QPdfWriter pdf(&out);
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(o.Width, o.Height), QPageSize::Point, QString(),
                                                QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()));
        pdf.setCreator(QStringLiteral("xyzplot-render"));
        return DrawVector(plot, frame, bar, o, pdf);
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
        std::fputs(RenderUsage, stdout);
        return 0;
    }
    if (args.contains(QLatin1String("--version"))) {
        std::puts("xyzplot-render " QCD_VERSION);
        return 0;
    }
    try {
        const TRenderOptions o = ParseRenderArgs(args);
        // Qt takes the first thread that uses it for the application's thread; the reading
        // thread's files are Qt objects, so this thread is made known to Qt first.
        QThread::currentThread();
        // The point files are read while Qt starts.
        std::future<std::vector<TPointFile>> reading = std::async(std::launch::async, [&o] {
            std::vector<TPointFile> files;
            for (const TSetOptions& s : o.Sets)
                files.push_back(ReadSet(s));
            return files;
        });
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        std::vector<TPointFile> files = reading.get();
        // Colours and sizes follow the data's own values, taken before the scaling.
        std::vector<TSetValues> values;
        for (size_t i = 0; i < files.size(); ++i)
            values.push_back(SetValuesOf(o.Sets[i], files[i],
                                         o.Sets[i].File == StdinName ? QStringLiteral("standard input") : o.Sets[i].File,
                                         o.PointSize));

        ToLogAxes(files, o);
        TRanges ranges = o.Ranges ? *o.Ranges : DataRanges(files);
        if (o.Ranges)
            for (int a = 0; a < 3; ++a)
                if (o.Log[size_t(a)]) {
                    ranges[size_t(2 * a)] = std::log10(ranges[size_t(2 * a)]);
                    ranges[size_t(2 * a + 1)] = std::log10(ranges[size_t(2 * a + 1)]);
                }
        const std::array<double, 3> k = AxisScales(ranges, o.BoxAspect);
        ScalePoints(files, k);
        double longest = 0;
        for (int a = 0; a < 3; ++a)
            longest = std::max(longest, (ranges[2 * a + 1] - ranges[2 * a]) * k[a]);

        std::vector<TXYZPointSet> sets(files.size());
        TXYZPlot plot;
        plot.SetAutoRedraw(false);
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
            UseSetValues(o.Sets[i], values[i], set);
            plot.PointSets.append(&set);
        }
        plot.SetPhi(o.Phi);
        plot.SetTheta(o.Theta);
        plot.SetPsi(o.Psi);
        plot.SetPerspectiveOn(o.Perspective);
        plot.SetVanishingPoint(o.VanishingPoint * longest);
        plot.SetAxisStyle(o.AxisStyle);
        plot.SetPointSize(o.PointSize);
        // A logarithmic axis has no 0.
        plot.SetShowOrigin(o.Origin && !(o.Log[0] || o.Log[1] || o.Log[2]));
        plot.SetShowLabels(o.Labels == TLabels::Ends);
        plot.SetXLabelFormat(o.LabelFormat);
        plot.SetYLabelFormat(o.LabelFormat);
        plot.SetZLabelFormat(o.LabelFormat);
        plot.SetXLabelPrecision(o.LabelPrecision);
        plot.SetYLabelPrecision(o.LabelPrecision);
        plot.SetZLabelPrecision(o.LabelPrecision);
        plot.SetXMin(ranges[0] * k[0]);
        plot.SetXMax(ranges[1] * k[0]);
        plot.SetYMin(ranges[2] * k[1]);
        plot.SetYMax(ranges[3] * k[1]);
        plot.SetZMin(ranges[4] * k[2]);
        plot.SetZMax(ranges[5] * k[2]);
        // Also turns about the middle of the ranges.
        plot.SetFitToScreen(o.Fit != TFit::Off);

        const TBar bar = ColorBarFor(plot, o);
        TFrameInput in;
        in.Geometry = plot.Geometry();
        in.Scale = k;
        in.Picture = QSize(bar.Colors ? std::max(1, o.Width - bar.Layout.Width) : o.Width, o.Height);
        in.Font = plot.font();
        in.TickLabels = o.Labels == TLabels::Ticks;
        in.KeepProportions = o.Fit == TFit::Keep;
        in.Title = o.Title;
        in.AxisTitles = o.AxisTitles;
        in.Log = o.Log;
        const TFrameLayout frame = LayOutFrame(in);
        plot.resize(frame.Plot.size());

        QSaveFile out(o.Output);
        if (!out.open(QIODevice::WriteOnly) || !WritePicture(plot, frame, bar, o, out) || !out.commit())
            FailInput(QStringLiteral("%1: cannot write: %2").arg(o.Output, out.errorString()));
    } catch (const TBadInput& e) {
        std::fprintf(stderr, "xyzplot-render: %s\n", qPrintable(e.Message));
        return 2;
    }
    return 0;
}
