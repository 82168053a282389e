/*
 * Ties the widget's state and events to its off-screen image. Setters store a value in Geo or
 * FLook and then redraw if automatic redrawing is on; UpdatePlot draws the plot into FBitmap and
 * shows it through a repaint that only copies. A paint asked for by the system instead goes
 * through Paint, which first gives the image the widget's size and then redraws. Mouse events
 * become MouseDown, MouseMove and MouseUp: the press sets a mode flag, each movement goes to
 * MoveView as a pixel difference, and the release clears the flags.
 */
#include "Txyzplot.h"

#include "ImageCanvas.h"
#include "ValueColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>

namespace {

TColor ToTColor(const QColor& c)
{
    // Red goes in the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives 0x0080FF.
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

TMouseButton ToMouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // Side buttons and the like are reported as the left one.
    default:
        return mbLeft;
    }
}

}   // namespace

TXYZPlot::TXYZPlot(QWidget* owner) : QWidget(owner)
{
    // Labels use an 11-pixel sans face unless the caller sets another font.
    QFont labelFont(QStringLiteral("Liberation Sans"));
    labelFont.setPixelSize(11);
    setFont(labelFont);
    // Qt then does not erase the background before paintEvent, so the copied image has to cover
    // the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Every movement reaches MouseMove, with or without a button down.
    setMouseTracking(true);
    // The keys turn, pan and zoom it (TxyzplotKeys.cpp).
    setFocusPolicy(Qt::StrongFocus);
    InstallAccessibleRole();
    resize(200, 150);
    Geo.CenterOnRanges();
}

TXYZPlot::~TXYZPlot()
{
    PointSets.clear();   // the references only; the sets belong to the caller
}

// Qt leaves the button being released out of `buttons`, so the state sent with MouseUp lacks it,
// while the state sent with MouseDown includes the one just pressed.
TShiftState TXYZPlot::ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

bool TXYZPlot::PlotVisible() const
{
    // Qt marks a widget as hidden from its creation, so the hidden state counts only together with
    // an explicit show or hide. A plot that was never shown can thus still be drawn into its
    // image.
    return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
}

TColor TXYZPlot::Color() const
{
    return ToTColor(palette().color(QPalette::Window));
}

void TXYZPlot::SetColor(TColor value)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(TImageCanvas::ToArgb(value)));
    setPalette(p);
    // Asks for a full paint, which redraws the plot whatever AutoRedraw says.
    update();
}

void TXYZPlot::RedrawIfAuto()
{
    // With AutoRedraw off the new value is only stored; it appears at the next UpdatePlot or full
    // paint.
    if (FAutoRedraw)
        UpdatePlot();
}

// --- Property setters ------------------------------------------------------

void TXYZPlot::SetVanishingPoint(double value)
{
    // Zero, negative values and NaN all fail the test and become 100.
    Geo.VanishingPoint = value > 0 ? value : 100.0;
    RedrawIfAuto();
}

void TXYZPlot::SetPerspectiveOn(bool value)
{
    Geo.PerspectiveOn = value;
    RedrawIfAuto();
}

void TXYZPlot::SetMouseFunction(TMouseFunction value)
{
    // Needs no redraw: MouseDown reads it at the next press, and a drag under way keeps its mode.
    FMouseFunction = value;
}

// Range setters leave the rotation centre where it is.
void TXYZPlot::SetXMax(double value)
{
    // Not compared with the minimum, so both ends can be written in either order; with AutoRedraw
    // on, the plot is also drawn between the two writes.
    Geo.XMax = value;
    RedrawIfAuto();
}

void TXYZPlot::SetYMax(double value)
{
    Geo.YMax = value;
    RedrawIfAuto();
}

void TXYZPlot::SetZMax(double value)
{
    Geo.ZMax = value;
    RedrawIfAuto();
}

void TXYZPlot::SetXMin(double value)
{
    Geo.XMin = value;
    RedrawIfAuto();
}

void TXYZPlot::SetYMin(double value)
{
    Geo.YMin = value;
    RedrawIfAuto();
}

void TXYZPlot::SetZMin(double value)
{
    Geo.ZMin = value;
    RedrawIfAuto();
}

void TXYZPlot::SetXAxisColor(TColor value)
{
    FLook.XAxisColor = value;
    RedrawIfAuto();
}

void TXYZPlot::SetYAxisColor(TColor value)
{
    FLook.YAxisColor = value;
    RedrawIfAuto();
}

void TXYZPlot::SetZAxisColor(TColor value)
{
    FLook.ZAxisColor = value;
    RedrawIfAuto();
}

void TXYZPlot::SetBoxColor(TColor value)
{
    FLook.BoxColor = value;
    RedrawIfAuto();
}

void TXYZPlot::SetPlaneColor(TColor value)
{
    FLook.PlaneColor = value;
    RedrawIfAuto();
}

