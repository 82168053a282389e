#pragma once
// Where markers of one colour stand in a picture, row by row: for the plot tests that
// check how far apart the markers are drawn.

#include <QImage>
#include <QList>

// The first row of each marker's pixels of `colour`, top to bottom; rows within `gap`
// of the one before belong to the same marker.
inline QList<int> MarkerRows(const QImage& image, QRgb colour, int gap = 3)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) {
                if (rows.isEmpty() || y > rows.last() + gap)
                    rows << y;
                break;
            }
    return rows;
}
