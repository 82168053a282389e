#pragma once
// Logarithmic axes: on such an axis the plot is drawn in log10 of the data's
// values, so that each decade takes the same length. Ranges and points at or
// below 0 have no logarithm: the plot then says so instead of drawing them.

#include "XYZGeometry.h"

#include <QString>
#include <array>
#include <span>
#include <vector>

using TLogAxes = std::array<bool, 3>;   // x, y, z

inline bool AnyLog(const TLogAxes& log)
{
    return log[0] || log[1] || log[2];
}

// Why the plot cannot be drawn on its logarithmic axes (a range end or a point at or
// below 0, named), or an empty text when it can.
QString LogAxisProblem(const TXYZGeometry& g, const TLogAxes& log, std::span<const TXYZPointSet* const> sets);

// Whether every logarithmic axis's range lies above 0 (its points are not looked at).
bool LogRangesValid(const TXYZGeometry& g, const TLogAxes& log);

// The geometry in log10 units on the logarithmic axes: ranges, and the rotation centre
// (the middle of the ranges where it lies at or below 0).
TXYZGeometry LogGeometry(const TXYZGeometry& g, const TLogAxes& log);

// A point in log10 units on the logarithmic axes, and back.
TXYZPoint ToLogUnits(TXYZPoint p, const TLogAxes& log);
TXYZPoint FromLogUnits(TXYZPoint p, const TLogAxes& log);

// The ranges and rotation centre of a geometry in log10 units (as LogGeometry gives it,
// then moved or zoomed there) written back into g in data units.
void TakeLogRanges(const TXYZGeometry& logGeometry, const TLogAxes& log, TXYZGeometry& g);

// Copies of the sets with their points in log10 units on the logarithmic axes; every
// other field as the caller's.
class TLogSets {
public:
    void Build(std::span<const TXYZPointSet* const> sets, const TLogAxes& log);
    std::span<const TXYZPointSet* const> Sets() const { return Pointers; }
    void Clear();

private:
    std::vector<std::vector<TXYZPoint>> Points;
    std::vector<TXYZPointSet> Copies;
    std::vector<const TXYZPointSet*> Pointers;
};
