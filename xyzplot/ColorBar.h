#pragma once
// The colour bar beside the plot: the map of a set coloured by value, the low
// end of its range at the bottom and the high end at the top, outlined in the
// box colour, with tick marks and value labels on its right. Drawn on any
// canvas, in device pixels; plain rectangles of colour, so that vector
// pictures keep it as vectors.

#include "PlotCanvas.h"
#include "Ticks.h"
#include "ValueColors.h"

#include <QFont>
#include <QRect>
#include <functional>
#include <vector>

struct TColorBarLook {
    QFont Font;          // of the labels, at the drawing's scale
    double Scale = 1;    // device pixels per logical pixel
    TColor TextColor = 0, Background = 0xFFFFFF, BoxColor = 0;
    // The text of a tick value (the caller's label rules).
    std::function<QString(double value, const TTicks& ticks)> Label;
};

// Where the parts of a bar in a strip lie, and its ticks.
struct TColorBarLayout {
    QRect Bar;                   // the coloured rectangle
    std::vector<double> Values;  // tick values, each drawn at TickY
    std::vector<int> TickY;
    std::vector<QString> Texts;
    int LabelX = 0;              // left edge of the labels
    int Width = 0;               // the strip's width that holds all of it
};

// The bar in a strip of the given height whose left edge is at left.
TColorBarLayout LayOutColorBar(const TValueColors& colors, const TColorBarLook& look, int left, int top,
                               int height);

void DrawColorBar(const TValueColors& colors, const TColorBarLook& look, const TColorBarLayout& layout,
                  TPlotCanvas& canvas);
