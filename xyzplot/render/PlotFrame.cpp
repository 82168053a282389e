/*
 * Finds where the plot, its tick labels and its titles go in a picture, and draws the texts and
 * marks. LayOutFrame fits the projection, then lets TLayout place the texts around a trial plot
 * rectangle and shrinks that rectangle by what sticks out, until all fits or the rounds run out.
 * DrawFrame afterwards paints the finished layout onto a canvas, so measuring and drawing stay
 * separate and must use the same font.
 */
#include "PlotFrame.h"

#include "Ticks.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

constexpr int Margin = 4;     // free pixels at the picture's edge
constexpr int TickLength = 5;
constexpr int Gap = 3;        // between a tick mark and its label, a label and the axis title

// Box edges by axis, as corner pairs (corner numbering of TXYZGeometry).
constexpr int Edges[3][4][2] = {
    {{0, 1}, {3, 2}, {4, 5}, {7, 6}},
    {{0, 3}, {1, 2}, {4, 7}, {5, 6}},
    {{0, 4}, {1, 5}, {2, 6}, {3, 7}},
};

struct TVec {
    double X = 0, Y = 0;
};

// Text is measured as the raster canvas measures it.
const QImage& Reference()
{
    static const QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

QSize TextSize(const QFont& font, const QString& text)
{
    const QFontMetrics m(font, &Reference());
    return {m.horizontalAdvance(text), m.height()};
}

// Half the extent of a w x h rectangle along the unit direction d.
double Reach(QSize size, TVec d)
{
    // For a 40 x 12 text this is 20 sideways, 6 downward and 16.8 along (0.6, 0.8). A centre
    // placed this far beyond a line across d makes the box just touch that line.
    return 0.5 * (std::fabs(d.X) * size.width() + std::fabs(d.Y) * size.height());
}

QRect CentredAt(double x, double y, QSize size)
{
    return {int(std::lround(x - size.width() / 2.0)), int(std::lround(y - size.height() / 2.0)), size.width(),
            size.height()};
}

// The plot's rectangle in an area: the whole area, or the largest one of the
// projected box's proportions, centred.
QRect PlotIn(const QRect& area, const TXYZGeometry& g, bool keep)
{
    // A window without extent has no usable ratio, and without FitToScreen the view is not fitted
    // to the box, so the area is taken whole.
    if (!keep || !g.FitToScreen || g.WindowIsDegenerate() || area.width() < 2 || area.height() < 2)
        return area;
    const double ratio = (g.WinXMax - g.WinXMin) / (g.WinYMax - g.WinYMin);
    int w = area.width(), h = area.height();
    // An area of 400 x 300 with ratio 2 keeps its width and gets height 200, moved down by 50;
    // with ratio 1 it becomes 300 x 300, moved right by 50.
    if (w > h * ratio)
        w = std::max(1, int(std::lround(h * ratio)));
    else
        h = std::max(1, int(std::lround(w / ratio)));
    return {area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h};
}

// Lays out the texts for one fixed plot rectangle. The box's corners are projected once, in
// picture pixels, and each axis then picks its edge from them. It keeps references to the input
// and the geometry, so both must outlive it.
class TLayout {
public:
    TLayout(const TFrameInput& in, const TXYZGeometry& g, QRect plot)
        : In(in), G(g), Proj(g.Projector(plot.width(), plot.height())), Plot(plot)
    {
        for (int i = 0; i < 8; ++i) {
            Screen[i] = At(G.Corners[i]);
            Centre.X += Screen[i].X / 8;
            Centre.Y += Screen[i].Y / 8;
        }
    }

    TFrameLayout Run()
    {
        TFrameLayout out;
        out.Plot = Plot;
        if (In.TickLabels)
            for (int axis = 0; axis < 3; ++axis)
                Axis(axis, out);
        return out;
    }

private:
    TVec At(const TXYZPoint& p) const
    {
        const TScreenPoint s = Proj.ToScreen(Proj.Project(p));
        // The projector works relative to the plot; the offset turns its result into picture
        // coordinates.
        return {s.X + Plot.left(), s.Y + Plot.top()};
    }

    // x and y along the lowest of their edges on the picture, z along the
    // leftmost, as plots of field data usually show them.
    int EdgeOf(int axis) const
    {
        int best = 0;
        double bestKey = 0;
        for (int e = 0; e < 4; ++e) {
            const TVec a = Screen[Edges[axis][e][0]], b = Screen[Edges[axis][e][1]];
            // Screen y grows downward, so the largest sum is the lowest edge; for z the sum of x
            // is negated, so the leftmost wins. The small tolerance below keeps the earlier edge
            // on a tie, whatever the rounding.
            const double key = axis == 2 ? -(a.X + b.X) : a.Y + b.Y;
            if (e == 0 || key > bestKey + 1e-9) {
                best = e;
                bestKey = key;
            }
        }
        return best;
    }

    void Axis(int axis, TFrameLayout& out)
    {
        const int e = EdgeOf(axis);
        const TXYZPoint from = G.Corners[Edges[axis][e][0]];
        const TXYZPoint to = G.Corners[Edges[axis][e][1]];
        const TVec a = Screen[Edges[axis][e][0]], b = Screen[Edges[axis][e][1]];
        // Outward: away from the box's middle, across the edge.
        TVec along{b.X - a.X, b.Y - a.Y};
        const double length = std::hypot(along.X, along.Y);
        // Takes the vector from the box's middle to the edge's and removes its part along the
        // edge. For a horizontal edge, (20, 80) becomes (0, 80) and then the unit vector (0, 1).
        TVec d{(a.X + b.X) / 2 - Centre.X, (a.Y + b.Y) / 2 - Centre.Y};
        if (length > 0) {
            along = {along.X / length, along.Y / length};
            const double dot = d.X * along.X + d.Y * along.Y;
            d = {d.X - dot * along.X, d.Y - dot * along.Y};
        }
        const double dl = std::hypot(d.X, d.Y);
        // An edge in line with the middle has no outer side; z labels then go left, the others
        // down.
        d = dl > 1e-9 ? TVec{d.X / dl, d.Y / dl} : (axis == 2 ? TVec{-1, 0} : TVec{0, 1});

        const double lo = axis == 0 ? G.XMin : axis == 1 ? G.YMin : G.ZMin;
        const double hi = axis == 0 ? G.XMax : axis == 1 ? G.YMax : G.ZMax;
        const double scale = In.Scale[axis];
        std::vector<TFrameText> labels;
        std::vector<std::array<QPoint, 2>> marks;
        double reach = TickLength;
        // Fewer ticks until neighbouring labels stand clear of each other.
        for (int count = 7; count >= 2; --count) {
            labels.clear();
            marks.clear();
            reach = TickLength;
            // An empty or NaN range gets no ticks, but the axis title is still placed.
            if (!(hi > lo))
                break;
            const bool log = In.Log[size_t(axis)];
            // Ticks are chosen in data units, hence the division; the multiplication below goes
            // back. With lo 0, hi 50 and scale 10 the ticks span 0 to 5, and v = 2 lands at t =
            // 0.4.
            const TTicks ticks = log ? LogTicks(lo / scale, hi / scale, count) : NiceTicks(lo / scale, hi / scale, count);
            for (const double v : ticks.Values) {
                const double t = std::clamp((v * scale - lo) / (hi - lo), 0.0, 1.0);
                const TVec p = At({from.X + t * (to.X - from.X), from.Y + t * (to.Y - from.Y),
                                   from.Z + t * (to.Z - from.Z)});
                const QString text = log ? LogTickText(v) : TickText(v, ticks);
                const QSize size = TextSize(In.Font, text);
                const double r = Reach(size, d);
                // Distance from the edge to the label's centre, so that its near side clears the
                // mark by Gap: with r = 6 it is 5 + 3 + 6 = 14.
                const double c = TickLength + Gap + r;
                // On a logarithmic axis v is the exponent, so 2 is stored as 100. Labels and marks
                // are filled in step, because the loop below pairs them by index.
                labels.push_back({CentredAt(p.X + d.X * c, p.Y + d.Y * c, size), text, false, axis,
                                  log ? std::pow(10.0, v) : v});
                marks.push_back({QPoint(int(p.X), int(p.Y)),
                                 QPoint(int(p.X + d.X * TickLength), int(p.Y + d.Y * TickLength))});
                reach = std::max(reach, c + r);
            }
            bool clear = true;
            for (size_t i = 1; i < labels.size() && clear; ++i)
                clear = !labels[i].Box.adjusted(-Gap, -Gap, Gap, Gap).intersects(labels[i - 1].Box);
            if (clear)
                break;
        }
        // A label that would cover one of another axis is left out.
        for (size_t i = 0; i < labels.size(); ++i) {
            // Axes are laid out in the order x, y, z, so earlier ones win. The list also holds
            // this axis's labels accepted so far, which thins out those that still overlap. A
            // dropped label takes its mark with it.
            const bool covers = std::any_of(out.Texts.begin(), out.Texts.end(), [&](const TFrameText& t) {
                return t.Box.adjusted(-1, -1, 1, 1).intersects(labels[i].Box);
            });
            if (!covers) {
                out.Texts.push_back(labels[i]);
                out.TickMarks.push_back(marks[i]);
            }
        }
        const QString& title = In.AxisTitles[axis];
        if (!title.isEmpty()) {
            const QSize size = TextSize(In.Font, title);
            // Starts beyond the farthest label, using the reach gathered above.
            const double c = reach + Gap + Reach(size, d);
            out.Texts.push_back({CentredAt((a.X + b.X) / 2 + d.X * c, (a.Y + b.Y) / 2 + d.Y * c, size), title});
        }
    }

    const TFrameInput& In;
    const TXYZGeometry& G;
    const TProjector Proj;
    const QRect Plot;
    TVec Screen[8];
    TVec Centre;
};

}   // namespace

