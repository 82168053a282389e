/*
 * Turns the values of a point set into colours. ValueRange settles the range, taken from the set
 * or found by scanning its points; ValueColorsOf samples the colour map across it into a table,
 * and PointColors looks each point up there, so the map is not interpolated again for each point.
 * Scans and lookups are split through InTwoParts. The one piece of shared state is a per-thread
 * pointer to the active TValueRangeMemo, which spares repeated scans while the caller's arrays
 * stay unchanged.
 */
#include "ValueColors.h"

#include "TwoThreads.h"

#include <algorithm>
#include <cmath>

namespace {

// Each map as ten colours (0xRRGGBB) at even steps from its low end to its high end.
using TStops = std::array<std::uint32_t, 10>;
constexpr TStops Viridis = {0x440154, 0x482878, 0x3E4A89, 0x31688E, 0x26828E,
                            0x1F9E89, 0x35B779, 0x6DCD59, 0xB4DE2C, 0xFDE725};
constexpr TStops Cividis = {0x00204D, 0x00336F, 0x39486B, 0x575C6D, 0x707173,
                            0x8A8779, 0xA69D75, 0xC4B56C, 0xE4CF5B, 0xFFEA46};
constexpr TStops Magma = {0x000004, 0x180F3E, 0x451077, 0x721F81, 0x9F2F7F,
                          0xCD4071, 0xF1605D, 0xFD9567, 0xFEC98D, 0xFCFDBF};
constexpr TStops Inferno = {0x000004, 0x1B0C42, 0x4B0C6B, 0x781C6D, 0xA52C60,
                            0xCF4446, 0xED6925, 0xFB9A06, 0xF7D03C, 0xFCFFA4};
constexpr TStops Plasma = {0x0D0887, 0x47039F, 0x7301A8, 0x9C179E, 0xBD3786,
                           0xD8576B, 0xED7953, 0xFA9E3B, 0xFDC926, 0xF0F921};

struct TNamedMap {
    const char* Name;
    TColorMap Map;
};
// Serves the lookups in both directions. A new map needs an entry here and a case in StopsOf, or
// it is drawn and named as viridis.
constexpr TNamedMap Names[] = {{"viridis", cmViridis}, {"cividis", cmCividis}, {"magma", cmMagma},
                               {"inferno", cmInferno}, {"plasma", cmPlasma},   {"ramp", cmRamp}};

// Swaps red and blue to reach the TColor byte order: 0x440154 becomes 0x540144.
TColor FromRgb(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Channel by channel between two colours (0x00BBGGRR), f in [0, 1].
TColor Between(TColor a, TColor b, double f)
{
    TColor out = 0;
    // Doubles let a channel fall as well as rise. From 0 to 255 at f = 0.5 gives 127.5, rounded to
    // 128. With f in [0, 1] a channel stays within its byte and cannot spill into the next.
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= TColor(std::lround(ca + (cb - ca) * f)) << shift;
    }
    return out;
}

const TStops& StopsOf(TColorMap map)
{
    switch (map) {
    case cmCividis: return Cividis;
    case cmMagma: return Magma;
    case cmInferno: return Inferno;
    case cmPlasma: return Plasma;
    default: return Viridis;
    }
}

}   // namespace

TColor ColorMapAt(TColorMap map, double t, TColor rampLow, TColor rampHigh)
{
    // NaN has to go before the conversion to an index below, which is undefined for it; it takes
    // the low end here.
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    if (map == cmRamp)
        return Between(rampLow, rampHigh, t);
    const TStops& stops = StopsOf(map);
    const double at = t * double(stops.size() - 1);
    // With ten stops, t = 0.5 gives at = 4.5, halfway between stops 4 and 5. At t = 1, at is 9,
    // and the limit of 8 keeps k + 1 on the last stop, reached with a fraction of 1.
    const std::size_t k = std::min(std::size_t(at), stops.size() - 2);
    return Between(FromRgb(stops[k]), FromRgb(stops[k + 1]), at - double(k));
}

// The match is exact, including case.
std::optional<TColorMap> ColorMapByName(std::string_view name)
{
    for (const TNamedMap& m : Names)
        if (name == m.Name)
            return m.Map;
    return std::nullopt;
}

const char* ColorMapName(TColorMap map)
{
    for (const TNamedMap& m : Names)
        if (m.Map == map)
            return m.Name;
    return "viridis";
}

TValueColors::TValueColors(TColorMap map, TColor rampLow, TColor rampHigh, double min, double max, TColor nanColor)
    : Min(min), Max(max), NanColor(nanColor)
{
    const double extent = max - min;
    // A zero extent, or one that is not finite, cannot be divided by. Factor 0 then sends numbers
    // to code 0, and the whole table holds the map's middle colour. A negative extent is accepted
    // and runs the map backwards.
    const bool flat = !(std::isfinite(extent) && extent != 0);
    // For a range of 0 to 10 this is 25.5 steps per unit, so the value 5 falls at 127.5 and Code
    // rounds it to sample 128.
    Factor = flat ? 0.0 : (Steps - 1) / extent;
    for (int i = 0; i < Steps; ++i)
        Table[std::size_t(i)] = ColorMapAt(map, flat ? 0.5 : double(i) / (Steps - 1), rampLow, rampHigh);
}

