#pragma once
// Tick values for an axis of any origin and extent: "nice" steps of 1, 2 or
// 5 times a power of ten, and label texts with as many digits as the step
// needs, so that neighbouring ticks always read differently (512500 and
// 513000 on an easting, 10.125 and 10.130 on a longitude).

#include <QString>
#include <vector>

struct TTicks {
    std::vector<double> Values;   // ascending, all within [min, max]
    double Step = 0;
    int StepExponent = 0;   // the step is 1, 2 or 5 times 10^StepExponent
};

// At most maxCount ticks (at least 2, if the range holds them) on multiples
// of the largest nice step that gives at least two ticks in [min, max].
// min must be below max, both finite.
TTicks NiceTicks(double min, double max, int maxCount);

// The label of a tick value: plain decimals with the step's decimals
// ("6211000", "0.25", "10.130"); values of 10^9 and more, or below 10^-4
// when the step is too, in scientific form with the mantissa digits the step
// needs ("1.2345e+12").
QString TickText(double value, const TTicks& ticks);

// Ticks of a logarithmic axis whose ends are 10^minLog and 10^maxLog: Values
// hold the logarithms (base 10) of the tick values, ascending. Decades first
// (every second, fifth, ... one when there are more than maxCount), with 2 and
// 5 times each decade where all of them fit in maxCount; a range with fewer
// than two of those gets nice ticks of its values instead.
TTicks LogTicks(double minLog, double maxLog, int maxCount);

// The label of a logarithmic tick at value = 10^log: "0.01", "1", "200",
// "50000"; from 10^6 and below 10^-4 in scientific form ("1e+06", "2e-05").
QString LogTickText(double log);