QFont TitleFont(const QFont& font)
{
    QFont f = font;
    f.setBold(true);
    // A font set in points reports a pixel size of -1. The integer product turns 10 pixels into
    // 12.
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() * 6 / 5);
    else
        f.setPointSizeF(f.pointSizeF() * 1.2);
    return f;
}

TFrameLayout LayOutFrame(const TFrameInput& in)
{
    // Fitted on a copy, leaving the caller's geometry as it was. The corners come first, and
    // PlotIn and the projector need the fitted window.
    TXYZGeometry g = in.Geometry;
    g.ComputeCorners();
    g.FitWindow();
    const QRect picture(QPoint(0, 0), in.Picture);
    const bool framed = in.TickLabels || !in.Title.isEmpty() ||
                        std::any_of(in.AxisTitles.begin(), in.AxisTitles.end(),
                                    [](const QString& t) { return !t.isEmpty(); });
    // Without texts the plot fills the picture as the widget's own does.
    if (!framed || !g.FitToScreen) {
        TFrameLayout plain = TLayout(in, g, PlotIn(picture, g, in.KeepProportions)).Run();
        return plain;
    }
    QRect room = picture.adjusted(Margin, Margin, -Margin, -Margin);
    TFrameText title;
    if (!in.Title.isEmpty()) {
        const QSize size = TextSize(TitleFont(in.Font), in.Title);
        title = {QRect(QPoint((in.Picture.width() - size.width()) / 2, Margin), size), in.Title, true};
        // QRect's bottom is the last row inside, hence the + 1: a title 20 high fills rows 4 to
        // 23, and the room starts at 30.
        room.setTop(title.Box.bottom() + 1 + 2 * Gap);
    }
    // The texts stand outside the plot; the area shrinks by what sticks out
    // until everything is inside the picture.
    QRect area = room;
    TFrameLayout layout;
    for (int round = 0; round < 8; ++round) {
        // Laid out afresh each round, since a smaller plot moves the edges and may change the
        // number of ticks.
        layout = TLayout(in, g, PlotIn(area, g, in.KeepProportions)).Run();
        QRect used = layout.Plot;
        for (const TFrameText& t : layout.Texts)
            used |= t.Box;
        const int left = std::max(0, room.left() - used.left()), top = std::max(0, room.top() - used.top());
        const int right = std::max(0, used.right() - room.right());
        const int bottom = std::max(0, used.bottom() - room.bottom());
        // Also stops at an area under 16 pixels, so that long texts in a small picture cannot
        // shrink it to nothing.
        if (left + top + right + bottom == 0 || area.width() < 16 || area.height() < 16)
            break;
        area.adjust(left, top, -right, -bottom);
    }
    if (!in.Title.isEmpty())
        layout.Texts.push_back(title);
    return layout;
}

void DrawFrame(const TFrameLayout& layout, const QFont& font, TColor textColor, TColor boxColor,
               TColor background, TPlotCanvas& canvas)
{
    canvas.SetPenColor(boxColor);
    // Marks go first, so that a text's opaque background covers them and not the reverse.
    for (const auto& mark : layout.TickMarks) {
        canvas.MoveTo(mark[0].x(), mark[0].y());
        canvas.LineTo(mark[1].x(), mark[1].y());
    }
    canvas.SetBrushColor(background);
    const QFont titleFont = TitleFont(font);
    for (const TFrameText& t : layout.Texts) {
        canvas.SetFont(t.Title ? titleFont : font, textColor);
        canvas.TextOut(t.Box.left(), t.Box.top(), t.Text);
    }
}
