#pragma once
// TXYZPlot: a widget that draws sets of 3-D points as markers, polylines,
// meshes or filled surfaces inside a rotatable box with coloured axes and
// value labels, with optional perspective, and lets the user turn, pan and
// zoom it with the mouse.
//
// Application code appends its own TXYZPointSet records to PointSets (the
// widget never owns or frees them), writes AutoScale to fit the ranges to the
// data and shows the widget. Every redraw draws the whole plot into an
// off-screen image, then shows that image in one copy. Property writes
// redraw at once while AutoRedraw is true.

#include "LogAxes.h"
#include "PlotCanvas.h"
#include "PointPicking.h"
#include "XYZGeometry.h"
#include "XYZPlotDrawing.h"
#include "XYZPlotTypes.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <array>
#include <optional>

class TXYZPlot : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TColor XAxisColor READ XAxisColor WRITE SetXAxisColor)
    Q_PROPERTY(TColor YAxisColor READ YAxisColor WRITE SetYAxisColor)
    Q_PROPERTY(TColor ZAxisColor READ ZAxisColor WRITE SetZAxisColor)
    Q_PROPERTY(TColor BoxColor READ BoxColor WRITE SetBoxColor)
    Q_PROPERTY(TColor PlaneColor READ PlaneColor WRITE SetPlaneColor)
    Q_PROPERTY(double XMax READ XMax WRITE SetXMax)
    Q_PROPERTY(double YMax READ YMax WRITE SetYMax)
    Q_PROPERTY(double ZMax READ ZMax WRITE SetZMax)
    Q_PROPERTY(double XMin READ XMin WRITE SetXMin)
    Q_PROPERTY(double YMin READ YMin WRITE SetYMin)
    Q_PROPERTY(double ZMin READ ZMin WRITE SetZMin)
    Q_PROPERTY(double Phi READ Phi WRITE SetPhi)
    Q_PROPERTY(double Theta READ Theta WRITE SetTheta)
    Q_PROPERTY(double Psi READ Psi WRITE SetPsi)
    Q_PROPERTY(bool AutoScale READ AutoScale WRITE SetAutoScale)
    Q_PROPERTY(bool FitToScreen READ FitToScreen WRITE SetFitToScreen)
    Q_PROPERTY(bool MouseControl READ MouseControl WRITE SetMouseControl)
    Q_PROPERTY(XYZPlotTypes::TMouseFunction MouseFunction READ MouseFunction WRITE WriteMouseFunction)
    Q_PROPERTY(int PointSize READ PointSize WRITE SetPointSize)
    Q_PROPERTY(bool PerspectiveOn READ PerspectiveOn WRITE SetPerspectiveOn)
    Q_PROPERTY(double VanishingPoint READ VanishingPoint WRITE SetVanishingPoint)
    Q_PROPERTY(int XLabelPrecision READ XLabelPrecision WRITE SetXLabelPrecision)
    Q_PROPERTY(int YLabelPrecision READ YLabelPrecision WRITE SetYLabelPrecision)
    Q_PROPERTY(int ZLabelPrecision READ ZLabelPrecision WRITE SetZLabelPrecision)
    Q_PROPERTY(XYZPlotTypes::TStringFloatFormat XLabelFormat READ XLabelFormat WRITE SetXLabelFormat)
    Q_PROPERTY(XYZPlotTypes::TStringFloatFormat YLabelFormat READ YLabelFormat WRITE SetYLabelFormat)
    Q_PROPERTY(XYZPlotTypes::TStringFloatFormat ZLabelFormat READ ZLabelFormat WRITE SetZLabelFormat)
    Q_PROPERTY(bool ShowXLabel READ ShowXLabel WRITE SetShowXLabel)
    Q_PROPERTY(bool ShowYLabel READ ShowYLabel WRITE SetShowYLabel)
    Q_PROPERTY(bool ShowZLabel READ ShowZLabel WRITE SetShowZLabel)
    Q_PROPERTY(bool ShowLabels READ ShowLabels WRITE SetShowLabels STORED false)
    Q_PROPERTY(bool ShowOrigin READ ShowOrigin WRITE SetShowOrigin)
    Q_PROPERTY(XYZPlotTypes::T3DAxisStyle AxisStyle READ AxisStyle WRITE SetAxisStyle)
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE SetAutoRedraw)
    Q_PROPERTY(int Height READ height WRITE SetHeight)
    Q_PROPERTY(int Width READ width WRITE SetWidth)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ShowColorBar READ ShowColorBar WRITE SetShowColorBar)
    Q_PROPERTY(bool XLog READ XLog WRITE SetXLog)
    Q_PROPERTY(bool YLog READ YLog WRITE SetYLog)
    Q_PROPERTY(bool ZLog READ ZLog WRITE SetZLog)

