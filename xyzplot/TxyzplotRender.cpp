// TXYZPlot: one redraw onto a canvas, with the colour bar beside the box and the
// logarithmic axes, and the properties that choose them.

#include "Txyzplot.h"

#include "ColorBar.h"
#include "FloatFormat.h"
#include "ValueColors.h"

#include <cmath>

// Lays out the colour bar first, because its width decides how much is left for the box, then fits
// the window, converts to logarithmic units where asked, and draws. Along the way it records what
// picking and the wheel need to map the pointer back.
void TXYZPlot::RenderTo(TPlotCanvas& canvas, int width, int height, double ratio)
{
    TPlotScene scene = Scene(width, height, ratio);
    FillBackground(scene, canvas);
    // The colour bar takes a strip at the right; the box is fitted into the rest.
    std::optional<TValueColors> barColors;
    TColorBarLook barLook;
    TColorBarLayout bar;
    if (FShowColorBar && scene.Visible) {
        // One bar serves the whole plot: it shows the first set in list order that has cells and a
        // value range. A set that yields no colours leaves barColors empty and the search goes on.
        for (const TXYZPointSet* set : PointSets)
            if (set != nullptr && set->Columns > 0 && set->Rows > 0 && (barColors = ValueColorsOf(*set)))
                break;
    }
    if (barColors) {
        const TAxisLabels& labels = FLook.Labels[2];
        barLook.Font = ScaledFont(scene.Font, ratio);
        barLook.Scale = ratio;
        barLook.TextColor = scene.TextColor;
        barLook.Background = scene.Color;
        barLook.BoxColor = FLook.BoxColor;
        // The captured references stay valid because barLook is used only within this call.
        barLook.Label = [&](double v, const TTicks&) {
            return FloatToStrF(v, labels.Format, labels.Precision, labels.Precision, scene.Locale);
        };
        // The first layout serves to learn the width, the second puts the bar in place: a bar 90
        // wide on a canvas of 800 starts at 710. The plot keeps at least one pixel on a narrow
        // canvas.
        bar = LayOutColorBar(*barColors, barLook, 0, 0, height);
        const int plotWidth = std::max(1, width - bar.Width);
        bar = LayOutColorBar(*barColors, barLook, plotWidth, 0, height);
        scene.Width = plotWidth;
    }
    FPlotWidth = scene.Width;
    // FitWindow projects the corners, so they must follow the current ranges first.
    Geo.ComputeCorners();
    Geo.FitWindow();
    scene.Geometry = Geo;
    FLogProblem.clear();
    if (AnyLog(FLook.Log)) {
        const std::span<const TXYZPointSet* const> sets(PointSets.constData(), size_t(PointSets.size()));
        FLogProblem = ::LogAxisProblem(Geo, FLook.Log, sets);
        if (!FLogProblem.isEmpty()) {
            // Nothing that would be drawn wrong: the reason, in the label font.
            FLogSets.Clear();
            if (scene.Visible) {
                const int margin = int(std::lround(4 * ratio));
                canvas.SetFont(ScaledFont(scene.Font, ratio), scene.TextColor);
                canvas.SetBrushColor(scene.Color);
                canvas.TextOut(margin, margin, FLogProblem);
            }
            return;
        }
        // Geo stays in data units; only the scene's copy is converted, and its corners and window
        // are worked out again in those units.
        scene.Geometry = LogGeometry(Geo, FLook.Log);
        scene.Geometry.ComputeCorners();
        scene.Geometry.FitWindow();
        FLogSets.Build(sets, FLook.Log);
        scene.PointSets = FLogSets.Sets();
    } else {
        FLogSets.Clear();
    }
    // wheelEvent turns the pointer position back into a point with this copy, which is in
    // logarithmic units when an axis is logarithmic.
    FDrawnGeometry = scene.Geometry;
    FDrawing.DrawPlot(scene, canvas);
    if (barColors)
        DrawColorBar(*barColors, barLook, bar, canvas);
}

void TXYZPlot::SetLog(int axis, bool value)
{
    // Axis 0 is x, 1 is y and 2 is z; other values would index outside the array.
    FLook.Log[size_t(axis)] = value;
    RedrawIfAuto();
}

void TXYZPlot::SetXLog(bool value)
{
    SetLog(0, value);
}

void TXYZPlot::SetYLog(bool value)
{
    SetLog(1, value);
}

void TXYZPlot::SetZLog(bool value)
{
    SetLog(2, value);
}

// The sets in the units they were drawn in, for PointAt to search with the projector of the last
// redraw. After a logarithmic axis problem FLogSets has been cleared.
std::span<const TXYZPointSet* const> TXYZPlot::DrawnSets() const
{
    if (AnyLog(FLook.Log))
        return FLogSets.Sets();
    return {PointSets.constData(), size_t(PointSets.size())};
}

void TXYZPlot::SetShowColorBar(bool value)
{
    FShowColorBar = value;
    RedrawIfAuto();
}
