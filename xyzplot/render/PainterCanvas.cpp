/*
 * Turns pen moves, shapes and texts in whole pixels into QPainter calls. LineTo only gathers
 * segments in a path; Finish strokes that path in the current pen colour. Whatever paints
 * something else, or changes the pen colour, calls Finish first, so the picture keeps the order of
 * the calls and each line its colour.
 */
#include "PainterCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

QPointF Centre(int x, int y)
{
    return {x + 0.5, y + 0.5};
}

// Text is measured on an image, as the raster picture measures it.
const QImage& RasterReference()
{
    static const QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

}   // namespace

TPainterCanvas::TPainterCanvas(QPainter& painter) : Painter(painter) {}

TPainterCanvas::~TPainterCanvas()
{
    // Still draws, so the painter must be active when the canvas is destroyed.
    Finish();
}

void TPainterCanvas::Finish()
{
    if (Lines.isEmpty())
        return;
    Painter.setPen(QPen(Pen, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPath(Lines);
    Lines.clear();
}

void TPainterCanvas::SetPenColor(TColor color)
{
    const QColor pen = ToQColor(color);
    // Setting the same colour again does not break up the gathered path.
    if (pen != Pen) {
        Finish();
        Pen = pen;
    }
}

void TPainterCanvas::SetFont(const QFont& font, TColor color)
{
    Font = font;
    FontColor = ToQColor(color);
}

void TPainterCanvas::Outlined(const QColor& fill)
{
    // Without this, earlier lines would be stroked later and lie over the shape.
    Finish();
    Painter.setPen(QPen(Pen, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    Painter.setBrush(fill);
}

void TPainterCanvas::FillRect(int left, int top, int right, int bottom)
{
    Finish();
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left < right && top < bottom)
        Painter.fillRect(QRectF(left, top, qreal(right) - left, qreal(bottom) - top), Brush);
}

void TPainterCanvas::MoveTo(int x, int y)
{
    if (x == PenPos.X && y == PenPos.Y)
        return;
    // A move ends the subpath; the gathered lines stay one path.
    PenPos = {x, y};
}

void TPainterCanvas::LineTo(int x, int y)
{
    if (x == PenPos.X && y == PenPos.Y)
        return;
    const QPointF from = Centre(PenPos.X, PenPos.Y);
    // Starts a subpath only where the pen has jumped; a connected run stays one polyline with
    // proper joins.
    if (Lines.isEmpty() || Lines.currentPosition() != from)
        Lines.moveTo(from);
    Lines.lineTo(Centre(x, y));
    PenPos = {x, y};
}

void TPainterCanvas::Polygon(const TPixel* points, int n)
{
    if (n < 1)
        return;
    Outlined(Brush);
    QPolygonF polygon;
    polygon.reserve(n);
    for (int i = 0; i < n; ++i)
        polygon << Centre(points[i].X, points[i].Y);
    Painter.drawPolygon(polygon, Qt::OddEvenFill);
    // A LineTo that follows starts from the first vertex.
    PenPos = points[0];
}

void TPainterCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const qint64 width = qint64(right) - left, height = qint64(bottom) - top;
    if (width < 1 || height < 1)
        return;
    if (width == 1 || height == 1) {   // all outline
        Finish();
        Painter.fillRect(QRectF(left, top, width, height), Pen);
        return;
    }
    // The outline's centre line runs through the edge pixels' centres.
    Outlined(Brush);
    // Right and bottom are exclusive: from 10 to 15 the box covers pixels 10 to 14, and its
    // outline runs from 10.5 to 14.5, one pixel wide.
    Painter.drawRect(QRectF(left + 0.5, top + 0.5, width - 1, height - 1));
}

void TPainterCanvas::TextOut(int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    Finish();
    const QFontMetrics metrics(Font, &RasterReference());
    const QRectF box(x, y, metrics.horizontalAdvance(text), metrics.height());
    // The same size in pixels on this surface, whatever its resolution.
    QFont font = Font;
    // Point sizes depend on the resolution: 9 points at a reference of 96 dpi are 12 pixels, and
    // on a 1200 dpi device 0.72 points give the same 12. Pixel sizes need no change.
    if (font.pixelSize() <= 0)
        font.setPointSizeF(font.pointSizeF() * RasterReference().logicalDpiY() /
                           Painter.device()->logicalDpiY());
    Painter.fillRect(box, Brush);
    Painter.setFont(font);
    Painter.setPen(FontColor);
    Painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