public:
    explicit TXYZPlot(QWidget* owner = nullptr);
    ~TXYZPlot() override;

    // The sets to draw, in list order. Caller-owned: the widget only reads
    // the list, at every redraw and at auto-scaling.
    QList<TXYZPointSet*> PointSets;

    TColor XAxisColor() const { return FLook.XAxisColor; }
    TColor YAxisColor() const { return FLook.YAxisColor; }
    TColor ZAxisColor() const { return FLook.ZAxisColor; }
    TColor BoxColor() const { return FLook.BoxColor; }
    TColor PlaneColor() const { return FLook.PlaneColor; }
    double XMax() const { return Geo.XMax; }
    double YMax() const { return Geo.YMax; }
    double ZMax() const { return Geo.ZMax; }
    double XMin() const { return Geo.XMin; }
    double YMin() const { return Geo.YMin; }
    double ZMin() const { return Geo.ZMin; }
    double Phi() const { return Geo.Phi; }
    double Theta() const { return Geo.Theta; }
    double Psi() const { return Geo.Psi; }
    bool AutoScale() const { return Geo.AutoScale; }
    bool FitToScreen() const { return Geo.FitToScreen; }
    bool MouseControl() const { return FMouseControl; }
    TMouseFunction MouseFunction() const { return FMouseFunction; }
    int PointSize() const { return FLook.PointSize; }
    bool PerspectiveOn() const { return Geo.PerspectiveOn; }
    double VanishingPoint() const { return Geo.VanishingPoint; }
    int XLabelPrecision() const { return FLook.Labels[0].Precision; }
    int YLabelPrecision() const { return FLook.Labels[1].Precision; }
    int ZLabelPrecision() const { return FLook.Labels[2].Precision; }
    TStringFloatFormat XLabelFormat() const { return FLook.Labels[0].Format; }
    TStringFloatFormat YLabelFormat() const { return FLook.Labels[1].Format; }
    TStringFloatFormat ZLabelFormat() const { return FLook.Labels[2].Format; }
    bool ShowXLabel() const { return FLook.Labels[0].Show; }
    bool ShowYLabel() const { return FLook.Labels[1].Show; }
    bool ShowZLabel() const { return FLook.Labels[2].Show; }
    bool ShowLabels() const { return false; }   // keeps nothing of its own
    bool ShowOrigin() const { return FLook.ShowOrigin; }
    T3DAxisStyle AxisStyle() const { return FLook.AxisStyle; }
    bool AutoRedraw() const { return FAutoRedraw; }
    TColor Color() const;   // background and label background

    virtual void SetVanishingPoint(double value);
    virtual void SetPerspectiveOn(bool value);
    virtual void SetMouseFunction(TMouseFunction value);
    virtual void SetXMax(double value);
    virtual void SetYMax(double value);
    virtual void SetZMax(double value);
    virtual void SetXMin(double value);
    virtual void SetYMin(double value);
    virtual void SetZMin(double value);
    virtual void SetXAxisColor(TColor value);
    virtual void SetYAxisColor(TColor value);
    virtual void SetZAxisColor(TColor value);
    virtual void SetBoxColor(TColor value);
    virtual void SetPlaneColor(TColor value);
    virtual void SetShowLabels(bool value);
    virtual void SetShowXLabel(bool value);
    virtual void SetShowYLabel(bool value);
    virtual void SetShowZLabel(bool value);
    virtual void SetShowOrigin(bool value);
    virtual void SetPointSize(int value);
    virtual void SetPhi(double value);
    virtual void SetTheta(double value);
    virtual void SetPsi(double value);
    virtual void SetFitToScreen(bool value);
    virtual void SetAutoScale(bool value);
    virtual void SetXLabelPrecision(int value);
    virtual void SetYLabelPrecision(int value);
    virtual void SetZLabelPrecision(int value);
    virtual void SetXLabelFormat(TStringFloatFormat value);
    virtual void SetYLabelFormat(TStringFloatFormat value);
    virtual void SetZLabelFormat(TStringFloatFormat value);
    virtual void Redraw(quint8 ignored = 0);
    virtual void SetAxisStyle(T3DAxisStyle value);
    virtual void SetAutoRedraw(bool value);

    // The MouseFunction property writes its field directly.
    void WriteMouseFunction(TMouseFunction value) { FMouseFunction = value; }
    void SetMouseControl(bool value) { FMouseControl = value; }
    void SetWidth(int value) { resize(value, height()); }
    void SetHeight(int value) { resize(width(), value); }
    void SetColor(TColor value);
    // A colour bar at the right edge for the first set coloured by value (none when no
    // set is); the box is fitted into the rest. Off by default.
    bool ShowColorBar() const { return FShowColorBar; }
    void SetShowColorBar(bool value);
    // Logarithmic axes (off by default): the axis is drawn in log10 of the values, each
    // decade the same length, and labelled at decades. Ranges and points on it must lie
    // above 0; otherwise the plot shows LogAxisProblem() in place of the drawing.
    bool XLog() const { return FLook.Log[0]; }
    bool YLog() const { return FLook.Log[1]; }
    bool ZLog() const { return FLook.Log[2]; }
    void SetXLog(bool value);
    void SetYLog(bool value);
    void SetZLog(bool value);
    // Why the last redraw could not draw the logarithmic axes; empty when it could.
    QString LogAxisProblem() const { return FLogProblem; }

    // Draws the whole plot into the off-screen image and shows it.
    void UpdatePlot();

    // Gives the off-screen image the widget's size (at the screen's
    // device-pixel ratio), as painting does before it redraws.
    void SyncBitmapSize();

    // Runs the drawing steps of one redraw (background, corners, window,
    // plot) on any canvas of width x height device pixels, at ratio device
    // pixels per widget pixel (sizes, line widths and the font scale by it).
    void RenderTo(TPlotCanvas& canvas, int width, int height, double ratio = 1.0);

    // What a redraw on a width x height canvas at that ratio is drawn from.
    TPlotScene Scene(int width, int height, double ratio = 1.0) const;

    // Whether redraws use the batched drawing that yields the same pixels
    // (on by default; off is the element-by-element reference).
    void SetFastPaths(bool on) { FFastPaths = on; }
    bool FastPaths() const { return FFastPaths; }

    // Read access to the working state, for callers and tests.
    const QImage& Bitmap() const { return FBitmap; }
    const TXYZGeometry& Geometry() const { return Geo; }
    TXYZPoint Center() const { return Geo.Center; }
    const std::array<TXYZPoint, 4>& BaseCorners() const { return FDrawing.BaseCorners(); }
    int FarBase() const { return FDrawing.FarBase(); }
    int NextFarBase() const { return FDrawing.NextFarBase(); }
    int ViewCorner() const { return FDrawing.ViewCorner(); }
    int LastX() const { return FLastX; }
    int LastY() const { return FLastY; }
    struct TDragModes {
        bool DragXY, DragXZ, ZoomXY, ZoomXZ, RotatePhiPsi, RotatePhiTheta;
        friend bool operator==(const TDragModes&, const TDragModes&) = default;
    };
    TDragModes DragModes() const
    {
        return {FDragXY, FDragXZ, FZoomXY, FZoomXZ, FRotatePhiPsi, FRotatePhiTheta};
    }
    // The point drawn at `pos` (widget pixels) by the last redraw: among the points within
    // a few pixels of it, the one nearest the viewer. Never redraws; nothing before the
    // first redraw.
    std::optional<TPickedPoint> PointAt(QPoint pos) const;
    // "Name\nx = 1.5\ny = 2\nz = 0.25": the set's name (or "Set N", from 1) and the
    // point's values in the axes' label formats and precisions.
    QString PointText(const TPickedPoint& point) const;
    // What a screen reader reads of the plot beside its name ("3-D plot" unless the
    // caller names it): the sets with their point counts, each axis's range, the point
    // clicked last and the keys. Set at each redraw unless the caller has set its own.
    QString PlotDescription() const;
    // The point the user last clicked, while the sets are unchanged.
    std::optional<TPickedPoint> PickedPoint() const { return FPicked; }

    // Whether the plot counts as visible: not hidden on purpose.
    bool PlotVisible() const;

    static TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

