#pragma once
// The command line of xyzplot-render: its help text, the options with their
// defaults, and the reading of the arguments, which checks every value
// against the range the help states.

#include "XYZGeometry.h"
#include "XYZPlotTypes.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

extern const char RenderUsage[];

// What a set's colours or marker sizes follow: nothing, z, or the points' fourth number.
enum class TByValue { None, Z, Value };

struct TSetOptions {
    QString File;
    TXYZDrawStyle Style = dsMarkers;
    TColor Pen = 0x000000;
    TColor Brush = 0xFF0000;   // blue
    TByValue ColorBy = TByValue::None;
    TColorMap ColorMap = cmViridis;
    std::optional<std::array<double, 2>> ValueRange;   // none: the set's own
    TByValue SizeBy = TByValue::None;
};

enum class TOutputType { Png, Svg, Pdf };
enum class TFit { Off, Stretch, Keep };
enum class TLabels { Off, Ends, Ticks };

struct TRenderOptions {
    int Width = 800, Height = 600;
    double Phi = 5.3, Theta = 0.0, Psi = 0.2;
    bool Perspective = false;
    double VanishingPoint = 3;   // in lengths of the box's longest edge
    // Relative edge lengths of the box; none: the data's own proportions.
    std::optional<std::array<double, 3>> BoxAspect = std::array<double, 3>{4, 4, 3};
    T3DAxisStyle AxisStyle = asBox;
    std::optional<std::array<double, 6>> Ranges;
    TFit Fit = TFit::Keep;
    int PointSize = 1;
    bool Origin = true;
    TLabels Labels = TLabels::Ticks;
    TStringFloatFormat LabelFormat = sffGeneral;
    int LabelPrecision = 4;
    TColor Background = 0xFFFFFF;
    bool ColorBar = false;   // for the first set coloured by value
    std::array<bool, 3> Log{false, false, false};   // logarithmic x, y, z axes
    QString Title;
    std::array<QString, 3> AxisTitles;
    std::vector<TSetOptions> Sets;
    QString Output;
    TOutputType OutputType = TOutputType::Png;
};

// A refused input: one line for standard error.
struct TBadInput {
    QString Message;
};

[[noreturn]] void FailInput(const QString& message);

// Reads the arguments (without the program's name); throws TBadInput.
TRenderOptions ParseRenderArgs(const QStringList& args);

inline const QString StdinName = QStringLiteral("-");
