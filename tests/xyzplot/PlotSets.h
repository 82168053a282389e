#pragma once
// Point sets for the plot tests: a grid with a bump in z, and a set over given points
// drawn with a red pen and a blue brush.

#include "XYZGeometry.h"

#include <cmath>
#include <vector>

// A grid of columns x rows points over 0..1 in x and y, with a bump in z.
inline std::vector<TXYZPoint> Grid(int columns, int rows)
{
    std::vector<TXYZPoint> points;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double x = columns > 1 ? double(c) / (columns - 1) : 0.5;
            const double y = rows > 1 ? double(r) / (rows - 1) : 0.5;
            points.emplace_back(x, y, 0.5 + 0.4 * std::sin(6 * x) * std::cos(5 * y));
        }
    return points;
}

// All of `points` as columns x rows, drawn in `style`.
inline TXYZPointSet SetOf(std::vector<TXYZPoint>& points, int columns, int rows, int style)
{
    TXYZPointSet set;
    set.Points = points.data();
    set.Columns = columns;
    set.Rows = rows;
    set.Count = columns * rows;
    set.PenColor = 0x0000FF;     // red
    set.BrushColor = 0xFF0000;   // blue
    set.Style = TXYZDrawStyle(style);
    return set;
}


// Two sets over about 0..10 in each axis: a cloud of 40 markers named "Samples" and a line
// of 12 points, unnamed, drawn in `lineStyle`. The sets point into the vectors: not copied.
struct CloudAndLine {
    std::vector<TXYZPoint> cloud, line;
    TXYZPointSet markers, polyline;

    explicit CloudAndLine(TXYZDrawStyle lineStyle)
    {
        for (int i = 0; i < 40; ++i)
            cloud.push_back({(i * 37 % 100) / 10.0, (i * 53 % 100) / 10.0, (i * 71 % 100) / 10.0});
        for (int i = 0; i < 12; ++i)
            line.push_back({i * 0.8, 10 - i * 0.7, 5.0 + (i % 3)});
        markers = {cloud.data(), 255, 255, int(cloud.size()), 1, int(cloud.size()), dsMarkers, "Samples"};
        polyline = {line.data(), 0, 0, int(line.size()), 1, int(line.size()), lineStyle};
    }
    CloudAndLine(const CloudAndLine &) = delete;
    CloudAndLine &operator=(const CloudAndLine &) = delete;
};
