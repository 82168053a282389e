#pragma once
// What xyzplot-render draws around the plot: the plot's place in the
// picture (kept in the box's proportions and clear of the texts), tick marks
// with labels in data units along three edges of the box, axis titles and a
// title. The plot itself is the widget's drawing in that place, with the
// widget's own labels off.
//
// The widget works in its own units: a data value v on axis a is
// v * Scale[a] there (the command scales each axis so that the box has the
// proportions asked for).

#include "PlotCanvas.h"
#include "XYZGeometry.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

struct TFrameInput {
    TXYZGeometry Geometry;              // ranges, angles, perspective and centre in widget units
    std::array<double, 3> Scale{1, 1, 1};   // widget units per data unit, x y z
    QSize Picture;
    QFont Font;                         // tick labels and axis titles; the title in bold
    bool TickLabels = true;
    bool KeepProportions = true;        // else the plot fills its area as the widget fits it
    QString Title;
    std::array<QString, 3> AxisTitles;  // x, y, z
    // Logarithmic axes: the widget's units on such an axis are log10 of the data's
    // (times Scale), and the ticks stand at decades.
    std::array<bool, 3> Log{false, false, false};
};

struct TFrameText {
    QRect Box;   // where the text stands, on an opaque background
    QString Text;
    bool Title = false;
    int Axis = -1;          // 0..2 for a tick label, else -1
    double Value = 0;       // of a tick label, in data units
};

struct TFrameLayout {
    QRect Plot;   // the widget's drawing goes here
    std::vector<TFrameText> Texts;
    std::vector<std::array<QPoint, 2>> TickMarks;   // from the edge outward
};

TFrameLayout LayOutFrame(const TFrameInput& input);

// The title's font: the label font, bold and a fifth larger.
QFont TitleFont(const QFont& font);

// Tick marks in the box colour and the texts on the background colour.
void DrawFrame(const TFrameLayout& layout, const QFont& font, TColor textColor, TColor boxColor,
               TColor background, TPlotCanvas& canvas);
