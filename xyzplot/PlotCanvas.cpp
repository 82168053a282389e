#include "PlotCanvas.h"

void TPlotCanvas::Markers(const TPixel* centers, std::int64_t n, int size)
{
    for (std::int64_t i = 0; i < n; ++i) {
        const TPixel p = centers[i];
        Rectangle(p.X - size, p.Y - size, p.X + size, p.Y + size);
    }
}

void TPlotCanvas::MarkersAndPolyline(const TPixel* points, std::int64_t n, int size)
{
    if (n < 1)
        return;
    Rectangle(points[0].X - size, points[0].Y - size, points[0].X + size, points[0].Y + size);
    MoveTo(points[0].X, points[0].Y);
    for (std::int64_t i = 1; i < n; ++i) {
        const TPixel p = points[i];
        Rectangle(p.X - size, p.Y - size, p.X + size, p.Y + size);
        LineTo(p.X, p.Y);
    }
}

void TPlotCanvas::MeshLines(const TPixel* points, int columns, int rows)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::int64_t i = c + static_cast<std::int64_t>(r) * columns;
            const TPixel p = points[i];
            MoveTo(p.X, p.Y);
            if (r < rows - 1)
                LineTo(points[i + columns].X, points[i + columns].Y);
            MoveTo(p.X, p.Y);
            if (c < columns - 1)
                LineTo(points[i + 1].X, points[i + 1].Y);
        }
    }
}
