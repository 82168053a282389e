// The drawing steps of TXYZPlot: background, far half of the box, origin,
// point sets, near half. Far things are drawn first and near ones last; a
// surface is drawn cell by cell from its far end.

#include "FloatFormat.h"
#include "Txyzplot.h"

#include <QPalette>

namespace {

// Faces that meet at a corner, as steps from it (closed outlines).
constexpr int FaceF1[5] = {0, 1, 5, 4, 0};
constexpr int FaceF2[5] = {0, -1, 3, 4, 0};
constexpr int FaceF3[5] = {0, 1, 2, -1, 0};

// Coordinate planes through corner 0: y = YMin, x = XMin, z = ZMin.
constexpr int PlaneCorners[3][5] = {{0, 1, 5, 4, 0}, {0, 3, 7, 4, 0}, {0, 1, 2, 3, 0}};
enum { PlaneY, PlaneX, PlaneZ };

// The planes drawn from each view corner (those that contain it), -1 ends.
constexpr int PlanesAt[8][4] = {
    {PlaneY, PlaneX, PlaneZ, -1}, {PlaneZ, PlaneY, -1}, {PlaneZ, -1},     {PlaneZ, PlaneX, -1},
    {PlaneY, PlaneX, -1},         {PlaneY, -1},         {-1},             {PlaneX, -1},
};

enum { AxisX, AxisY, AxisZ };
constexpr int AxisEnd[3] = {1, 3, 4};   // each axis runs from corner 0

// Axes (and labels) drawn from each view corner, -1 ends.
constexpr int AxesAt[8][4] = {
    {AxisX, AxisY, AxisZ, -1}, {AxisX, AxisZ, -1}, {-1}, {AxisY, AxisZ, -1},
    {AxisX, AxisY, AxisZ, -1}, {AxisX, AxisZ, -1}, {-1}, {AxisY, AxisZ, -1},
};

TColor ToTColor(const QColor& c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

}   // namespace

void TXYZPlot::FillBackground(TPlotCanvas& canvas, int width, int height)
{
    if (!PlotVisible())
        return;
    canvas.SetBrushColor(Color());
    canvas.FillRect(0, 0, width, height);
}

void TXYZPlot::DrawPlot(TPlotCanvas& canvas)
{
    if (!PlotVisible())
        return;
    if (Geo.HasZeroExtent())
        return;
    // All corners projected onto one line (for instance all at or behind
    // the eye): there is no window to map onto, so only the background.
    if (Geo.WindowIsDegenerate())
        return;

    FBaseCorners = {TXYZPoint{Geo.XMin, Geo.YMin, Geo.ZMin}, TXYZPoint{Geo.XMax, Geo.YMin, Geo.ZMin},
                    TXYZPoint{Geo.XMin, Geo.YMax, Geo.ZMin}, TXYZPoint{Geo.XMax, Geo.YMax, Geo.ZMin}};
    for (TXYZPoint& p : FBaseCorners)
        p = Proj.Transform(p);
    FFarBase = 0;
    for (int i = 0; i < 4; ++i)
        if (FBaseCorners[i].Y < FBaseCorners[FFarBase].Y)
            FFarBase = i;
    FNextFarBase = FFarBase == 0 ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        if (FBaseCorners[i].Y < FBaseCorners[FNextFarBase].Y && i != FFarBase)
            FNextFarBase = i;

    DrawBackStage(canvas);
    if (FShowOrigin)
        DrawOrigin(canvas);
    for (const TXYZPointSet* set : std::as_const(PointSets))
        if (set != nullptr)
            DrawPointSet(canvas, *set);
    DrawFrontStage(canvas);
}

void TXYZPlot::DrawBackStage(TPlotCanvas& canvas)
{
    FViewCorner = 0;
    double farDepth = Proj.Transform(Geo.Corners[0]).Y;
    for (int i = 0; i < 8; ++i) {
        const double depth = Proj.Transform(Geo.Corners[i]).Y;
        if (depth < farDepth) {
            FViewCorner = i;
            farDepth = depth;
        }
    }
    DrawStageOutlines(canvas, true);
}

void TXYZPlot::DrawFrontStage(TPlotCanvas& canvas)
{
    canvas.SetPenColor(FBoxColor);
    FViewCorner = CornerStep(FViewCorner, 6);
    DrawStageOutlines(canvas, false);
}

// Box faces or planes at the view corner, then its axes and labels.
void TXYZPlot::DrawStageOutlines(TPlotCanvas& canvas, bool back)
{
    switch (FAxisStyle) {
    case asBox:
        if (back)   // the front stage has set it already
            canvas.SetPenColor(FBoxColor);
        DrawFace(canvas, FViewCorner, FaceF1, false);
        DrawFace(canvas, FViewCorner, FaceF2, false);
        DrawFace(canvas, FViewCorner, FaceF3, false);
        break;
    case asBoxAndPlane:
        if (back) {
            canvas.SetPenColor(FBoxColor);
            canvas.SetBrushColor(FPlaneColor);
        }
        DrawFace(canvas, FViewCorner, FaceF1, back);
        DrawFace(canvas, FViewCorner, FaceF2, back);
        DrawFace(canvas, FViewCorner, FaceF3, back);
        break;
    case asXYZPlane:
        for (const int plane : PlanesAt[FViewCorner]) {
            if (plane < 0)
                break;
            DrawPlane(canvas, plane);
        }
        break;
    default:
        break;
    }
    if (FAxisStyle != asNone) {
        for (const int axis : AxesAt[FViewCorner]) {
            if (axis < 0)
                break;
            DrawAxis(canvas, axis);
        }
    }
    for (const int axis : AxesAt[FViewCorner]) {
        if (axis < 0)
            break;
        DrawLabels(canvas, axis);
    }
}

void TXYZPlot::DrawFace(TPlotCanvas& canvas, int c, const int (&steps)[5], bool filled)
{
    TPixel points[5];
    for (int k = 0; k < 5; ++k)
        points[k] = PixelOf(Geo.Corners[CornerStep(c, steps[k])]);
    if (filled)
        canvas.Polygon(points, 4);
    else
        canvas.Polyline(points, 5);
}

void TXYZPlot::DrawPlane(TPlotCanvas& canvas, int plane)
{
    canvas.SetPenColor(FBoxColor);
    TPixel points[5];
    for (int k = 0; k < 5; ++k)
        points[k] = PixelOf(Geo.Corners[PlaneCorners[plane][k]]);
    canvas.Polyline(points, 5);
}

void TXYZPlot::DrawAxis(TPlotCanvas& canvas, int axis)
{
    const TColor colors[3] = {FXAxisColor, FYAxisColor, FZAxisColor};
    canvas.SetPenColor(colors[axis]);
    const TPixel from = PixelOf(Geo.Corners[0]);
    const TPixel to = PixelOf(Geo.Corners[AxisEnd[axis]]);
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
}

void TXYZPlot::DrawLabels(TPlotCanvas& canvas, int axis)
{
    const bool show[3] = {FShowXLabel, FShowYLabel, FShowZLabel};
    if (!show[axis])
        return;
    canvas.SetFont(font(), ToTColor(palette().color(QPalette::WindowText)));
    canvas.SetBrushColor(Color());

    const double dX = Geo.XMax - Geo.XMin, dY = Geo.YMax - Geo.YMin, dZ = Geo.ZMax - Geo.ZMin;
    TXYZPoint anchors[2];
    double values[2];
    TStringFloatFormat format;
    int precision;
    switch (axis) {
    case AxisX:
        anchors[0] = {Geo.XMax - 0.1 * dX, Geo.YMin, Geo.ZMin + 0.05 * dZ};
        anchors[1] = {Geo.XMin + 0.1 * dX, Geo.YMin, Geo.ZMin + 0.05 * dZ};
        values[0] = Geo.XMax;
        values[1] = Geo.XMin;
        format = FXLabelFormat;
        precision = FXLabelPrecision;
        break;
    case AxisY:
        anchors[0] = {Geo.XMin, Geo.YMax - 0.1 * dY, Geo.ZMin + 0.05 * dZ};
        anchors[1] = {Geo.XMin, Geo.YMin + 0.1 * dY, Geo.ZMin + 0.05 * dZ};
        values[0] = Geo.YMax;
        values[1] = Geo.YMin;
        format = FYLabelFormat;
        precision = FYLabelPrecision;
        break;
    default:
        anchors[0] = {Geo.XMin, Geo.YMin + 0.05 * dY, Geo.ZMax};
        anchors[1] = {Geo.XMin, Geo.YMin + 0.05 * dY, Geo.ZMin + 0.1 * dZ};
        values[0] = Geo.ZMax;
        values[1] = Geo.ZMin;
        format = FZLabelFormat;
        precision = FZLabelPrecision;
        break;
    }
    for (int k = 0; k < 2; ++k) {
        const TPixel p = PixelOf(anchors[k]);
        canvas.TextOut(p.X, p.Y, FloatToStrF(values[k], format, precision, precision, locale()));
    }
}

void TXYZPlot::DrawOrigin(TPlotCanvas& canvas)
{
    const TScreenPoint s = Proj.ToScreen(Proj.Project(TXYZPoint{0, 0, 0}));
    canvas.SetPenColor(0);
    canvas.MoveTo(TruncPixel(s.X - 4), TruncPixel(s.Y));
    canvas.LineTo(TruncPixel(s.X + 4), TruncPixel(s.Y));
    canvas.MoveTo(TruncPixel(s.X), TruncPixel(s.Y - 4));
    canvas.LineTo(TruncPixel(s.X), TruncPixel(s.Y + 4));
}

void TXYZPlot::DrawPointSet(TPlotCanvas& canvas, const TXYZPointSet& set)
{
    canvas.SetPenColor(set.PenColor);
    canvas.SetBrushColor(set.BrushColor);
    const int columns = set.Columns, rows = set.Rows;
    std::int64_t n = std::int64_t(columns) * rows;
    if (columns <= 0 || rows <= 0 || set.Points == nullptr)
        n = 0;
    const int size = FPointSize;

    // Fast paths project every point once into PixelCache, with the same
    // arithmetic as PixelOf, and hand batches to the canvas.
    const TPixel* cached = nullptr;
    const bool batched = FFastPaths && n > 0 && set.Style >= dsMarkers && set.Style <= dsSurface;
    if (batched) {
        PixelCache.resize(size_t(n));
        Proj.Pixels(set.Points, n, PixelCache.data());
        cached = PixelCache.data();
    }

    switch (set.Style) {
    case dsMarkers:
        if (cached) {
            canvas.Markers(cached, n, size);
        } else {
            for (std::int64_t i = 0; i < n; ++i) {
                const TPixel p = PixelOf(set.Points[i]);
                canvas.Rectangle(p.X - size, p.Y - size, p.X + size, p.Y + size);
            }
        }
        break;
    case dsPolyline:
        if (n >= 1) {
            TPixel p = cached ? cached[0] : PixelOf(set.Points[0]);
            canvas.MoveTo(p.X, p.Y);
            for (std::int64_t i = 1; i < n; ++i) {
                p = cached ? cached[i] : PixelOf(set.Points[i]);
                canvas.LineTo(p.X, p.Y);
            }
        }
        break;
    case dsMarkersAndPolyline:
        if (cached) {
            canvas.MarkersAndPolyline(cached, n, size);
        } else if (n >= 1) {
            TPixel p = PixelOf(set.Points[0]);
            canvas.Rectangle(p.X - size, p.Y - size, p.X + size, p.Y + size);
            canvas.MoveTo(p.X, p.Y);
            for (std::int64_t i = 1; i < n; ++i) {
                p = PixelOf(set.Points[i]);
                canvas.Rectangle(p.X - size, p.Y - size, p.X + size, p.Y + size);
                canvas.LineTo(p.X, p.Y);
            }
        }
        break;
    case dsMesh:
        if (cached) {
            canvas.MeshLines(cached, columns, rows);
        } else if (n > 0) {
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    DrawMeshCell(canvas, set, c, r);
        }
        break;
    case dsSurface:
        if (n > 0)
            DrawSurface(canvas, set, cached);
        break;
    default:
        break;
    }
}

void TXYZPlot::DrawMeshCell(TPlotCanvas& canvas, const TXYZPointSet& set, int c, int r)
{
    const auto at = [&](int cc, int rr) { return PixelOf(set.Points[cc + std::int64_t(rr) * set.Columns]); };
    const TPixel p = at(c, r);
    canvas.MoveTo(p.X, p.Y);
    if (r < set.Rows - 1) {
        const TPixel q = at(c, r + 1);
        canvas.LineTo(q.X, q.Y);
    }
    canvas.MoveTo(p.X, p.Y);
    if (c < set.Columns - 1) {
        const TPixel q = at(c + 1, r);
        canvas.LineTo(q.X, q.Y);
    }
}

void TXYZPlot::DrawSurfaceCell(TPlotCanvas& canvas, const TXYZPointSet& set, int c, int r)
{
    if (c >= set.Columns - 1 || r >= set.Rows - 1)
        return;
    const std::int64_t i = c + std::int64_t(r) * set.Columns;
    const TPixel points[4] = {PixelOf(set.Points[i]), PixelOf(set.Points[i + 1]),
                              PixelOf(set.Points[i + 1 + set.Columns]),
                              PixelOf(set.Points[i + set.Columns])};
    canvas.Polygon(points, 4);
}

// Cells from the grid corner next to the farthest base corner toward the
// viewer, so that nearer cells are painted over farther ones.
void TXYZPlot::DrawSurface(TPlotCanvas& canvas, const TXYZPointSet& set, const TPixel* cached)
{
    const int columns = set.Columns, rows = set.Rows;
    const int f = FFarBase, s = FNextFarBase;
    const bool flipColumns = f == 1 || f == 3;
    const bool flipRows = f == 2 || f == 3;
    const bool rowsOuter = (f == 0 && s == 1) || (f == 1 && s == 0) || (f == 2 && s == 3) ||
                           (f == 3 && s == 2);
    const auto cell = [&](int i, int j) {
        const int c = flipColumns ? columns - 1 - i : i;
        const int r = flipRows ? rows - 1 - j : j;
        if (cached == nullptr) {
            DrawSurfaceCell(canvas, set, c, r);
            return;
        }
        if (c >= columns - 1 || r >= rows - 1)
            return;
        const std::int64_t k = c + std::int64_t(r) * columns;
        const TPixel points[4] = {cached[k], cached[k + 1], cached[k + 1 + columns], cached[k + columns]};
        canvas.Polygon(points, 4);
    };
    if (rowsOuter) {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                cell(i, j);
    } else {
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j)
                cell(i, j);
    }
}
