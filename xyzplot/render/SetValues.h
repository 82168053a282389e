#pragma once
// The values that colour a set and size its markers in xyzplot-render: z or
// the points' fourth numbers, in data units (taken before the points are
// scaled to the box's proportions), and the marker sizes made from them.

#include "PointFile.h"
#include "RenderOptions.h"

#include <vector>

struct TSetValues {
    std::vector<double> Colors;   // one value a point when the set is coloured by value
    std::vector<double> Sizes;    // one marker half-size a point when sized by value
};

// Refuses (TBadInput) a set coloured or sized by value whose file has no
// fourth numbers; name is the file's name in messages.
TSetValues SetValuesOf(const TSetOptions& options, const TPointFile& file, const QString& name, int pointSize);

// Points the set at the values (which must outlive it) and its options.
void UseSetValues(const TSetOptions& options, const TSetValues& values, TXYZPointSet& set);
