/*
 * Paints one picture of a 3-D point plot from back to front: far outlines with their axes and
 * labels, origin cross, point sets in list order, near outlines. A TPlotPass made for a single
 * DrawPlot call projects box corners and points to pixels and issues the canvas calls. What
 * outlives the call sits in TPlotDrawing: the two farthest base corners, which decide the cell
 * order of surfaces, the view corner, which the front stage steps on from the back stage's choice,
 * and reusable buffers. The stages therefore depend on running in this order, with FillBackground
 * before them.
 */
#include "XYZPlotDrawing.h"

#include "FloatFormat.h"
#include "Ticks.h"
#include "TwoThreads.h"
#include "ValueColors.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace {

// Faces that meet at a corner, as steps from it (closed outlines).
constexpr int FaceF1[5] = {0, 1, 5, 4, 0};
constexpr int FaceF2[5] = {0, -1, 3, 4, 0};
constexpr int FaceF3[5] = {0, 1, 2, -1, 0};

// Coordinate planes through corner 0: y = YMin, x = XMin, z = ZMin.
constexpr int PlaneCorners[3][5] = {{0, 1, 5, 4, 0}, {0, 3, 7, 4, 0}, {0, 1, 2, 3, 0}};
// The values index the rows of PlaneCorners, so both must keep the same order: PlaneY is row 0,
// corners 0, 1, 5, 4.
enum { PlaneY, PlaneX, PlaneZ };

// The planes drawn from each view corner (those that contain it), -1 ends.
constexpr int PlanesAt[8][4] = {
    {PlaneY, PlaneX, PlaneZ, -1}, {PlaneZ, PlaneY, -1}, {PlaneZ, -1},     {PlaneZ, PlaneX, -1},
    {PlaneY, PlaneX, -1},         {PlaneY, -1},         {-1},             {PlaneX, -1},
};

// Also the index into AxisEnd, Look.Labels, Look.Log and the colour table in DrawAxis, so x, y, z
// must stay 0, 1, 2.
enum { AxisX, AxisY, AxisZ };
constexpr int AxisEnd[3] = {1, 3, 4};   // each axis runs from corner 0

// Axes (and labels) drawn from each view corner, -1 ends.
constexpr int AxesAt[8][4] = {
    {AxisX, AxisY, AxisZ, -1}, {AxisX, AxisZ, -1}, {-1}, {AxisY, AxisZ, -1},
    {AxisX, AxisY, AxisZ, -1}, {AxisX, AxisZ, -1}, {-1}, {AxisY, AxisZ, -1},
};

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::lround would give -3.
// The cast needs a value within int's range.
int RoundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}

}   // namespace

TPlotSizes TPlotSizes::Of(const TPlotLook& look, double scale)
{
    // With PointSize 1 at scale 1.5 the side is 3 and the lead 1, the pen 2 wide and the arm 6.0.
    // The lower bound keeps a one-pixel marker even for PointSize 0, unlike MarkerBoxOf.
    const int side = std::clamp(RoundHalfUp(2.0 * look.PointSize * scale), 1, int(MarkerSideLimit));
    return {std::max(1, RoundHalfUp(scale)), 4.0 * scale, TMarkerBox(side / 2, side)};
}

TMarkerBox MarkerBoxOf(double halfSize, double scale)
{
    const double side = 2.0 * halfSize * scale;
    // 0.5 is the smallest side that rounds up to a pixel: a half-size of 0.25 at scale 1 gives
    // side 1 and lead 0, while 0.2 gives no marker. The negated test catches NaN because every
    // comparison with NaN is false.
    if (!(side >= 0.5))   // also NaN
        return {};
    // The limit is tested before rounding, so that an infinite or huge side never reaches the cast
    // to int, which would be undefined.
    const int sideInt = side >= MarkerSideLimit ? int(MarkerSideLimit) : RoundHalfUp(side);
    return {sideInt / 2, sideInt};
}

QFont ScaledFont(const QFont& font, double scale)
{
    if (scale == 1.0)
        return font;
    QFont scaled = font;
    // A QFont is sized either in pixels or in points, and pixelSize() is -1 for the latter. Pixel
    // sizes must be whole and positive, so 13 at 1.5 becomes 20; point sizes keep their fraction.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    else
        scaled.setPointSizeF(font.pointSizeF() * scale);
    return scaled;
}