signals:
    void OnMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void OnMouseMove(TShiftState shift, int x, int y);
    void OnMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void OnDblClick();
    // Raised after the plot has been painted; a handler may draw over it.
    void OnPaint(QPainter* painter);
    // Raised at the end of every UpdatePlot.
    void PlotUpdated();
    // The user clicked a drawn point: a press and release of the left button in one place.
    void PointClicked(int set, qint64 index);

protected:
    virtual void Paint();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DblClick();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;   // tooltips
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void RedrawIfAuto();
    double PixelRatio() const;
    QSize DeviceSize() const;

    QImage FBitmap;
    TXYZGeometry Geo;   // ranges, angles, centre, perspective, window, corners
    TPlotLook FLook;    // axis style, colours, labels, origin, point size
    bool FMouseControl = true;
    TMouseFunction FMouseFunction = mfRotate;
    bool FAutoRedraw = true;
    int FLastX = 0, FLastY = 0;
    bool FDragXY = false, FDragXZ = false, FZoomXY = false, FZoomXZ = false;
    bool FRotatePhiPsi = false, FRotatePhiTheta = false;

    bool FFastPaths = true;
    double FBitmapRatio = 1.0;   // device pixels per widget pixel of FBitmap
    bool FInPaint = false;       // inside paintEvent: the painter shows the image
    bool FCopyOnly = false;      // a repaint that only shows the image
    TPlotDrawing FDrawing;       // draws a scene; keeps what the last pass left set
    // What a mouse movement of (dx, dy) pixels does in each mode of MouseMove; the keys
    // pan the same way.
    enum class TViewMove { RotatePhiPsi, RotatePhiTheta, DragXY, DragXZ, ZoomXY, ZoomXZ };
    void MoveView(TViewMove move, double dx, double dy);
    // The keys' and the wheel's turns and zooms, redrawn once.
    void TurnBy(double phi, double psi);
    void ZoomAbout(const TXYZPoint& about, double factor);
    // Sets the description for screen readers at a redraw, unless the caller has set one.
    void Describe();
    // Makes assistive tools see plots as charts (once for the program).
    static void InstallAccessibleRole();
    // A left click without moving: the point there, if any, is picked.
    void ClickedAt(QPoint pos);
    std::optional<TProjector> FDrawnProjector;   // the projection of the last redraw
    std::optional<QPoint> FPressAt;              // where the left button went down
    std::optional<TPickedPoint> FPicked;         // the point clicked last
    QString FDescribed;                          // the description set last by Describe
    bool FShowColorBar = false;
    int FPlotWidth = 0;            // device pixels of the last redraw's width that the box is fitted into
    TXYZGeometry FDrawnGeometry;   // the geometry of the last redraw (logarithmic where asked)
    TLogSets FLogSets;             // the sets in logarithmic units, while an axis is logarithmic
    QString FLogProblem;
    void SetLog(int axis, bool value);
    // The sets as the last redraw drew them.
    std::span<const TXYZPointSet* const> DrawnSets() const;
};
