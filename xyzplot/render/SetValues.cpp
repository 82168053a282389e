/*
 * Works out the numbers that colour a set's points or size its markers, from z or from the fourth
 * number of each point. SetValuesOf builds them and UseSetValues then puts their addresses into
 * the point set, so the TSetValues must outlive every use of those pointers.
 */
#include "SetValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Expects Z or Value; the caller filters out None, which would be treated as Value here. Z is
// handled first, so it also works for files with three numbers per line.
std::vector<double> ValuesBy(TByValue by, const TPointFile& file, const QString& name, const char* option)
{
    if (by == TByValue::Z) {
        std::vector<double> z(file.Points.size());
        std::transform(file.Points.begin(), file.Points.end(), z.begin(), [](const TXYZPoint& p) { return p.Z; });
        return z;
    }
    if (file.Values.empty())
        FailInput(QStringLiteral("%1: %2 value needs a fourth number on every line, \"x y z value\"")
                      .arg(name, QLatin1String(option)));
    return file.Values;
}

}   // namespace

TSetValues SetValuesOf(const TSetOptions& options, const TPointFile& file, const QString& name, int pointSize)
{
    TSetValues out;
    if (options.ColorBy != TByValue::None)
        out.Colors = ValuesBy(options.ColorBy, file, name, "--color-by");
    if (options.SizeBy != TByValue::None) {
        std::vector<double> v = ValuesBy(options.SizeBy, file, name, "--size-by");
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const double x : v)
            if (std::isfinite(x)) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        // From pointSize at the least value to 4 x pointSize at the greatest; a value
        // that is no number draws no marker.
        for (double& x : v) {
            // With pointSize 2 and the values 10, 20 and 30, t is 0, 0.5 and 1 and the sizes are
            // 2, 5 and 8. If all values are equal, hi > lo is false, which avoids dividing by zero
            // and gives each marker pointSize.
            const double t = hi > lo ? (x - lo) / (hi - lo) : 0.0;
            x = std::isfinite(x) ? pointSize * (1 + 3 * t) : 0.0;
        }
        out.Sizes = std::move(v);
    }
    return out;
}

void UseSetValues(const TSetOptions& options, const TSetValues& values, TXYZPointSet& set)
{
    if (!values.Colors.empty()) {
        set.ColorBy = cbValue;
        set.Values = values.Colors.data();
        set.ColorMap = options.ColorMap;
        // Without a range given, ValueMin and ValueMax stay as the set already had them.
        if (options.ValueRange) {
            set.ValueMin = (*options.ValueRange)[0];
            set.ValueMax = (*options.ValueRange)[1];
        }
    }
    if (!values.Sizes.empty())
        set.Sizes = values.Sizes.data();
}