void TXYZPlot::SetShowLabels(bool value)
{
    // Overwrites the three separate settings, then redraws once instead of three times.
    for (TAxisLabels& labels : FLook.Labels)
        labels.Show = value;
    RedrawIfAuto();
}

void TXYZPlot::SetShowXLabel(bool value)
{
    FLook.Labels[0].Show = value;
    RedrawIfAuto();
}

void TXYZPlot::SetShowYLabel(bool value)
{
    FLook.Labels[1].Show = value;
    RedrawIfAuto();
}

void TXYZPlot::SetShowZLabel(bool value)
{
    FLook.Labels[2].Show = value;
    RedrawIfAuto();
}

void TXYZPlot::SetShowOrigin(bool value)
{
    FLook.ShowOrigin = value;
    RedrawIfAuto();
}

void TXYZPlot::SetPointSize(int value)
{
    // Kept within 1 to 10: 0 becomes 1 and 25 becomes 10.
    FLook.PointSize = value < 1 ? 1 : (value > 10 ? 10 : value);
    RedrawIfAuto();
}

void TXYZPlot::SetPhi(double value)
{
    Geo.Phi = FoldAngle(value);
    RedrawIfAuto();
}

void TXYZPlot::SetTheta(double value)
{
    Geo.Theta = FoldAngle(value);
    RedrawIfAuto();
}

void TXYZPlot::SetPsi(double value)
{
    Geo.Psi = FoldAngle(value);
    RedrawIfAuto();
}

void TXYZPlot::SetFitToScreen(bool value)
{
    Geo.FitToScreen = value;
    // Runs on every write, even of the same value, so this also recentres the plot after range
    // setters have left the centre behind.
    Geo.CenterOnRanges();
    RedrawIfAuto();
}

void TXYZPlot::SetAutoScale(bool value)
{
    Geo.AutoScale = value;
    // Runs on every write. Appending to PointSets triggers nothing, so write the property again
    // after the data changed.
    Geo.AutoScaleRanges(std::span<TXYZPointSet* const>(PointSets.constData(), PointSets.size()));
    RedrawIfAuto();
}

void TXYZPlot::SetXLabelPrecision(int value)
{
    FLook.Labels[0].Precision = value > 0 ? value : 0;
    RedrawIfAuto();
}

void TXYZPlot::SetYLabelPrecision(int value)
{
    FLook.Labels[1].Precision = value > 0 ? value : 0;
    RedrawIfAuto();
}

void TXYZPlot::SetZLabelPrecision(int value)
{
    FLook.Labels[2].Precision = value > 0 ? value : 0;
    RedrawIfAuto();
}

void TXYZPlot::SetXLabelFormat(TStringFloatFormat value)
{
    FLook.Labels[0].Format = value;
    RedrawIfAuto();
}

void TXYZPlot::SetYLabelFormat(TStringFloatFormat value)
{
    FLook.Labels[1].Format = value;
    RedrawIfAuto();
}

void TXYZPlot::SetZLabelFormat(TStringFloatFormat value)
{
    FLook.Labels[2].Format = value;
    RedrawIfAuto();
}

void TXYZPlot::Redraw(quint8)
{
    UpdatePlot();
}

void TXYZPlot::SetAxisStyle(T3DAxisStyle value)
{
    FLook.AxisStyle = value;
    RedrawIfAuto();
}

void TXYZPlot::SetAutoRedraw(bool value)
{
    FAutoRedraw = value;
    // Shows at once what was changed while redrawing was off.
    if (value)
        UpdatePlot();
}

// --- Redraw and painting ----------------------------------------------------

double TXYZPlot::PixelRatio() const
{
    return devicePixelRatioF();
}

QSize TXYZPlot::DeviceSize() const
{
    const double ratio = PixelRatio();
    // Rounds halves away from zero: 201 x 150 at ratio 1.25 is 251.25 x 187.5, giving 251 x 188.
    return {int(std::lround(width() * ratio)), int(std::lround(height() * ratio))};
}

void TXYZPlot::SyncBitmapSize()
{
    const QSize size = DeviceSize();
    // Stored even if the size stays the same, because UpdatePlot and paintEvent scale by this
    // copy.
    FBitmapRatio = PixelRatio();
    // Only a new image is cleared; one of the right size keeps its pixels.
    if (FBitmap.size() != size || FBitmap.format() != QImage::Format_RGB32) {
        FBitmap = QImage(size, QImage::Format_RGB32);
        // A widget without area gives a null image, which has nothing to fill.
        if (!FBitmap.isNull())
            FBitmap.fill(Qt::white);
    }
}