void FillBackground(const TPlotScene& scene, TPlotCanvas& canvas)
{
    if (!scene.Visible)
        return;
    canvas.SetBrushColor(scene.Color);
    canvas.FillRect(0, 0, scene.Width, scene.Height);
}

// One DrawPlot: the scene, the canvas and the projection of this pass.
class TPlotPass {
public:
    // Members are initialised in the order of their declaration, not of this list: Geo has to stay
    // declared before Proj, and Look before Sizes. The pass holds references, so scene and canvas
    // must outlive it.
    TPlotPass(TPlotDrawing& out, const TPlotScene& scene, TPlotCanvas& canvas)
        : Out(out), S(scene), Look(scene.Look), Geo(scene.Geometry), Canvas(canvas),
          Proj(Geo.Projector(scene.Width, scene.Height)), Sizes(TPlotSizes::Of(Look, scene.Scale))
    {
    }

    void Draw();

private:
    void DrawBackStage();
    void DrawFrontStage();
    void DrawStageOutlines(bool back);
    void DrawFace(int c, const int (&steps)[5], bool filled);
    void DrawPlane(int plane);
    void DrawAxis(int axis);
    void DrawLabels(int axis);
    void DrawLogLabels(int axis, const TXYZPoint (&anchors)[2], const double (&values)[2]);
    void DrawOrigin();
    void DrawPointSet(const TXYZPointSet& set);
    void DrawMarker(TPixel p);
    void DrawMeshCell(const TXYZPointSet& set, int c, int r);
    void DrawSurfaceCell(const TXYZPointSet& set, int c, int r);
    // Null cached means that each corner is projected as its cell is drawn; byValue is looked at
    // only when cached is given.
    void DrawSurface(const TXYZPointSet& set, const TPixel* cached, const TValueColors* byValue = nullptr);
    void DrawStyledSet(const TXYZPointSet& set, std::int64_t n, const TValueColors* byValue);
    TPixel PixelOf(const TXYZPoint& p) const { return Proj.Pixel(p); }

    TPlotDrawing& Out;
    const TPlotScene& S;
    const TPlotLook& Look;
    const TXYZGeometry& Geo;
    TPlotCanvas& Canvas;
    const TProjector Proj;
    const TPlotSizes Sizes;
};

void TPlotDrawing::DrawPlot(const TPlotScene& scene, TPlotCanvas& canvas)
{
    TPlotPass(*this, scene, canvas).Draw();
}

void TPlotPass::Draw()
{
    // The early returns come before anything is written to Out, so the accessors of TPlotDrawing
    // then still give the values of an earlier pass.
    if (!S.Visible)
        return;
    if (Geo.HasZeroExtent())
        return;
    // All corners projected onto one line (for instance all at or behind
    // the eye): there is no window to map onto, so only the background.
    if (Geo.WindowIsDegenerate())
        return;

    // Numbered differently from Geo.Corners: here bit 0 means XMax and bit 1 YMax, so index 2 is
    // (XMin, YMax), whereas box corner 2 is (XMax, YMax). DrawSurface relies on this numbering.
    auto& base = Out.FBaseCorners;
    base = {TXYZPoint{Geo.XMin, Geo.YMin, Geo.ZMin}, TXYZPoint{Geo.XMax, Geo.YMin, Geo.ZMin},
            TXYZPoint{Geo.XMin, Geo.YMax, Geo.ZMin}, TXYZPoint{Geo.XMax, Geo.YMax, Geo.ZMin}};
    // After the transform Y is the depth, and a smaller Y is farther from the viewer.
    for (TXYZPoint& p : base)
        p = Proj.Transform(p);
    int& far = Out.FFarBase;
    int& next = Out.FNextFarBase;
    far = 0;
    for (int i = 0; i < 4; ++i)
        if (base[i].Y < base[far].Y)
            far = i;
    // The search must start from a corner other than far, since nothing is below far and it would
    // stay there. With depths 5, 2, 6, 3, far is 1, next starts at 0 and moves to 3.
    next = far == 0 ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        if (base[i].Y < base[next].Y && i != far)
            next = i;

    Canvas.SetPenWidth(Sizes.PenWidth);
    DrawBackStage();
    // A logarithmic axis has no 0: no origin cross then.
    if (Look.ShowOrigin && !(Look.Log[0] || Look.Log[1] || Look.Log[2]))
        DrawOrigin();
    // Sets are not sorted by depth against each other: a later one paints over an earlier one.
    // Null entries are skipped.
    for (const TXYZPointSet* set : S.PointSets)
        if (set != nullptr)
            DrawPointSet(*set);
    DrawFrontStage();
}

