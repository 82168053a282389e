#pragma once
// The drawing surface that the plot draws on: pen and brush colours, a font,
// and the few operations the drawing needs, with exact pixel rules.
//  - LineTo draws from the pen position to the point, leaving the end pixel
//    undrawn, and moves the pen there. Polyline is MoveTo + LineTo in turn.
//  - Rectangle and FillRect cover [left, right) x [top, bottom): the right
//    and bottom edges are exclusive. Rectangle is filled with the brush and
//    outlined with the pen.
//  - Polygon is filled with the brush and outlined with the pen (closed).
//  - TextOut puts the text's top-left corner at the point, on an opaque
//    background of the brush colour.
// The batch operations let a surface draw many elements quickly; by default
// they are the plain operations in order, and an override must draw the
// same pixels.

#include "XYZGeometry.h"

#include <QFont>
#include <QString>

class TPlotCanvas {
public:
    virtual ~TPlotCanvas() = default;

    virtual void SetPenColor(TColor color) = 0;
    virtual void SetBrushColor(TColor color) = 0;
    virtual void SetFont(const QFont& font, TColor color) = 0;

    virtual void FillRect(int left, int top, int right, int bottom) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(const TPixel* points, int n) = 0;
    virtual void Polygon(const TPixel* points, int n) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void TextOut(int x, int y, const QString& text) = 0;

    // One marker (Rectangle from centre - size to centre + size) per point.
    virtual void Markers(const TPixel* centers, std::int64_t n, int size);
    // Marker of every point, each followed by a line to it from the
    // previous point; the pen ends at the last point.
    virtual void MarkersAndPolyline(const TPixel* points, std::int64_t n, int size);
    // The grid lines of a mesh whose pixels are stored row by row: for every
    // point in index order, a line to the point below it and one to the
    // point right of it.
    virtual void MeshLines(const TPixel* points, int columns, int rows);
};
