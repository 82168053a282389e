/*
 * Moves a plot into log10 units and back: it checks that ranges and points have logarithms,
 * converts geometry and points on the flagged axes, and returns a geometry changed in those units
 * to data units. The conversions themselves check nothing, so LogAxisProblem or LogRangesValid has
 * to pass first: log10 gives minus infinity for 0 and NaN below it. Axes that are not flagged pass
 * through unchanged.
 */
#include "LogAxes.h"

#include "TwoThreads.h"

#include <cmath>

namespace {

double& Coordinate(TXYZPoint& p, int axis)
{
    return axis == 0 ? p.X : axis == 1 ? p.Y : p.Z;
}

// Widened before the product, so 50000 by 50000 gives 2500000000 instead of overflowing 32 bits. A
// set without points counts as 0, which keeps the loops over it from running.
std::int64_t PointCount(const TXYZPointSet& set)
{
    return set.Points != nullptr && set.Columns > 0 && set.Rows > 0 ? std::int64_t(set.Columns) * set.Rows : 0;
}

}   // namespace

QString LogAxisProblem(const TXYZGeometry& g, const TLogAxes& log, std::span<const TXYZPointSet* const> sets)
{
    const double mins[3] = {g.XMin, g.YMin, g.ZMin}, maxs[3] = {g.XMax, g.YMax, g.ZMax};
    for (int axis = 0; axis < 3; ++axis) {
        if (!log[size_t(axis)])
            continue;
        const QChar name = QLatin1Char("xyz"[axis]);
        const QString head = QStringLiteral("The logarithmic %1 axis shows only values above 0").arg(name);
        for (std::size_t s = 0; s < sets.size(); ++s) {
            if (sets[s] == nullptr)
                continue;
            const TXYZPointSet& set = *sets[s];
            const std::int64_t n = PointCount(set);
            for (std::int64_t i = 0; i < n; ++i) {
                const double v = Coordinate(set.Points[i], axis);
                // Negated so that NaN, for which every comparison is false, is reported too.
                if (!(v > 0)) {
                    const QString setName = set.Name != nullptr ? QString::fromUtf8(set.Name)
                                                                : QStringLiteral("Set %1").arg(s + 1);
                    return QStringLiteral("%1; %2 has %3 = %4 at point %5.")
                        .arg(head, setName, name)
                        .arg(v)
                        .arg(i + 1);
                }
            }
        }
        // Looked at only after the axis's points, so a bad point is named in preference to the
        // range.
        if (!(mins[axis] > 0) || !(maxs[axis] > 0))
            return QStringLiteral("%1; its range is %2 to %3.").arg(head).arg(mins[axis]).arg(maxs[axis]);
    }
    return {};
}

bool LogRangesValid(const TXYZGeometry& g, const TLogAxes& log)
{
    const double mins[3] = {g.XMin, g.YMin, g.ZMin}, maxs[3] = {g.XMax, g.YMax, g.ZMax};
    for (int axis = 0; axis < 3; ++axis)
        if (log[size_t(axis)] && !(mins[axis] > 0 && maxs[axis] > 0))
            return false;
    return true;
}

TXYZGeometry LogGeometry(const TXYZGeometry& g, const TLogAxes& log)
{
    TXYZGeometry out = g;
    double* mins[3] = {&out.XMin, &out.YMin, &out.ZMin};
    double* maxs[3] = {&out.XMax, &out.YMax, &out.ZMax};
    for (int axis = 0; axis < 3; ++axis) {
        if (!log[size_t(axis)])
            continue;
        // A centre in the middle of the range (as fitting and moving leave it) goes to the
        // middle of its decades.
        double& centre = Coordinate(out.Center, axis);
        // Must be taken before the range ends are overwritten below. With a range of 1 to 100, a
        // centre of 50.5 becomes 1 (the value 10), not log10(50.5), about 1.7.
        const bool middle = centre == (*mins[axis] + *maxs[axis]) / 2;
        *mins[axis] = std::log10(*mins[axis]);
        *maxs[axis] = std::log10(*maxs[axis]);
        // The range ends are already logarithms here, so their mean is the middle of the decades.
        centre = centre > 0 && !middle ? std::log10(centre) : (*mins[axis] + *maxs[axis]) / 2;
    }
    return out;
}

TXYZPoint ToLogUnits(TXYZPoint p, const TLogAxes& log)
{
    for (int axis = 0; axis < 3; ++axis)
        if (log[size_t(axis)])
            Coordinate(p, axis) = std::log10(Coordinate(p, axis));
    return p;
}

TXYZPoint FromLogUnits(TXYZPoint p, const TLogAxes& log)
{
    for (int axis = 0; axis < 3; ++axis)
        if (log[size_t(axis)])
            Coordinate(p, axis) = std::pow(10.0, Coordinate(p, axis));
    return p;
}

// Fields of g other than the ranges and the centre keep their values. A log range of 0 to 2 with
// centre 1 comes back as 1 to 100 with centre 10, which LogGeometry turns into 1 again.
void TakeLogRanges(const TXYZGeometry& logGeometry, const TLogAxes& log, TXYZGeometry& g)
{
    const TXYZPoint lo = FromLogUnits({logGeometry.XMin, logGeometry.YMin, logGeometry.ZMin}, log);
    const TXYZPoint hi = FromLogUnits({logGeometry.XMax, logGeometry.YMax, logGeometry.ZMax}, log);
    g.XMin = lo.X, g.YMin = lo.Y, g.ZMin = lo.Z;
    g.XMax = hi.X, g.YMax = hi.Y, g.ZMax = hi.Z;
    g.Center = FromLogUnits(logGeometry.Center, log);
}

// All three vectors get their full size first, since Pointers refers into Copies and must not see
// it reallocated. A null set keeps a null entry, so indices match the caller's.
void TLogSets::Build(std::span<const TXYZPointSet* const> sets, const TLogAxes& log)
{
    Points.resize(sets.size());
    Copies.resize(sets.size());
    Pointers.assign(sets.size(), nullptr);
    for (std::size_t s = 0; s < sets.size(); ++s) {
        if (sets[s] == nullptr)
            continue;
        const TXYZPointSet& set = *sets[s];
        const std::int64_t n = PointCount(set);
        std::vector<TXYZPoint>& points = Points[s];
        points.resize(std::size_t(n));
        // Each part writes only its own index range of the vector already sized, so the parts need
        // no lock.
        InTwoParts(n, [&](int part, int parts) {
            for (std::int64_t i = PartBegin(n, part, parts); i < PartBegin(n, part + 1, parts); ++i) {
                points[std::size_t(i)] = ToLogUnits(set.Points[i], log);
            }
        });
        // Only the points are replaced; other pointers, such as Name, still refer to the caller's
        // data.
        Copies[s] = set;
        Copies[s].Points = n > 0 ? points.data() : nullptr;
        Pointers[s] = &Copies[s];
    }
}

void TLogSets::Clear()
{
    Points.clear();
    Copies.clear();
    Pointers.clear();
}