void TPlotPass::DrawBackStage()
{
    // A reference, so the choice is stored for DrawStageOutlines to read and for DrawFrontStage to
    // step on from. The farthest box corner wins, and of equally far ones the lowest index.
    int& view = Out.FViewCorner;
    view = 0;
    double farDepth = Proj.Transform(Geo.Corners[0]).Y;
    for (int i = 0; i < 8; ++i) {
        const double depth = Proj.Transform(Geo.Corners[i]).Y;
        if (depth < farDepth) {
            view = i;
            farDepth = depth;
        }
    }
    DrawStageOutlines(true);
}

void TPlotPass::DrawFrontStage()
{
    // Axes, origin and point sets have changed the pen since the back stage, and DrawStageOutlines
    // does not set it again for the near box faces.
    Canvas.SetPenColor(Look.BoxColor);
    // Relative to the corner left by DrawBackStage, so this may run just once after it; a second
    // call would step on from the near corner.
    Out.FViewCorner = CornerStep(Out.FViewCorner, 6);
    DrawStageOutlines(false);
}

// Box faces or planes at the view corner, then its axes and labels.
void TPlotPass::DrawStageOutlines(bool back)
{
    const int view = Out.FViewCorner;
    switch (Look.AxisStyle) {
    case asBox:
        if (back)   // the front stage has set it already
            Canvas.SetPenColor(Look.BoxColor);
        DrawFace(view, FaceF1, false);
        DrawFace(view, FaceF2, false);
        DrawFace(view, FaceF3, false);
        break;
    case asBoxAndPlane:
        // Only the far faces are filled. The near ones are drawn after the points and would cover
        // them, so they stay outlines and need no brush.
        if (back) {
            Canvas.SetPenColor(Look.BoxColor);
            Canvas.SetBrushColor(Look.PlaneColor);
        }
        DrawFace(view, FaceF1, back);
        DrawFace(view, FaceF2, back);
        DrawFace(view, FaceF3, back);
        break;
    case asXYZPlane:
        for (const int plane : PlanesAt[view]) {
            if (plane < 0)
                break;
            DrawPlane(plane);
        }
        break;
    // asXYZ and asNone have no faces or planes; asXYZ still gets its axes below.
    default:
        break;
    }
    if (Look.AxisStyle != asNone) {
        for (const int axis : AxesAt[view]) {
            if (axis < 0)
                break;
            DrawAxis(axis);
        }
    }
    // Labels do not depend on the axis style: even with asNone they appear unless their own Show
    // is off. They follow the axes so that the text lies on top.
    for (const int axis : AxesAt[view]) {
        if (axis < 0)
            break;
        DrawLabels(axis);
    }
}

void TPlotPass::DrawFace(int c, const int (&steps)[5], bool filled)
{
    TPixel points[5];
    for (int k = 0; k < 5; ++k)
        points[k] = PixelOf(Geo.Corners[CornerStep(c, steps[k])]);
    // The polygon closes itself and takes the four distinct corners; the polyline needs the fifth
    // point, which repeats the first.
    if (filled)
        Canvas.Polygon(points, 4);
    else
        Canvas.Polyline(points, 5);
}

void TPlotPass::DrawPlane(int plane)
{
    // Set here because the asXYZPlane case sets no pen itself. Planes are outlines at fixed box
    // corners; the view corner decides just whether they are drawn.
    Canvas.SetPenColor(Look.BoxColor);
    TPixel points[5];
    for (int k = 0; k < 5; ++k)
        points[k] = PixelOf(Geo.Corners[PlaneCorners[plane][k]]);
    Canvas.Polyline(points, 5);
}

void TPlotPass::DrawAxis(int axis)
{
    const TColor colors[3] = {Look.XAxisColor, Look.YAxisColor, Look.ZAxisColor};
    Canvas.SetPenColor(colors[axis]);
    const TPixel from = PixelOf(Geo.Corners[0]);
    const TPixel to = PixelOf(Geo.Corners[AxisEnd[axis]]);
    Canvas.MoveTo(from.X, from.Y);
    Canvas.LineTo(to.X, to.Y);
}

