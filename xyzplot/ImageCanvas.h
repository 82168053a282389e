#pragma once
// TPlotCanvas over a QImage (Format_RGB32), writing pixels directly so that
// the pixel rules hold exactly; text goes through QPainter. Everything is
// clipped to the image.

#include "PlotCanvas.h"

#include <QColor>
#include <QImage>

class TImageCanvas final : public TPlotCanvas {
public:
    // The image must be Format_RGB32; it is drawn on in place.
    explicit TImageCanvas(QImage& image);

    // Scale for font sizes, for images made at a device-pixel ratio above 1.
    void SetFontScale(double scale) { FontScale = scale; }

    void SetPenColor(TColor color) override { Pen = ToArgb(color); }
    void SetBrushColor(TColor color) override { Brush = ToArgb(color); }
    void SetFont(const QFont& font, TColor color) override;

    void FillRect(int left, int top, int right, int bottom) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(const TPixel* points, int n) override;
    void Polygon(const TPixel* points, int n) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, const QString& text) override;

    void Markers(const TPixel* centers, std::int64_t n, int size) override;
    void MarkersAndPolyline(const TPixel* points, std::int64_t n, int size) override;
    void MeshLines(const TPixel* points, int columns, int rows) override;

    static quint32 ToArgb(TColor color)
    {
        return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
    }

private:
    void Line(int x0, int y0, int x1, int y1);
    void Span(int y, int x0, int x1, quint32 color);   // [x0, x1) on row y, clipped
    void Rect(int left, int top, int right, int bottom);

    QImage& Image;
    quint32* Bits;
    qsizetype Stride;   // in pixels
    int W, H;
    quint32 Pen = 0xFF000000u;
    quint32 Brush = 0xFFFFFFFFu;
    TPixel PenPos;
    QFont Font;
    QColor FontColor = Qt::black;
    double FontScale = 1.0;
};
