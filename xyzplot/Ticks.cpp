/*
 * Picks a step from range and count, places ticks on whole multiples of it, and hands the step's
 * exponent on with the values so that the labels can take their digits from it. The linear text
 * therefore needs the same tick set its value came from, while the logarithmic text works from the
 * logarithm alone. A logarithmic range too short for decade ticks goes back through the linear
 * path and is converted to logarithms. Nothing is kept between calls.
 */
#include "Ticks.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// 1, 2 or 5 times 10^exponent, the smallest such step not below raw.
double NiceStep(double raw, int& exponent)
{
    // For raw 0.03 the exponent is -2 and the candidates 0.01, 0.02 and 0.05, so 0.05 is returned.
    exponent = int(std::floor(std::log10(raw)));
    const double power = std::pow(10.0, exponent);
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw * (1 - 1e-9))
            return m * power;
    // A raw of 70 is above 50, so the step is 100 and the exponent must rise from 1 to 2 with it.
    ++exponent;
    return 10 * power;
}

bool Scientific(double magnitude, int stepExponent)
{
    return magnitude >= 1e9 || (magnitude < 1e-4 && stepExponent < -4);
}

}   // namespace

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
        // The slack of a billionth of a step keeps a tick that rounding puts just outside an end;
        // the clamp below brings it back into the range.
        const double first = std::ceil(min / t.Step - 1e-9);
        const double last = std::floor(max / t.Step + 1e-9);
        // Lets one value too many in, which is enough to show that the step is too small without
        // filling a long list.
        for (double k = first; k <= last && t.Values.size() <= size_t(maxCount); ++k) {
            double v = k * t.Step;
            if (std::fabs(v) < t.Step * 1e-9)
                v = 0;   // no "-0"
            t.Values.push_back(std::clamp(v, min, max));
        }
        if (t.Values.size() <= size_t(maxCount))
            break;
        // Just above the current step, so NiceStep must take the next one: 0 to 10 with maxCount 5
        // gives six ticks at step 2, then three at step 5.
        raw = t.Step * 1.01;
    }
    return t;
}

QString TickText(double value, const TTicks& ticks)
{
    const QLocale c = QLocale::c();
    // The largest tick, not this value, decides the form, so all labels of an axis agree.
    double magnitude = 0;
    for (const double v : ticks.Values)
        magnitude = std::max(magnitude, std::fabs(v));
    if (Scientific(magnitude, ticks.StepExponent)) {
        const int leading = int(std::floor(std::log10(magnitude)));
        // Ticks up to 1.2e12 with step exponent 8 get 12 - 8 = 4 mantissa decimals.
        const int decimals = std::max(0, leading - ticks.StepExponent);
        return c.toString(value, 'e', decimals);
    }
    return c.toString(value, 'f', std::max(0, -ticks.StepExponent));
}

TTicks LogTicks(double minLog, double maxLog, int maxCount)
{
    TTicks t;
    maxCount = std::max(maxCount, 2);
    const double eps = 1e-9;
    const int first = int(std::ceil(minLog - eps)), last = int(std::floor(maxLog + eps));
    const int decades = std::max(0, last - first + 1);
    const auto inRange = [&](double v) { return v >= minLog - eps && v <= maxLog + eps; };
    if (decades >= 2) {
        // Every step-th decade, on multiples of the step.
        int step = 1;
        // Six decades with maxCount 4 give step 2; from -2 to 3 the ticks are then -2, 0 and 2.
        while ((decades + step - 1) / step > maxCount)
            ++step;
        std::vector<double> withSteps;
        // Starts a decade early because 2 or 5 times it may lie in range: from 0.5, log10(5) =
        // 0.699 does.
        for (int k = first - 1; k <= last; ++k)
            for (const double m : {1.0, 2.0, 5.0}) {
                const double v = k + std::log10(m);
                if (inRange(v))
                    withSteps.push_back(m == 1.0 ? double(k) : v);
            }
        if (step == 1 && int(withSteps.size()) <= maxCount) {
            t.Values = withSteps;
        } else {
            for (int k = first; k <= last; ++k)
                if (k % step == 0)
                    t.Values.push_back(k);
        }
        t.Step = step;
        return t;
    }
    // Within about a decade: 1, 2 and 5 times its powers, if two of them lie in the range.
    for (int k = first - 1; k <= last + 1; ++k)
        for (const double m : {1.0, 2.0, 5.0}) {
            const double v = k + std::log10(m);
            if (inRange(v))
                t.Values.push_back(std::clamp(m == 1.0 ? double(k) : v, minLog, maxLog));
        }
    if (t.Values.size() >= 2 && int(t.Values.size()) <= maxCount)
        return t;
    // Otherwise nice ticks of the values themselves.
    const TTicks plain = NiceTicks(std::pow(10.0, minLog), std::pow(10.0, maxLog), maxCount);
    t.Values.clear();
    for (const double v : plain.Values)
        t.Values.push_back(std::clamp(std::log10(v), minLog, maxLog));
    // Here the step is in units of the values, whereas the decade branch stores a number of
    // decades.
    t.Step = plain.Step;
    t.StepExponent = plain.StepExponent;
    return t;
}

QString LogTickText(double log)
{
    const double value = std::pow(10.0, log);
    const QLocale c = QLocale::c();
    if (value >= 1e6 || value < 1e-4)
        return c.toString(value, 'g', 6);
    // The value rounded to 6 significant digits, in plain decimals without trailing zeros.
    const int decimals = std::max(0, 5 - int(std::floor(log + 1e-9)));
    QString text = c.toString(value, 'f', decimals);
    // Without a decimal point the zeros belong to the number, as in 200000, and must stay.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}
