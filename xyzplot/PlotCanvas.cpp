/*
 * Draws whole batches by breaking them into single MoveTo, LineTo, Rectangle and Polygon calls on
 * the canvas. Some batch methods feed others: projected points become pixels and go on to the
 * marker methods, and surface cells are gathered into quads for Polygons. A canvas that overrides
 * just the receiving method therefore serves the feeding ones as well. Shapes go out in the order
 * of the data, so later ones cover earlier ones.
 */
#include "PlotCanvas.h"

#include <algorithm>
#include <vector>

namespace {

// With Lead 2 and Side 5, a centre at 10 gives the edges 8 and 13.
void Marker(TPlotCanvas& canvas, TPixel p, TMarkerBox box)
{
    const int left = p.X - box.Lead, top = p.Y - box.Lead;
    canvas.Rectangle(left, top, left + box.Side, top + box.Side);
}

}   // namespace

void TPlotCanvas::SetPenWidth(int) {}

void TPlotCanvas::Polyline(const TPixel* points, int n)
{
    if (n < 1)
        return;
    MoveTo(points[0].X, points[0].Y);
    for (int i = 1; i < n; ++i)
        LineTo(points[i].X, points[i].Y);
}

void TPlotCanvas::Markers(const TPixel* centers, std::int64_t n, TMarkerBox box)
{
    for (std::int64_t i = 0; i < n; ++i)
        Marker(*this, centers[i], box);
}

// Each marker is drawn before the line that arrives at it, so the line lies on top. This relies on
// Rectangle leaving the pen position alone, as LineTo continues from the previous point.
void TPlotCanvas::MarkersAndPolyline(const TPixel* points, std::int64_t n, TMarkerBox box)
{
    if (n < 1)
        return;
    Marker(*this, points[0], box);
    MoveTo(points[0].X, points[0].Y);
    for (std::int64_t i = 1; i < n; ++i) {
        Marker(*this, points[i], box);
        LineTo(points[i].X, points[i].Y);
    }
}

// Each point draws only towards the next row and the next column, so no mesh line is drawn twice:
// 3 columns by 2 rows give 3 + 4 = 7 lines.
void TPlotCanvas::MeshLines(const TPixel* points, int columns, int rows)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::int64_t i = c + static_cast<std::int64_t>(r) * columns;
            const TPixel p = points[i];
            MoveTo(p.X, p.Y);
            if (r < rows - 1)
                LineTo(points[i + columns].X, points[i + columns].Y);
            // The line to the next row has moved the pen away, so it is put back.
            MoveTo(p.X, p.Y);
            if (c < columns - 1)
                LineTo(points[i + 1].X, points[i + 1].Y);
        }
    }
}

void TPlotCanvas::Polygons(const TPixel* corners, std::int64_t n, int sides)
{
    for (std::int64_t i = 0; i < n; ++i)
        Polygon(corners + i * sides, sides);
}

void TPlotCanvas::SurfaceCells(const TPixel* corners, int columns, int rows, TCellOrder order)
{
    // Without two points each way there is no cell, and columns - 1 below could wrap round as an
    // unsigned size.
    if (columns < 2 || rows < 2)
        return;
    constexpr std::size_t BatchCells = 65536;
    std::vector<TPixel> quads;
    quads.reserve(std::min(std::size_t(columns - 1) * std::size_t(rows - 1), BatchCells) * 4);
    const auto flush = [&] {
        Polygons(quads.data(), std::int64_t(quads.size() / 4), 4);
        quads.clear();
    };
    ForEachCell(columns, rows, order, [&](std::int64_t k) {
        // Corners go round the cell: with 4 columns, k = 5 gives 5, 6, 10, 9. Row order would make
        // the outline cross itself.
        quads.insert(quads.end(), {corners[k], corners[k + 1], corners[k + 1 + columns], corners[k + columns]});
        if (quads.size() == BatchCells * 4)
            flush();
    });
    if (!quads.empty())
        flush();
}

void TPlotCanvas::ColoredMarkers(const TPixel* centers, const TColor* colors, const TMarkerBox* boxes,
                                 std::int64_t n, TMarkerBox box)
{
    for (std::int64_t i = 0; i < n; ++i) {
        const TMarkerBox b = boxes != nullptr ? boxes[i] : box;
        // A marker without a size is skipped before its colour is set.
        if (b.Side <= 0)
            continue;
        // Without colours the current pen and brush apply; with them, both stay at the last drawn
        // marker's colour.
        if (colors != nullptr) {
            SetPenColor(colors[i]);
            SetBrushColor(colors[i]);
        }
        Marker(*this, centers[i], b);
    }
}

void TPlotCanvas::ProjectedColoredMarkers(const TProjector& proj, const TXYZPointSet& set,
                                          const TValueColors& colors, std::int64_t n, TMarkerBox box)
{
    constexpr std::int64_t Chunk = 1024;
    TPixel pixels[Chunk];
    TColor pixelColors[Chunk];
    for (std::int64_t i = 0; i < n; i += Chunk) {
        const std::int64_t m = n - i < Chunk ? n - i : Chunk;
        proj.Pixels(set.Points + i, m, pixels);
        // Takes indices into the whole set, whereas the projection gets a shifted pointer.
        PointColorsIn(set, colors, i, i + m, pixelColors);
        ColoredMarkers(pixels, pixelColors, nullptr, m, box);
    }
}

void TPlotCanvas::FilledPolygons(const TPixel* corners, const TColor* fills, std::int64_t n, int sides)
{
    for (std::int64_t i = 0; i < n; ++i) {
        SetBrushColor(fills[i]);
        Polygon(corners + i * sides, sides);
    }
}

void TPlotCanvas::ProjectedMarkers(const TProjector& proj, const TXYZPoint* points, std::int64_t n,
                                   TMarkerBox box)
{
    // Fixed buffers keep memory constant for any n: 2500 points go out as 1024, 1024 and 452.
    constexpr std::int64_t Chunk = 1024;
    TPixel pixels[Chunk];
    for (std::int64_t i = 0; i < n; i += Chunk) {
        const std::int64_t m = n - i < Chunk ? n - i : Chunk;
        proj.Pixels(points + i, m, pixels);
        Markers(pixels, m, box);
    }
}