TPlotScene TXYZPlot::Scene(int width, int height, double ratio) const
{
    TPlotScene scene;
    scene.Geometry = Geo;
    // A pointer and a length into the list itself, so the scene must be used before PointSets
    // changes.
    scene.PointSets = {PointSets.constData(), size_t(PointSets.size())};
    scene.Look = FLook;
    scene.Width = width;
    scene.Height = height;
    scene.Scale = ratio;
    scene.Visible = PlotVisible();
    scene.Color = Color();
    scene.TextColor = ToTColor(palette().color(QPalette::WindowText));
    scene.Font = font();
    scene.Locale = locale();
    scene.FastPaths = FFastPaths;
    return scene;
}

// Does not size the image. Painting does that through Paint; a caller that wants the image before
// the widget is shown must call SyncBitmapSize first.
void TXYZPlot::UpdatePlot()
{
    {
        // The block ends the memo and the canvas before PlotUpdated is sent, so a handler that
        // changes values and redraws starts with a new memo.
        const TValueRangeMemo ranges;   // each coloured set's values looked through once

        TImageCanvas canvas(FBitmap);
        const QSize size = DeviceSize();
        RenderTo(canvas, size.width(), size.height(), FBitmapRatio);
        // Read after RenderTo, since these fields describe the redraw just made. There is no
        // projector while the logarithmic axes cannot be drawn, as no points are on screen to be
        // found.
        FDrawnProjector = FLogProblem.isEmpty() ? std::optional(FDrawnGeometry.Projector(FPlotWidth, size.height()))
                                                : std::nullopt;
        Describe();
    }
    emit PlotUpdated();
    // Show the image now; before the widget is on screen there is nothing
    // to show, and painting will draw the whole plot anyway.
    if (!FInPaint && isVisible()) {
        // repaint calls paintEvent before it returns, so the flag covers just that call; without
        // it paintEvent would draw the whole plot a second time.
        FCopyOnly = true;
        repaint();
        FCopyOnly = false;
    }
}

void TXYZPlot::Paint()
{
    SyncBitmapSize();
    UpdatePlot();
}

void TXYZPlot::paintEvent(QPaintEvent*)
{
    // Keeps the UpdatePlot inside Paint from calling repaint, which would paint recursively. It
    // stays set during OnPaint, so a redraw made by a handler changes the image but is not shown
    // by this paint.
    FInPaint = true;
    if (!FCopyOnly)
        Paint();
    QPainter painter(this);
    // Dividing by the image's own ratio puts one image pixel on one device pixel: 251 pixels at
    // 1.25 span 200.8 widget pixels, not 201.
    const QRectF target(0, 0, FBitmap.width() / FBitmapRatio, FBitmap.height() / FBitmapRatio);
    painter.drawImage(target, FBitmap, QRectF(FBitmap.rect()));
    // Every paint ends with the user's drawing over the plot, also a copy that shows a
    // redraw at once (it may stand for a paint that was asked for).
    emit OnPaint(&painter);
    FInPaint = false;
    // A copy made while the widget's size (or pixel ratio) differs from the
    // image's takes the place of the paint that the change asked for: ask
    // again, so that Paint gives the image the new size.
    if (FCopyOnly && (FBitmap.size() != DeviceSize() || FBitmapRatio != PixelRatio()))
        update();
}

// --- Mouse ------------------------------------------------------------------

void TXYZPlot::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    if (event->button() == Qt::LeftButton)
        FPressAt = p.toPoint();
    MouseDown(ToMouseButton(event->button()), ShiftStateOf(event->modifiers(), event->buttons()),
              int(p.x()), int(p.y()));
}

void TXYZPlot::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    MouseMove(ShiftStateOf(event->modifiers(), event->buttons()), int(p.x()), int(p.y()));
}

void TXYZPlot::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    if (event->button() == Qt::LeftButton && FPressAt) {
        // Allows for a slight slip: from (100, 80) to (101, 81) is 2 and a click, to (102, 81) is
        // 3 and not.
        if ((p.toPoint() - *FPressAt).manhattanLength() <= 2)
            ClickedAt(*FPressAt);
        FPressAt.reset();
    }
    MouseUp(ToMouseButton(event->button()), ShiftStateOf(event->modifiers(), event->buttons()),
            int(p.x()), int(p.y()));
}

// The second press of a double click: the double click itself (the primary
// button's only), then the press, marked as such.
void TXYZPlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    // FPressAt is not set here, so the release that ends a double click does not count as another
    // click.
    if (event->button() == Qt::LeftButton)
        DblClick();
    const QPointF p = event->position();
    MouseDown(ToMouseButton(event->button()),
              TShiftState(ShiftStateOf(event->modifiers(), event->buttons()) | ssDouble),
              int(p.x()), int(p.y()));
}

