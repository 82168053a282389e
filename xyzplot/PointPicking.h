#pragma once
// Which drawn point lies under a place of the plot: every point of every set as a redraw
// draws it (markers, polyline vertices, mesh and surface vertices), projected with the
// redraw's own arithmetic. Among the points within a few pixels, the one nearest the
// viewer wins, then the one nearest the place. Plain C++, no Qt.

#include "XYZGeometry.h"

#include <cstdint>
#include <optional>
#include <span>

struct TPickedPoint {
    int Set = 0;              // index in the plot's PointSets
    std::int64_t Index = 0;   // index in the set's Points
    friend bool operator==(const TPickedPoint&, const TPickedPoint&) = default;
};

// The point drawn within `radius` pixels (in both directions) of pixel `at`, with the
// projection `projector` of the last redraw. Points behind the eye (in perspective)
// are never picked. Large sets are searched on two threads.
std::optional<TPickedPoint> PickPoint(const TProjector& projector, std::span<const TXYZPointSet* const> sets,
                                      TPixel at, int radius);