void TPlotPass::DrawLabels(int axis)
{
    const TAxisLabels& labels = Look.Labels[axis];
    if (!labels.Show)
        return;
    Canvas.SetFont(ScaledFont(S.Font, S.Scale), S.TextColor);
    Canvas.SetBrushColor(S.Color);

    // Labels stand a tenth of the extent inside the ends but show the limits themselves: for x
    // from 0 to 10, "10" is written at x = 9 and "0" at x = 1. Only the upper z label sits right
    // at its end. Index 0 is the maximum and 1 the minimum, an order DrawLogLabels relies on.
    const double dX = Geo.XMax - Geo.XMin, dY = Geo.YMax - Geo.YMin, dZ = Geo.ZMax - Geo.ZMin;
    TXYZPoint anchors[2];
    double values[2];
    switch (axis) {
    case AxisX:
        anchors[0] = {Geo.XMax - 0.1 * dX, Geo.YMin, Geo.ZMin + 0.05 * dZ};
        anchors[1] = {Geo.XMin + 0.1 * dX, Geo.YMin, Geo.ZMin + 0.05 * dZ};
        values[0] = Geo.XMax;
        values[1] = Geo.XMin;
        break;
    case AxisY:
        anchors[0] = {Geo.XMin, Geo.YMax - 0.1 * dY, Geo.ZMin + 0.05 * dZ};
        anchors[1] = {Geo.XMin, Geo.YMin + 0.1 * dY, Geo.ZMin + 0.05 * dZ};
        values[0] = Geo.YMax;
        values[1] = Geo.YMin;
        break;
    default:
        anchors[0] = {Geo.XMin, Geo.YMin + 0.05 * dY, Geo.ZMax};
        anchors[1] = {Geo.XMin, Geo.YMin + 0.05 * dY, Geo.ZMin + 0.1 * dZ};
        values[0] = Geo.ZMax;
        values[1] = Geo.ZMin;
        break;
    }
    if (Look.Log[size_t(axis)]) {
        DrawLogLabels(axis, anchors, values);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        const TPixel p = PixelOf(anchors[k]);
        Canvas.TextOut(p.X, p.Y,
                       FloatToStrF(values[k], labels.Format, labels.Precision, labels.Precision, S.Locale));
    }
}

// A logarithmic axis: labels at decades (and 2 and 5 times them where room allows) along
// the line of the end labels, as many as stand two text lines apart.
void TPlotPass::DrawLogLabels(int axis, const TXYZPoint (&anchors)[2], const double (&values)[2])
{
    const TAxisLabels& labels = Look.Labels[size_t(axis)];
    const QFont font = ScaledFont(S.Font, S.Scale);
    const int textHeight = std::max(1, QFontMetrics(font).height());
    // The point of value v on the line of the end labels.
    const double lo = values[1], hi = values[0];
    // Replaces just the coordinate along the axis. This works because both anchors agree in the
    // other two, and it puts each label at its true position, not moved inward like the end labels
    // of a linear axis.
    const auto along = [&](double v) {
        TXYZPoint p = anchors[1];
        (axis == AxisX ? p.X : axis == AxisY ? p.Y : p.Z) = v;
        return p;
    };
    const TPixel a = PixelOf(along(lo)), b = PixelOf(along(hi));
    const double length = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
    // A projected axis of 300 pixels with text 15 high asks for 300 / 30 = 10 labels; 40 pixels
    // would give 1 and is raised to 2, 600 would give 20 and is cut to 12.
    const int count = std::clamp(int(length / (2.0 * textHeight)), 2, 12);
    for (const double v : LogTicks(std::min(lo, hi), std::max(lo, hi), count).Values) {
        const TPixel p = PixelOf(along(v));
        // The geometry is in log10 units here, so a tick at 2 is labelled 100.
        Canvas.TextOut(p.X, p.Y, FloatToStrF(std::pow(10.0, v), labels.Format, labels.Precision, labels.Precision,
                                             S.Locale));
    }
}

