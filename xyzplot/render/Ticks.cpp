/*
 * Picks round tick values for an axis range and writes them as text, with the step's exponent
 * deciding how many decimals a label gets.
 */
#include "Ticks.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// 1, 2 or 5 times 10^exponent, the smallest such step not below raw.
double NiceStep(double raw, int& exponent)
{
    exponent = int(std::floor(std::log10(raw)));
    const double power = std::pow(10.0, exponent);
    // The tolerance stops rounding noise from forcing a larger step; a raw of 7 exceeds all three
    // and gives 10, exponent 1.
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw * (1 - 1e-9))
            return m * power;
    ++exponent;
    return 10 * power;
}

bool Scientific(double magnitude, int stepExponent)
{
    return magnitude >= 1e9 || (magnitude < 1e-4 && stepExponent < -4);
}

}   // namespace

// Needs max above min, as the step comes from a logarithm of their difference.
TTicks NiceTicks(double min, double max, int maxCount)
{
    TTicks t;
    maxCount = std::max(maxCount, 2);
    // From the step that gives about maxCount intervals upward, until the
    // ticks fit the count.
    double raw = (max - min) / maxCount;
    for (int attempt = 0; attempt < 8; ++attempt) {
        t.Step = NiceStep(raw, t.StepExponent);
        t.Values.clear();
        // The tolerances keep end ticks that rounding puts just outside; the clamp pulls them
        // back.
        const double first = std::ceil(min / t.Step - 1e-9);
        const double last = std::floor(max / t.Step + 1e-9);
        for (double k = first; k <= last && t.Values.size() <= size_t(maxCount); ++k) {
            double v = k * t.Step;
            if (std::fabs(v) < t.Step * 1e-9)
                v = 0;   // no "-0"
            t.Values.push_back(std::clamp(v, min, max));
        }
        if (t.Values.size() <= size_t(maxCount))
            break;
        // Makes NiceStep go one larger: 0 to 10 with maxCount 5 has six ticks at step 2, then
        // three at 5.
        raw = t.Step * 1.01;
    }
    return t;
}

QString TickText(double value, const TTicks& ticks)
{
    const QLocale c = QLocale::c();
    double magnitude = 0;
    for (const double v : ticks.Values)
        magnitude = std::max(magnitude, std::fabs(v));
    if (Scientific(magnitude, ticks.StepExponent)) {
        const int leading = int(std::floor(std::log10(magnitude)));
        // Ticks up to 2.5e9 with step exponent 8 get 9 - 8 = 1 decimal.
        const int decimals = std::max(0, leading - ticks.StepExponent);
        return c.toString(value, 'e', decimals);
    }
    return c.toString(value, 'f', std::max(0, -ticks.StepExponent));
}