bool ColorsByValue(const TXYZPointSet& set)
{
    return set.ColorBy == cbZ || (set.ColorBy == cbValue && set.Values != nullptr);
}

namespace {

// One per thread, so a memo is not seen by ValueRange calls on other threads.
thread_local TValueRangeMemo* ActiveMemo = nullptr;

// The least and greatest finite value of the set's points, or nothing.
std::optional<std::array<double, 2>> FiniteRange(const TXYZPointSet& set)
{
    const std::int64_t n = set.Columns > 0 && set.Rows > 0 ? std::int64_t(set.Columns) * set.Rows : 0;
    constexpr double Inf = std::numeric_limits<double>::infinity();
    // Each part writes its own slot, so the threads need no lock. A slot that is not written keeps
    // (Inf, -Inf) and has no effect when the two are merged.
    std::array<double, 2> found[2] = {{Inf, -Inf}, {Inf, -Inf}};
    InTwoParts(n, [&](int part, int parts) {
        // Without branches: NaN fails both comparisons, infinities the finiteness test.
        double lo = Inf, hi = -Inf;
        // A part ends where the next begins, so the parts meet without gap or overlap.
        const std::int64_t end = PartBegin(n, part + 1, parts);
        const auto take = [&](double v) {
            const bool finite = std::fabs(v) <= std::numeric_limits<double>::max();
            lo = finite && v < lo ? v : lo;
            hi = finite && v > hi ? v : hi;
        };
        const std::int64_t begin = PartBegin(n, part, parts);
        if (set.ColorBy == cbZ) {
            for (std::int64_t i = begin; i < end; ++i)
                take(set.Points[i].Z);
        } else {
            for (std::int64_t i = begin; i < end; ++i)
                take(set.Values[i]);
        }
        found[part] = {lo, hi};
    });
    const double lo = std::min(found[0][0], found[1][0]), hi = std::max(found[0][1], found[1][1]);
    // Still reversed means that no finite value was met, or that there were no points.
    if (lo > hi)
        return std::nullopt;
    return std::array<double, 2>{lo, hi};
}

}   // namespace

// Memos nest: the new one starts empty and hides the outer one until it is destroyed. They must
// therefore be destroyed on the same thread, in reverse order of construction.
TValueRangeMemo::TValueRangeMemo() : Outer(ActiveMemo)
{
    ActiveMemo = this;
}

TValueRangeMemo::~TValueRangeMemo()
{
    ActiveMemo = Outer;
}

std::optional<std::array<double, 2>> ValueRange(const TXYZPointSet& set)
{
    if (!ColorsByValue(set) || set.Points == nullptr)
        return std::nullopt;
    // When both bounds are given the points are not scanned at all.
    std::array<double, 2> range{set.ValueMin, set.ValueMax};
    if (!std::isnan(range[0]) && !std::isnan(range[1]))
        return range;
    std::optional<std::array<double, 2>> found;
    // A scan is recognised by its array and count alone, not by contents, so changing the values
    // while a memo lives would bring back the old range.
    const void* values = set.ColorBy == cbZ ? static_cast<const void*>(set.Points) : set.Values;
    const std::int64_t count = set.Columns > 0 && set.Rows > 0 ? std::int64_t(set.Columns) * set.Rows : 0;
    const auto same = [&](const TValueRangeMemo::TFound& f) { return f.Values == values && f.Count == count; };
    if (ActiveMemo == nullptr) {
        found = FiniteRange(set);
    } else if (const auto it = std::find_if(ActiveMemo->Found.begin(), ActiveMemo->Found.end(), same);
               it != ActiveMemo->Found.end()) {
        found = it->Range;
    } else {
        found = FiniteRange(set);
        // An empty result is kept as well, so a set without finite values is not scanned twice.
        ActiveMemo->Found.push_back({values, count, found});
    }
    if (!found)
        return std::nullopt;
    // Only the missing bound is filled in: ValueMin 0 and ValueMax NaN over values 2 to 8 give 0
    // to 8.
    if (std::isnan(range[0]))
        range[0] = (*found)[0];
    if (std::isnan(range[1]))
        range[1] = (*found)[1];
    return range;
}

std::optional<TValueColors> ValueColorsOf(const TXYZPointSet& set)
{
    const auto range = ValueRange(set);
    if (!range)
        return std::nullopt;
    return TValueColors(set.ColorMap, set.RampLow, set.RampHigh, (*range)[0], (*range)[1], set.BrushColor);
}

// The output starts at out[0] for point begin. The set must be one that ColorsByValue accepts,
// since Values is read without a test.
void PointColorsIn(const TXYZPointSet& set, const TValueColors& colors, std::int64_t begin, std::int64_t end,
                   TColor* out)
{
    if (set.ColorBy == cbZ) {
        for (std::int64_t i = begin; i < end; ++i)
            out[i - begin] = colors(set.Points[i].Z);
    } else {
        for (std::int64_t i = begin; i < end; ++i)
            out[i - begin] = colors(set.Values[i]);
    }
}

void PointColors(const TXYZPointSet& set, const TValueColors& colors, std::int64_t n, TColor* out)
{
    // Each part writes only its own stretch of out and just reads the table, so no locking is
    // needed.
    InTwoParts(n, [&](int part, int parts) {
        const std::int64_t begin = PartBegin(n, part, parts);
        PointColorsIn(set, colors, begin, PartBegin(n, part + 1, parts), out + begin);
    });
}
