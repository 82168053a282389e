#pragma once
// The picture area's rule for the size a picture is drawn at in a box: both sides times
// the smaller of the two ratios, truncated to whole pixels, so that one side equals the
// box's. Worked out in integers: in floating point a ratio such as 489 / 600 times 600
// can fall just short of 489 and truncate to 488, leaving neither side equal.

#include <QSize>

// Empty when either size is.
inline QSize FittedSize(QSize picture, QSize box)
{
    if (picture.isEmpty() || box.isEmpty())
        return {0, 0};
    const qint64 pw = picture.width(), ph = picture.height(), bw = box.width(), bh = box.height();
    // The width's ratio bw / pw is the smaller one when bw * ph <= bh * pw.
    if (bw * ph <= bh * pw)
        return {int(bw), int(ph * bw / pw)};
    return {int(pw * bh / ph), int(bh)};
}
