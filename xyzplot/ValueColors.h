#pragma once
// Colour by value: the colour maps, a set's value range, and the colours of
// its points and surface facets. Plain C++; large sets are coloured on two
// threads.

#include "XYZGeometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The colour at t (0 the low end, 1 the high end, clamped) of a map; cmRamp
// runs from low to high in even steps of each channel.
TColor ColorMapAt(TColorMap map, double t, TColor rampLow = 0xFF0000, TColor rampHigh = 0x0000FF);

// Maps by their names on command lines: viridis, cividis, magma, inferno,
// plasma, ramp.
std::optional<TColorMap> ColorMapByName(std::string_view name);
const char* ColorMapName(TColorMap map);

// A map sampled at Steps even places across [Min, Max]: a value takes the
// colour of the nearest sample; values beyond the range take the end's
// colour, NaN takes NanColor. A range of no extent maps everything to the
// middle.
class TValueColors {
public:
    static constexpr int Steps = 256;
    TValueColors(TColorMap map, TColor rampLow, TColor rampHigh, double min, double max, TColor nanColor);

    TColor operator()(double v) const { return ByCode(Code(v)); }

    // The colour of v as a number: its sample's index, or Steps for NaN.
    int Code(double v) const
    {
        const double t = (v - Min) * Factor;
        if (t >= 0 && t < Steps - 1)   // the usual case first; false for NaN
            return int(t + 0.5);
        if (t >= Steps - 1)
            return Steps - 1;
        return t < 0 || v == v ? 0 : Steps;
    }
    TColor ByCode(int code) const { return code < Steps ? Table[unsigned(code)] : NanColor; }
    // The colour at t in [0, 1] of the range, as a value there takes it.
    TColor AtFraction(double t) const { return (*this)(Min + t * (Max - Min)); }

    double Min, Max;

private:
    double Factor;   // table steps per value unit
    TColor NanColor;
    std::array<TColor, Steps> Table{};
};

// Whether the set is coloured by value: ColorBy z, or value with Values given.
bool ColorsByValue(const TXYZPointSet& set);

// The value that colours point i of the set.
inline double PointValue(const TXYZPointSet& set, std::int64_t i)
{
    return set.ColorBy == cbZ ? set.Points[i].Z : set.Values[i];
}

// The range the set's values are mapped from: ValueMin and ValueMax where
// they are numbers, the least and greatest finite value of its points for
// those that are not. Nothing when the set has no finite value to take one
// from, or is not coloured by value.
std::optional<std::array<double, 2>> ValueRange(const TXYZPointSet& set);

// While one lives on a thread, ValueRange there looks through a set's values once
// and then gives what it found again for the same points and values: for one
// redraw and its description, during which the caller's arrays do not change.
class TValueRangeMemo {
public:
    TValueRangeMemo();
    ~TValueRangeMemo();
    TValueRangeMemo(const TValueRangeMemo&) = delete;
    TValueRangeMemo& operator=(const TValueRangeMemo&) = delete;

    struct TFound {
        const void* Values;   // the Values array, or the Points for ColorBy z
        std::int64_t Count;
        std::optional<std::array<double, 2>> Range;   // least and greatest finite value
    };
    std::vector<TFound> Found;

private:
    TValueRangeMemo* Outer;
};

// The set's map over its range (nothing when ValueRange gives none). Points
// whose value is NaN take the set's BrushColor.
std::optional<TValueColors> ValueColorsOf(const TXYZPointSet& set);

// The colours of the set's first n points.
void PointColors(const TXYZPointSet& set, const TValueColors& colors, std::int64_t n, TColor* out);
// The colours of points [begin, end) of the set, on the caller's thread, into
// out[0..end - begin).
void PointColorsIn(const TXYZPointSet& set, const TValueColors& colors, std::int64_t begin, std::int64_t end,
                   TColor* out);
