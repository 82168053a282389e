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
//  - The pen width w (1 unless set) widens every pixel p of a line or of a
//    rectangle's outline to the square [p - w/2, p - w/2 + w) (w/2 rounded
//    down), so that a wide picture keeps the layout of a one-pixel one.
// The batch operations let a surface draw many elements quickly; by default
// they are the plain operations in order, and an override must draw the
// same pixels.

#include "ValueColors.h"
#include "XYZGeometry.h"

#include <QFont>
#include <QString>

// The square of a marker around its point's pixel p: [p - Lead, p - Lead +
// Side) in x and in y. A half-size n gives Lead n and Side 2n.
struct TMarkerBox {
    int Lead;
    int Side;
    TMarkerBox() : Lead(0), Side(0) {}   // no marker
    TMarkerBox(int halfSize) : Lead(halfSize), Side(2 * halfSize) {}
    TMarkerBox(int lead, int side) : Lead(lead), Side(side) {}
};

// The order in which a surface's cells are drawn: column by column or row by row
// (RowsOuter), each way forwards or backwards.
struct TCellOrder {
    bool FlipColumns = false;
    bool FlipRows = false;
    bool RowsOuter = true;
};

// Calls cell(k) for the cells of a surface of columns x rows corners in `order`, k the
// index of the cell's first corner (its column plus its row times columns).
template <typename Cell>
void ForEachCell(int columns, int rows, TCellOrder order, Cell cell)
{
    const auto visit = [&](int i, int j) {
        const int c = order.FlipColumns ? columns - 1 - i : i;
        const int r = order.FlipRows ? rows - 1 - j : j;
        if (c < columns - 1 && r < rows - 1)
            cell(c + std::int64_t(r) * columns);
    };
    if (order.RowsOuter) {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                visit(i, j);
    } else {
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j)
                visit(i, j);
    }
}

class TPlotCanvas {
public:
    virtual ~TPlotCanvas() = default;

    virtual void SetPenColor(TColor color) = 0;
    virtual void SetBrushColor(TColor color) = 0;
    virtual void SetFont(const QFont& font, TColor color) = 0;
    // A surface that draws only one-pixel lines may ignore the width.
    virtual void SetPenWidth(int width);

    virtual void FillRect(int left, int top, int right, int bottom) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Lines from each point to the next; the pen ends at the last point.
    virtual void Polyline(const TPixel* points, int n);
    virtual void Polygon(const TPixel* points, int n) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void TextOut(int x, int y, const QString& text) = 0;

    // One marker (a Rectangle over the box around the point) per point.
    virtual void Markers(const TPixel* centers, std::int64_t n, TMarkerBox box);
    // Marker of every point, each followed by a line to it from the
    // previous point; the pen ends at the last point.
    virtual void MarkersAndPolyline(const TPixel* points, std::int64_t n, TMarkerBox box);
    // The grid lines of a mesh whose pixels are stored row by row: for every
    // point in index order, a line to the point below it and one to the
    // point right of it.
    virtual void MeshLines(const TPixel* points, int columns, int rows);
    // n polygons of `sides` corners each, stored one after another, drawn in
    // that order.
    virtual void Polygons(const TPixel* corners, std::int64_t n, int sides);
    // The cells of a surface whose columns x rows corner pixels are stored row by row,
    // cell k the polygon of corners k, k + 1, k + 1 + columns, k + columns, drawn in
    // `order`: by default gathered in batches and handed to Polygons.
    virtual void SurfaceCells(const TPixel* corners, int columns, int rows, TCellOrder order);
    // Markers filled and outlined in one colour each: marker i in colors[i] (the pen
    // and brush set when colors is null) with the box boxes[i] (box when boxes is
    // null; a box of side 0 draws nothing), drawn in order.
    virtual void ColoredMarkers(const TPixel* centers, const TColor* colors, const TMarkerBox* boxes,
                                std::int64_t n, TMarkerBox box);
    // ColoredMarkers of the first n points of a set coloured by value, each at
    // proj.Pixel(point) in its colour from PointColorsIn, all with the box: the same as
    // ColoredMarkers over those pixels and colours.
    virtual void ProjectedColoredMarkers(const TProjector& proj, const TXYZPointSet& set, const TValueColors& colors,
                                         std::int64_t n, TMarkerBox box);
    // n polygons of `sides` corners as Polygons, polygon i filled with fills[i].
    virtual void FilledPolygons(const TPixel* corners, const TColor* fills, std::int64_t n, int sides);
    // Markers of n points given in data units, each at proj.Pixel(point):
    // the same as Markers over those pixels.
    virtual void ProjectedMarkers(const TProjector& proj, const TXYZPoint* points, std::int64_t n,
                                  TMarkerBox box);
};
