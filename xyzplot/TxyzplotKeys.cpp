// TXYZPlot: the keyboard and the wheel. With the plot focused, the arrows turn it, Shift
// and the arrows pan it as a drag does, + and - zoom about the middle of the ranges, Home
// fits the data again as the double click does; the wheel zooms about the point under the
// pointer. All of it only while MouseControl is on.

#include "Txyzplot.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr double kTurnStep = 0.1;  // radians a key press turns
constexpr double kPanShare = 0.1;  // of the widget's size, a key press pans
constexpr double kZoomStep = 0.8;  // ranges times this for a key press or a wheel notch
} // namespace

void TXYZPlot::TurnBy(double phi, double psi)
{
    // One redraw for the two angles.
    const bool autoRedraw = FAutoRedraw;
    FAutoRedraw = false;
    SetPhi(Geo.Phi + phi);
    SetPsi(Geo.Psi + psi);
    FAutoRedraw = autoRedraw;
    UpdatePlot();
}

void TXYZPlot::ZoomAbout(const TXYZPoint& about, double factor)
{
    // On logarithmic axes the zoom keeps the decades even: it works in their units.
    if (AnyLog(FLook.Log) && LogRangesValid(Geo, FLook.Log)) {
        TXYZGeometry logGeometry = LogGeometry(Geo, FLook.Log);
        logGeometry.ZoomAbout(ToLogUnits(about, FLook.Log), factor);
        TakeLogRanges(logGeometry, FLook.Log, Geo);
    } else {
        Geo.ZoomAbout(about, factor);
    }
    Geo.FitWindow();
    UpdatePlot();
}

void TXYZPlot::keyPressEvent(QKeyEvent* event)
{
    if (!FMouseControl) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const double panX = width() * kPanShare, panY = height() * kPanShare;
    // The middle of the ranges, on logarithmic axes the middle of their decades.
    const TLogAxes log = LogRangesValid(Geo, FLook.Log) ? FLook.Log : TLogAxes{};
    const TXYZGeometry g = LogGeometry(Geo, log);
    const TXYZPoint middle =
        FromLogUnits({(g.XMin + g.XMax) / 2, (g.YMin + g.YMax) / 2, (g.ZMin + g.ZMax) / 2}, log);
    switch (event->key()) {
    case Qt::Key_Left:
        shift ? MoveView(TViewMove::DragXZ, -panX, 0) : TurnBy(kTurnStep, 0);
        break;
    case Qt::Key_Right:
        shift ? MoveView(TViewMove::DragXZ, panX, 0) : TurnBy(-kTurnStep, 0);
        break;
    case Qt::Key_Up:
        shift ? MoveView(TViewMove::DragXZ, 0, -panY) : TurnBy(0, -kTurnStep);
        break;
    case Qt::Key_Down:
        shift ? MoveView(TViewMove::DragXZ, 0, panY) : TurnBy(0, kTurnStep);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomAbout(middle, kZoomStep);
        break;
    case Qt::Key_Minus:
        ZoomAbout(middle, 1 / kZoomStep);
        break;
    case Qt::Key_Home:
        DblClick();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TXYZPlot::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y();
    if (!FMouseControl || steps == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // The point under the pointer on the plane through the middle of the ranges, in the
    // device pixels of the last redraw.
    const double ratio = FBitmapRatio;
    const TScreenPoint at{event->position().x() * ratio, event->position().y() * ratio};
    const TXYZGeometry& drawn = FDrawnProjector ? FDrawnGeometry : Geo;
    TXYZPoint about = drawn.PointOnCenterPlane(at, FPlotWidth > 0 ? FPlotWidth : FBitmap.width(), FBitmap.height());
    if (FDrawnProjector && AnyLog(FLook.Log))
        about = FromLogUnits(about, FLook.Log);
    ZoomAbout(about, std::pow(kZoomStep, steps / 120.0));
    event->accept();
}
