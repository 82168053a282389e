#pragma once
// The picture a plot widget draws, for the plot tests.

#include "Txyzplot.h"

#include <QImage>

// The plot's own picture at its widget size, drawn now.
inline QImage Render(TXYZPlot& plot)
{
    plot.SyncBitmapSize();
    plot.UpdatePlot();
    return plot.Bitmap().copy();
}
