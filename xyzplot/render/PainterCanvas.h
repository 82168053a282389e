#pragma once
// TPlotCanvas over a QPainter, for vector pictures (SVG, PDF). Every element
// lands at the coordinates of the raster picture: pixel (x, y) is the unit
// square from (x, y) to (x + 1, y + 1), so lines run through pixel centres,
// a marker's outline covers its edge pixels and a filled rectangle its
// pixels. Lines of one colour drawn one after another become one path, and
// text is real text, measured as on the raster picture.

#include "PlotCanvas.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>

class QPainter;

class TPainterCanvas final : public TPlotCanvas {
public:
    explicit TPainterCanvas(QPainter& painter);
    ~TPainterCanvas() override;

    // Draws the lines still gathered; the destructor does it too.
    void Finish();

    void SetPenColor(TColor color) override;
    void SetBrushColor(TColor color) override { Brush = ToQColor(color); }
    void SetFont(const QFont& font, TColor color) override;

    void FillRect(int left, int top, int right, int bottom) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polygon(const TPixel* points, int n) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, const QString& text) override;

    static QColor ToQColor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

private:
    void Outlined(const QColor& fill);   // pen and brush for shapes

    QPainter& Painter;
    QColor Pen = Qt::black;
    QColor Brush = Qt::white;
    TPixel PenPos;
    QPainterPath Lines;   // gathered lines in the pen colour
    QFont Font;
    QColor FontColor = Qt::black;
};