void TPlotPass::DrawOrigin()
{
    // Kept in fractions of a pixel, so that the arm is added before truncation: 100.7 with an arm
    // of 6.0 runs from 94 to 106. The cross is drawn even when 0, 0, 0 lies outside the box.
    const TScreenPoint s = Proj.ToScreen(Proj.Project(TXYZPoint{0, 0, 0}));
    const double arm = Sizes.OriginArm;
    Canvas.SetPenColor(0);
    Canvas.MoveTo(TruncPixel(s.X - arm), TruncPixel(s.Y));
    Canvas.LineTo(TruncPixel(s.X + arm), TruncPixel(s.Y));
    Canvas.MoveTo(TruncPixel(s.X), TruncPixel(s.Y - arm));
    Canvas.LineTo(TruncPixel(s.X), TruncPixel(s.Y + arm));
}

void TPlotPass::DrawMarker(TPixel p)
{
    const TMarkerBox box = Sizes.Marker;
    const int left = p.X - box.Lead, top = p.Y - box.Lead;
    Canvas.Rectangle(left, top, left + box.Side, top + box.Side);
}

void TPlotPass::DrawPointSet(const TXYZPointSet& set)
{
    Canvas.SetPenColor(set.PenColor);
    Canvas.SetBrushColor(set.BrushColor);
    const int columns = set.Columns, rows = set.Rows;
    // Multiplied in 64 bits, as columns times rows can exceed int. A set without points or with an
    // empty dimension gets n = 0, and the branches below then draw nothing.
    std::int64_t n = std::int64_t(columns) * rows;
    if (columns <= 0 || rows <= 0 || set.Points == nullptr)
        n = 0;

    // Sizes matter just for the two styles with markers; a sized polyline, mesh or surface without
    // value colours takes the plain path.
    if (n > 0 && (ColorsByValue(set) || (set.Sizes != nullptr && (set.Style == dsMarkers ||
                                                                  set.Style == dsMarkersAndPolyline)))) {
        const std::optional<TValueColors> byValue = ValueColorsOf(set);
        DrawStyledSet(set, n, byValue ? &*byValue : nullptr);
        return;
    }

    // Fast paths project every point once, with the same arithmetic as
    // PixelOf (large sets on two threads), and hand batches to the canvas;
    // markers are projected by the canvas as it draws them.
    const TPixel* cached = nullptr;
    // The range test relies on dsMarkers to dsSurface being consecutive in the enumeration.
    const bool batched = S.FastPaths && n > 0 && set.Style >= dsMarkers && set.Style <= dsSurface;
    if (batched && set.Style != dsMarkers) {
        std::vector<TPixel>& cache = Out.PixelCache;
        // The buffer grows but never shrinks, so entries past n may be left from a larger set; n,
        // not the buffer's size, is the count to use.
        if (cache.size() < size_t(n))
            cache.resize(size_t(n));
        TPixel* out = cache.data();
        const TXYZPoint* points = set.Points;
        // Each part writes its own range of the buffer, so no lock is needed. The resize has to
        // come first, because it may move the storage.
        InTwoParts(n, [&](int part, int parts) {
            const std::int64_t begin = PartBegin(n, part, parts);
            Proj.Pixels(points + begin, PartBegin(n, part + 1, parts) - begin, out + begin);
        });
        cached = out;
    }

    switch (set.Style) {
    case dsMarkers:
        if (batched) {
            Canvas.ProjectedMarkers(Proj, set.Points, n, Sizes.Marker);
        } else {
            for (std::int64_t i = 0; i < n; ++i)
                DrawMarker(PixelOf(set.Points[i]));
        }
        break;
    case dsPolyline:
        if (n >= 1) {
            TPixel p = cached ? cached[0] : PixelOf(set.Points[0]);
            Canvas.MoveTo(p.X, p.Y);
            for (std::int64_t i = 1; i < n; ++i) {
                p = cached ? cached[i] : PixelOf(set.Points[i]);
                Canvas.LineTo(p.X, p.Y);
            }
        }
        break;
    case dsMarkersAndPolyline:
        if (cached) {
            Canvas.MarkersAndPolyline(cached, n, Sizes.Marker);
        } else if (n >= 1) {
            TPixel p = PixelOf(set.Points[0]);
            DrawMarker(p);
            Canvas.MoveTo(p.X, p.Y);
            for (std::int64_t i = 1; i < n; ++i) {
                // LineTo continues from the canvas's current position, so DrawMarker must leave
                // that position alone. Each segment is painted over the marker at its end.
                p = PixelOf(set.Points[i]);
                DrawMarker(p);
                Canvas.LineTo(p.X, p.Y);
            }
        }
        break;
    case dsMesh:
        if (cached) {
            Canvas.MeshLines(cached, columns, rows);
        } else if (n > 0) {
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    DrawMeshCell(set, c, r);
        }
        break;
    case dsSurface:
        if (n > 0)
            DrawSurface(set, cached);
        break;
    default:
        break;
    }
}

