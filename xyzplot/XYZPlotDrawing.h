#pragma once
// One picture of the 3-D point plot, drawn from plain data onto any canvas:
// background, far half of the box, origin, point sets, near half. Far things
// are drawn first and near ones last; a surface is drawn cell by cell from
// its far end. It knows nothing of the widget: TXYZPlot fills a TPlotScene
// and hands it over.
//
// Sizes are given in logical pixels and drawn at Scale device pixels each
// (the screen's device-pixel ratio), so a picture at any scale has the
// layout of the one at scale 1, only sharper.

#include "PlotCanvas.h"
#include "XYZGeometry.h"
#include "XYZPlotTypes.h"

#include <QFont>
#include <QLocale>
#include <array>
#include <span>
#include <vector>

// Value labels of one axis.
struct TAxisLabels {
    bool Show = true;
    TStringFloatFormat Format = sffGeneral;
    int Precision = 4;   // significant digits and digit count
};

// How the plot looks: the widget's drawing properties, with its defaults.
struct TPlotLook {
    T3DAxisStyle AxisStyle = asBox;
    TColor XAxisColor = 255, YAxisColor = 32768, ZAxisColor = 16711680;
    TColor BoxColor = 0, PlaneColor = 65535;
    std::array<TAxisLabels, 3> Labels{};   // x, y, z
    bool ShowOrigin = true;
    int PointSize = 1;                     // marker half-size, logical pixels
    // Logarithmic axes: the scene's geometry and points are in log10 units there, and
    // the axis is labelled at decades with the values themselves.
    std::array<bool, 3> Log{false, false, false};
};

// Everything one picture is drawn from.
struct TPlotScene {
    TXYZGeometry Geometry;   // corners computed and window fitted for this pass
    std::span<const TXYZPointSet* const> PointSets;
    TPlotLook Look;
    int Width = 0, Height = 0;   // of the canvas, device pixels
    double Scale = 1.0;          // device pixels per logical pixel
    bool Visible = true;         // a hidden plot draws nothing at all
    TColor Color = 0xFFFFFF;     // background and label background
    TColor TextColor = 0;
    QFont Font;                  // label font at scale 1
    QLocale Locale;              // of the label texts
    bool FastPaths = true;       // batched drawing with the same pixels
};

// The marker of a point of half-size halfSize (logical pixels) at a scale: as
// TPlotSizes gives it for PointSize, but 0 (no marker) for half-sizes that
// round to none and for NaN.
TMarkerBox MarkerBoxOf(double halfSize, double scale);

// Device sizes of a scene's logical ones. The pen width is Scale rounded half
// up (2 at 1.5), at least 1; the origin cross's arm is 4 x Scale, truncated
// with the position; a marker's side is 2 x PointSize x Scale rounded half
// up (1 to MarkerSideLimit), its lead (pixels before the point's own) half
// the side rounded down.
struct TPlotSizes {
    int PenWidth;
    double OriginArm;
    TMarkerBox Marker;
    static TPlotSizes Of(const TPlotLook& look, double scale);
};

// The label font at the scene's scale.
QFont ScaledFont(const QFont& font, double scale);

// Fills the canvas with the background colour (nothing when hidden).
void FillBackground(const TPlotScene& scene, TPlotCanvas& canvas);

class TPlotDrawing {
public:
    // Draws the plot onto a canvas that FillBackground has prepared.
    void DrawPlot(const TPlotScene& scene, TPlotCanvas& canvas);

    // What the last DrawPlot left set: the turned base corners, the two
    // farthest of them, and the view corner of the last stage drawn.
    const std::array<TXYZPoint, 4>& BaseCorners() const { return FBaseCorners; }
    int FarBase() const { return FFarBase; }
    int NextFarBase() const { return FNextFarBase; }
    int ViewCorner() const { return FViewCorner; }

private:
    friend class TPlotPass;
    std::array<TXYZPoint, 4> FBaseCorners{};
    int FFarBase = 0, FNextFarBase = 0;
    int FViewCorner = 0;
    std::vector<TPixel> PixelCache;   // projected points of one set, kept between passes
    std::vector<TPixel> QuadCache;    // corners of a batch of surface cells in drawing order
    std::vector<TColor> ColorCache;   // colours of one set's points, when coloured by value
    std::vector<TColor> FillCache;    // fills of a batch of surface cells, when coloured by value
    std::vector<TMarkerBox> BoxCache; // markers of one set's points, when sized per point
};
