#include "PointPicking.h"

#include "TwoThreads.h"

#include <algorithm>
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

// The depth and pixel of one point, with the arithmetic of TProjector::Pixel; false for
// a point behind the eye.
bool DepthAndPixel(const TProjector& p, const TXYZPoint& point, double& depth, TPixel& pixel)
{
    const TXYZPoint t = p.Transform(point);
    TXYPoint q{-t.X, t.Z};
    if (p.PerspectiveOn) {
        const double v = p.VanishingPoint;
        if (t.Y >= v)
            return false;
        q = {-t.X * v / (v - t.Y), t.Z * v / (v - t.Y)};
    }
    const TScreenPoint sp = p.ToScreen(q);
    depth = t.Y;
    pixel = {TruncPixel(sp.X), TruncPixel(sp.Y)};
    return true;
}

// Points `begin` to `end` of set `s`: their pixels a batch at a time with the projector's
// vector arithmetic (the same pixels), and the depth only of those in reach.
Candidate Search(const TProjector& p, const TXYZPointSet& set, int s, std::int64_t begin, std::int64_t end, TPixel at,
                 int radius)
{
    constexpr std::int64_t kBatch = 2048;
    TPixel pixels[kBatch];
    Candidate best;
    for (std::int64_t from = begin; from < end; from += kBatch) {
        const std::int64_t count = std::min(kBatch, end - from);
        p.Pixels(set.Points + from, count, pixels);
        for (std::int64_t k = 0; k < count; ++k) {
            const std::int64_t dx = std::int64_t(pixels[k].X) - at.X, dy = std::int64_t(pixels[k].Y) - at.Y;
            if (std::llabs(dx) > radius || std::llabs(dy) > radius)
                continue;
            double depth = 0;
            TPixel pixel;
            if (!DepthAndPixel(p, set.Points[from + k], depth, pixel))
                continue;   // behind the eye (drawn at the window's corner)
            const Candidate here{true, depth, dx * dx + dy * dy, {s, from + k}};
            if (here.Beats(best))
                best = here;
        }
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
