#include "PointPicking.h"

#include "TwoThreads.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Candidate {
    bool Found = false;
    double Depth = 0;         // transformed Y: larger is nearer the viewer
    std::int64_t Distance = 0; // squared, in pixels
    TPickedPoint Point;

    bool Beats(const Candidate& other) const
    {
        if (!Found)
            return false;
        if (!other.Found)
            return true;
        if (Depth != other.Depth)
            return Depth > other.Depth;
        if (Distance != other.Distance)
            return Distance < other.Distance;
        // The same place and depth: the one drawn last shows.
        return Point.Set != other.Point.Set ? Point.Set > other.Point.Set : Point.Index > other.Point.Index;
    }
};

// Points `begin` to `end` of set `s`.
Candidate Search(const TProjector& p, const TXYZPointSet& set, int s, std::int64_t begin, std::int64_t end, TPixel at,
                 int radius)
{
    Candidate best;
    for (std::int64_t i = begin; i < end; ++i) {
        // The arithmetic of TProjector::Pixel, with the depth kept.
        const TXYZPoint t = p.Transform(set.Points[i]);
        TXYPoint q{-t.X, t.Z};
        if (p.PerspectiveOn) {
            const double v = p.VanishingPoint;
            if (t.Y >= v)
                continue;   // behind the eye
            q = {-t.X * v / (v - t.Y), t.Z * v / (v - t.Y)};
        }
        const TScreenPoint sp = p.ToScreen(q);
        const TPixel px{TruncPixel(sp.X), TruncPixel(sp.Y)};
        const std::int64_t dx = std::int64_t(px.X) - at.X, dy = std::int64_t(px.Y) - at.Y;
        if (std::llabs(dx) > radius || std::llabs(dy) > radius)
            continue;
        const Candidate here{true, t.Y, dx * dx + dy * dy, {s, i}};
        if (here.Beats(best))
            best = here;
    }
    return best;
}

} // namespace

std::optional<TPickedPoint> PickPoint(const TProjector& projector, std::span<const TXYZPointSet* const> sets,
                                      TPixel at, int radius)
{
    Candidate best;
    for (int s = 0; s < int(sets.size()); ++s) {
        const TXYZPointSet* set = sets[std::size_t(s)];
        if (set == nullptr || set->Points == nullptr || set->Columns <= 0 || set->Rows <= 0)
            continue;
        const std::int64_t n = std::int64_t(set->Columns) * set->Rows;
        Candidate parts[2];
        InTwoParts(n, [&](int part, int count) {
            const std::int64_t begin = PartBegin(n, part, count), end = PartBegin(n, part + 1, count);
            parts[part] = Search(projector, *set, s, begin, end, at, radius);
        });
        for (const Candidate& c : parts)
            if (c.Beats(best))
                best = c;
    }
    if (!best.Found)
        return std::nullopt;
    return best.Point;
}
