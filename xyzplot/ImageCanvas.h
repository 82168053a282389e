#pragma once
// TPlotCanvas over a QImage (Format_RGB32), writing pixels directly so that
// the pixel rules hold exactly; text goes through QPainter. Everything is
// clipped to the image.
//
// Large batches are drawn on two threads. Polygons are split by rows: each
// thread owns a band of the image's rows holding about half of the corners
// and runs the whole batch in order on it, so every pixel is written by one
// thread in the order of the batch. Markers that are all outline (every pixel
// in the pen colour) are split by points, since their order cannot change the
// picture. Either way the picture is the one of a single thread. Mesh lines
// are drawn on one thread.

#include "PlotCanvas.h"

#include <QColor>
#include <QImage>

class TImageCanvas final : public TPlotCanvas {
public:
    // The image must be Format_RGB32; it is drawn on in place.
    explicit TImageCanvas(QImage& image);

    void SetPenColor(TColor color) override { Pen = ToArgb(color); }
    void SetBrushColor(TColor color) override { Brush = ToArgb(color); }
    void SetFont(const QFont& font, TColor color) override;
    void SetPenWidth(int width) override;

    void FillRect(int left, int top, int right, int bottom) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polygon(const TPixel* points, int n) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, const QString& text) override;

    void Markers(const TPixel* centers, std::int64_t n, TMarkerBox box) override;
    void MarkersAndPolyline(const TPixel* points, std::int64_t n, TMarkerBox box) override;
    void MeshLines(const TPixel* points, int columns, int rows) override;
    void Polygons(const TPixel* corners, std::int64_t n, int sides) override;
    void SurfaceCells(const TPixel* corners, int columns, int rows, TCellOrder order) override;
    void ProjectedMarkers(const TProjector& proj, const TXYZPoint* points, std::int64_t n,
                          TMarkerBox box) override;
    void ColoredMarkers(const TPixel* centers, const TColor* colors, const TMarkerBox* boxes, std::int64_t n,
                        TMarkerBox box) override;
    void FilledPolygons(const TPixel* corners, const TColor* fills, std::int64_t n, int sides) override;
    void ProjectedColoredMarkers(const TProjector& proj, const TXYZPointSet& set, const TValueColors& colors,
                                 std::int64_t n, TMarkerBox box) override;

    static quint32 ToArgb(TColor color)
    {
        return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
    }

private:
    TImageCanvas(const TImageCanvas&) = default;
    void Line(int x0, int y0, int x1, int y1);
    void ClippedLine(int x0, int y0, int x1, int y1);
    void Span(int y, int x0, int x1, quint32 color);   // [x0, x1) on row y, clipped
    void Rect(int left, int top, int right, int bottom);
    void Marker(TPixel p, TMarkerBox box);
    // ColoredMarkers on this canvas's rows, one thread.
    void ColoredMarkersHere(const TPixel* centers, const TColor* colors, const TMarkerBox* boxes, std::int64_t n,
                            TMarkerBox box);
    bool FillPolygonExact(const TPixel* points, int n, int y0, int y1);
    void FillPolygonGeneral(const TPixel* points, int n, int y0, int y1);
    // Runs draw on this canvas, or for large work on two threads, each on a band of rows
    // holding about half of the n points (every stride-th of them counted); each band
    // draws the whole batch in order.
    template <typename Draw>
    void InBands(const TPixel* points, std::int64_t n, int stride, std::int64_t work, Draw draw);

    QImage& Image;
    quint32* Bits;
    qsizetype Stride;   // in pixels
    int W, H;
    int RowBegin, RowEnd;   // the rows this canvas draws on: all unless a band
    quint32 Pen = 0xFF000000u;
    quint32 Brush = 0xFFFFFFFFu;
    int PenWidth = 1;
    TPixel PenPos;
    QFont Font;
    QColor FontColor = Qt::black;
};