void TXYZPlot::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Sent first, so a handler can still change MouseControl or MouseFunction for this press.
    emit OnMouseDown(button, shift, x, y);
    if (FMouseControl) {
        // An exact match: with Ctrl held too, a second button down or ssDouble set, the other mode
        // of the pair is chosen.
        const bool altLeft = shift == TShiftState(ssAlt | ssLeft);
        switch (FMouseFunction) {
        case mfDrag:
            (altLeft ? FDragXY : FDragXZ) = true;
            break;
        case mfZoom:
            (altLeft ? FZoomXY : FZoomXZ) = true;
            break;
        case mfRotate:
            (altLeft ? FRotatePhiTheta : FRotatePhiPsi) = true;
            break;
        }
    }
    FLastX = x;
    FLastY = y;
}

void TXYZPlot::MouseMove(TShiftState shift, int x, int y)
{
    emit OnMouseMove(shift, x, y);
    const double dx = double(x) - FLastX;
    const double dy = double(y) - FLastY;
    FLastX = x;
    FLastY = y;
    // Two flags can be set at once, and the first in this chain wins: Alt+left starts
    // RotatePhiTheta, and pressing the right button as well adds RotatePhiPsi, which then takes
    // over.
    if (FRotatePhiPsi)
        MoveView(TViewMove::RotatePhiPsi, dx, dy);
    else if (FRotatePhiTheta)
        MoveView(TViewMove::RotatePhiTheta, dx, dy);
    else if (FDragXY)
        MoveView(TViewMove::DragXY, dx, dy);
    else if (FDragXZ)
        MoveView(TViewMove::DragXZ, dx, dy);
    else if (FZoomXZ)
        MoveView(TViewMove::ZoomXZ, dx, dy);
    else if (FZoomXY)
        MoveView(TViewMove::ZoomXY, dx, dy);
}

void TXYZPlot::MoveView(TViewMove move, double dx, double dy)
{
    // Movement as a share of the client size, in data units of the X and
    // Y ranges. A widget without area has no share to give.
    // On logarithmic axes the view moves in their units, so that a decade keeps its length.
    const bool log = AnyLog(FLook.Log) && LogRangesValid(Geo, FLook.Log);
    TXYZGeometry logGeometry;
    if (log)
        logGeometry = LogGeometry(Geo, FLook.Log);
    // g is either Geo itself, changed in place, or a logarithmic copy whose ranges must be taken
    // back into Geo below. Ranges not valid for logarithms are moved linearly.
    TXYZGeometry& g = log ? logGeometry : Geo;
    const double w = width(), h = height();
    // With X from 0 to 10 on a width of 200, dx = 20 gives hX = -1; dragging then makes the range
    // 1 to 11, zooming 1 to 9.
    const double hX = w > 0 ? -(g.XMax - g.XMin) * dx / w : 0.0;
    const double hY = h > 0 ? (g.YMax - g.YMin) * dy / h : 0.0;

    if (move == TViewMove::RotatePhiPsi) {
        SetPhi(Geo.Phi + 0.2 * hX);
        SetPsi(Geo.Psi + 0.2 * hY);
        // The setters redraw only under AutoRedraw; this shows the turn when it is off too.
        UpdatePlot();
        return;
    }
    if (move == TViewMove::RotatePhiTheta) {
        SetPhi(Geo.Phi + 0.2 * hX);
        SetTheta(Geo.Theta + 0.2 * hY);
        UpdatePlot();
        return;
    }
    if (move == TViewMove::DragXY) {
        g.XMax -= hX;
        g.XMin -= hX;
        g.YMax += hY;
        g.YMin += hY;
    } else if (move == TViewMove::DragXZ) {
        g.XMax -= hX;
        g.XMin -= hX;
        g.ZMax += hY;
        g.ZMin += hY;
    } else if (move == TViewMove::ZoomXZ) {
        g.XMin -= hX;
        g.XMax += hX;
        g.ZMin -= hY;
        g.ZMax += hY;
    } else {
        g.XMin -= hX;
        g.XMax += hX;
        g.YMin -= hY;
        g.YMax += hY;
    }
    // Unlike the range setters, a pan or zoom takes the rotation centre along. It is done in g's
    // units, before the logarithmic ranges are taken back.
    g.CenterOnRanges();
    if (log)
        TakeLogRanges(logGeometry, FLook.Log, Geo);
    Geo.FitWindow();
    UpdatePlot();
}

void TXYZPlot::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    emit OnMouseUp(button, shift, x, y);
    // Releasing any button ends every mode, even if another button is still down.
    FDragXY = FDragXZ = FZoomXY = FZoomXZ = FRotatePhiPsi = FRotatePhiTheta = false;
}

void TXYZPlot::DblClick()
{
    emit OnDblClick();
    // The signal goes out in either case; only the built-in refit to the data depends on
    // MouseControl.
    if (!FMouseControl)
        return;
    Geo.AutoScaleRanges(std::span<TXYZPointSet* const>(PointSets.constData(), PointSets.size()));
    UpdatePlot();
}