// A set coloured by value or sized per point: every point projected once, its
// colour and marker worked out, then drawn in the set's style.
void TPlotPass::DrawStyledSet(const TXYZPointSet& set, std::int64_t n, const TValueColors* byValue)
{
    const TMarkerBox* boxes = nullptr;
    const bool marked = set.Style == dsMarkers || set.Style == dsMarkersAndPolyline;
    if (set.Sizes != nullptr && marked) {
        // Sized before the two parts start, which then fill separate ranges by index.
        Out.BoxCache.resize(size_t(n));
        boxes = Out.BoxCache.data();
    }
    // Markers of one size in colours are projected and coloured by the canvas as it
    // draws them.
    if (set.Style == dsMarkers && S.FastPaths && byValue != nullptr && boxes == nullptr) {
        Canvas.ProjectedColoredMarkers(Proj, set, *byValue, n, Sizes.Marker);
        return;
    }
    const TColor* colors = nullptr;
    if (byValue != nullptr) {
        Out.ColorCache.resize(size_t(n));
        colors = Out.ColorCache.data();
    }
    std::vector<TPixel>& pixels = Out.PixelCache;
    if (pixels.size() < size_t(n))
        pixels.resize(size_t(n));
    TPixel* out = pixels.data();
    InTwoParts(n, [&](int part, int parts) {
        const std::int64_t begin = PartBegin(n, part, parts), end = PartBegin(n, part + 1, parts);
        Proj.Pixels(set.Points + begin, end - begin, out + begin);
        if (byValue != nullptr)
            PointColorsIn(set, *byValue, begin, end, Out.ColorCache.data() + begin);
        if (boxes != nullptr)
            for (std::int64_t i = begin; i < end; ++i)
                Out.BoxCache[size_t(i)] = MarkerBoxOf(set.Sizes[i], S.Scale);
    });

    // Without value colours this does nothing, and the pen set by DrawPointSet stays in use.
    const auto penAt = [&](std::int64_t i) {
        if (colors != nullptr)
            Canvas.SetPenColor(colors[i]);
    };
    switch (set.Style) {
    case dsMarkers:
        Canvas.ColoredMarkers(out, colors, boxes, n, Sizes.Marker);
        break;
    case dsPolyline:
    case dsMarkersAndPolyline: {
        const bool withMarkers = set.Style == dsMarkersAndPolyline;
        for (std::int64_t i = 0; i < n; ++i) {
            // One marker at a time, to keep markers and segments interleaved as in the plain path.
            // The pen is set after the marker, so each segment takes the colour of its end point.
            if (withMarkers)
                Canvas.ColoredMarkers(out + i, colors ? colors + i : nullptr, boxes ? boxes + i : nullptr, 1,
                                      Sizes.Marker);
            penAt(i);
            if (i == 0)
                Canvas.MoveTo(out[0].X, out[0].Y);
            else
                Canvas.LineTo(out[i].X, out[i].Y);
        }
        break;
    }
    case dsMesh:
        for (int r = 0; r < set.Rows; ++r)
            for (int c = 0; c < set.Columns; ++c) {
                const std::int64_t i = c + std::int64_t(r) * set.Columns;
                // The neighbours in the next row and the next column, with -1 where the grid ends.
                // In a grid of 3 columns and 2 rows, point 1 is joined to 4 and 2, point 5 to
                // none. Each line takes the colour of the neighbour it leads to.
                for (const std::int64_t j : {r < set.Rows - 1 ? i + set.Columns : -1,
                                             c < set.Columns - 1 ? i + 1 : -1}) {
                    if (j < 0)
                        continue;
                    penAt(j);
                    Canvas.MoveTo(out[i].X, out[i].Y);
                    Canvas.LineTo(out[j].X, out[j].Y);
                }
            }
        break;
    case dsSurface:
        DrawSurface(set, out, byValue);
        break;
    default:
        break;
    }
}

void TPlotPass::DrawMeshCell(const TXYZPointSet& set, int c, int r)
{
    const auto at = [&](int cc, int rr) { return PixelOf(set.Points[cc + std::int64_t(rr) * set.Columns]); };
    const TPixel p = at(c, r);
    Canvas.MoveTo(p.X, p.Y);
    if (r < set.Rows - 1) {
        const TPixel q = at(c, r + 1);
        Canvas.LineTo(q.X, q.Y);
    }
    // LineTo has moved the position to the next row's point, so the second line must start from p
    // again.
    Canvas.MoveTo(p.X, p.Y);
    if (c < set.Columns - 1) {
        const TPixel q = at(c + 1, r);
        Canvas.LineTo(q.X, q.Y);
    }
}

void TPlotPass::DrawSurfaceCell(const TXYZPointSet& set, int c, int r)
{
    // A cell is named by its lowest column and row, so the last column and the last row start
    // none.
    if (c >= set.Columns - 1 || r >= set.Rows - 1)
        return;
    const std::int64_t i = c + std::int64_t(r) * set.Columns;
    // The corners go around the cell; with 3 columns, cell 0 has points 0, 1, 4, 3. Swapping the
    // last two would make the outline cross itself.
    const TPixel points[4] = {PixelOf(set.Points[i]), PixelOf(set.Points[i + 1]),
                              PixelOf(set.Points[i + 1 + set.Columns]),
                              PixelOf(set.Points[i + set.Columns])};
    Canvas.Polygon(points, 4);
}

// Cells from the grid corner next to the farthest base corner toward the
// viewer, so that nearer cells are painted over farther ones.
void TPlotPass::DrawSurface(const TXYZPointSet& set, const TPixel* cached, const TValueColors* byValue)
{
    const int columns = set.Columns, rows = set.Rows;
    const int f = Out.FFarBase, s = Out.FNextFarBase;
    // Taken from the base corners alone, so the order is right for grids whose columns run with x
    // and whose rows run with y. Odd corners lie at XMax, and 2 and 3 at YMax.
    const bool flipColumns = f == 1 || f == 3;
    const bool flipRows = f == 2 || f == 3;
    // True when the two farthest corners share their y, so that the far edge runs along a row.
    // With f = 1 and s = 3 the far edge is x = XMax: columns are flipped and form the outer loop.
    const bool rowsOuter = (f == 0 && s == 1) || (f == 1 && s == 0) || (f == 2 && s == 3) ||
                           (f == 3 && s == 2);
    const TCellOrder order{flipColumns, flipRows, rowsOuter};
    if (cached == nullptr) {   // element by element
        // k is the index of the cell's first point, row by row, so remainder and quotient give
        // back its column and row.
        ForEachCell(columns, rows, order,
                    [&](std::int64_t k) { DrawSurfaceCell(set, int(k % columns), int(k / columns)); });
        return;
    }
    if (byValue == nullptr) {
        Canvas.SurfaceCells(cached, columns, rows, order);
        return;
    }
    // Coloured: the cells' corners and fills gathered in drawing order and handed over
    // in batches of up to BatchCells cells.
    constexpr size_t BatchCells = 65536;
    std::vector<TPixel>& quads = Out.QuadCache;
    std::vector<TColor>& fills = Out.FillCache;
    quads.clear();
    fills.clear();
    // Callers pass non-empty sets, so columns - 1 and rows - 1 are not negative and the conversion
    // to size_t cannot wrap.
    quads.reserve(std::min(size_t(columns - 1) * size_t(rows - 1), BatchCells) * 4);
    const auto flush = [&] {
        if (!fills.empty())
            Canvas.FilledPolygons(quads.data(), fills.data(), std::int64_t(fills.size()), 4);
        quads.clear();
        fills.clear();
    };
    ForEachCell(columns, rows, order, [&](std::int64_t k) {
        quads.insert(quads.end(), {cached[k], cached[k + 1], cached[k + 1 + columns], cached[k + columns]});
        // The fill is the colour of the mean of the four corner values, not a mean of colours: 1,
        // 2, 3 and 6 give the colour of 3.
        fills.push_back((*byValue)((PointValue(set, k) + PointValue(set, k + 1) + PointValue(set, k + 1 + columns) +
                                    PointValue(set, k + columns)) / 4));
        if (fills.size() == BatchCells)
            flush();
    });
    // Hands over the last, partly filled batch, which for a surface of fewer than 65536 cells is
    // the whole of it.
    flush();
}
