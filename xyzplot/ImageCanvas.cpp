#include "ImageCanvas.h"

#include "ColorCover.h"
#include "CoverMask.h"
#include "TwoThreads.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

TImageCanvas::TImageCanvas(QImage& image)
    : Image(image),
      Bits(image.isNull() ? nullptr : reinterpret_cast<quint32*>(image.bits())),
      Stride(image.isNull() ? 0 : image.bytesPerLine() / 4),
      W(image.width()),
      H(image.height()),
      RowBegin(0),
      RowEnd(image.height())
{
}

void TImageCanvas::SetFont(const QFont& font, TColor color)
{
    Font = font;
    FontColor = QColor::fromRgb(ToArgb(color));
}

void TImageCanvas::SetPenWidth(int width)
{
    PenWidth = std::max(width, 1);
}

void TImageCanvas::Span(int y, int x0, int x1, quint32 color)
{
    if (y < RowBegin || y >= RowEnd)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, W);
    if (x0 >= x1)
        return;
    std::fill(Bits + y * Stride + x0, Bits + y * Stride + x1, color);
}

void TImageCanvas::FillRect(int left, int top, int right, int bottom)
{
    if (Bits == nullptr)
        return;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const int y0 = std::max(top, RowBegin), y1 = std::min(bottom, RowEnd);
    for (int y = y0; y < y1; ++y)
        Span(y, left, right, Brush);
}

void TImageCanvas::MoveTo(int x, int y)
{
    PenPos = {x, y};
}

void TImageCanvas::LineTo(int x, int y)
{
    Line(PenPos.X, PenPos.Y, x, y);
    PenPos = {x, y};
}

// Pixels of a line from (x0, y0) to (x1, y1) without the end pixel: along
// the major axis every step t = 0..len-1 sets one pixel, the minor coordinate
// being the start plus d_minor * t / len rounded half up. A wider pen sets
// PenWidth pixels across the major axis, from the minor coordinate less
// PenWidth / 2; the end pixel's column (or row) stays undrawn. Only the steps
// that reach this canvas's part of the image are visited, and the rounding
// makes the result the same whatever part is clipped.
void TImageCanvas::Line(int x0, int y0, int x1, int y1)
{
    // A one-pixel line with both ends on this canvas's part of the image
    // (most lines of a plot): the same steps without clipping.
    if (PenWidth != 1 || x0 < 0 || x0 >= W || x1 < 0 || x1 >= W || y0 < RowBegin || y0 >= RowEnd ||
        y1 < RowBegin || y1 >= RowEnd) {
        ClippedLine(x0, y0, x1, y1);
        return;
    }
    const int dx = x1 - x0, dy = y1 - y0;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const qint64 len = xMajor ? adx : ady, den = 2 * len, step = 2 * qint64(xMajor ? dy : dx);
    const qint64 major = xMajor ? (dx > 0 ? 1 : -1) : (dy > 0 ? Stride : -Stride);
    const qint64 minor = xMajor ? Stride : 1;
    quint32* p = Bits + y0 * Stride + x0;
    const quint32 pen = Pen;
    qint64 rem = len;
    if (step >= 0) {
        for (qint64 t = 0; t < len; ++t) {
            *p = pen;
            p += major;
            rem += step;
            const bool carry = rem >= den;
            rem -= carry ? den : 0;
            p += carry ? minor : 0;
        }
    } else {
        for (qint64 t = 0; t < len; ++t) {
            *p = pen;
            p += major;
            rem += step;
            const bool borrow = rem < 0;
            rem += borrow ? den : 0;
            p -= borrow ? minor : 0;
        }
    }
}

void TImageCanvas::ClippedLine(int x0, int y0, int x1, int y1)
{
    if (Bits == nullptr)
        return;
    // A step at row y sets rows y - lead .. y - lead + PenWidth - 1 (x-major) or row y
    // alone: a line wholly above or below this canvas's rows sets nothing.
    const int lead = PenWidth / 2;
    if (qint64(std::max(y0, y1)) - lead + PenWidth <= RowBegin || qint64(std::min(y0, y1)) - lead >= RowEnd)
        return;
    const qint64 dx = qint64(x1) - x0, dy = qint64(y1) - y0;
    const qint64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0)
        return;
    const bool xMajor = adx >= ady;
    // Major axis: position m0, direction sm, length len, drawn range [mlo, mhi).
    const qint64 len = xMajor ? adx : ady;
    const qint64 m0 = xMajor ? x0 : y0;
    const int sm = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const qint64 mlo = xMajor ? 0 : RowBegin, mhi = xMajor ? W : RowEnd;
    // Minor axis: start n0, delta dn, drawn range [klo, khi).
    const qint64 n0 = xMajor ? y0 : x0;
    const qint64 dn = xMajor ? dy : dx;
    const qint64 klo = xMajor ? RowBegin : 0, khi = xMajor ? RowEnd : W;
    // A step at minor coordinate n sets [n - lead, n - lead + width).
    const int width = PenWidth;
    const qint64 nlo = klo + lead - width + 1, nhi = khi - 1 + lead;

    qint64 tmin, tmax;
    if (sm > 0) {
        tmin = std::max<qint64>(0, mlo - m0);
        tmax = std::min<qint64>(len - 1, mhi - 1 - m0);
    } else {
        tmin = std::max<qint64>(0, m0 - (mhi - 1));
        tmax = std::min<qint64>(len - 1, m0 - mlo);
    }
    if (tmin > tmax)
        return;

    // minor(t) = n0 + floor((2*dn*t + len) / (2*len)). A line that starts
    // inside the image begins at t = 0; one that starts far out needs more
    // than 64 bits for its first numerator.
    const qint64 den = 2 * len;
    qint64 q = 0, rem = len;
    if (tmin != 0) {
        __extension__ typedef __int128 Wide;
        const Wide num = Wide(2 * dn) * tmin + len;
        q = qint64(num / den);
        rem = qint64(num % den);
        if (rem < 0) {
            rem += den;
            --q;
        }
    }
    qint64 n = n0 + q;
    qint64 m = m0 + sm * tmin;
    const qint64 step = 2 * dn;
    for (qint64 t = tmin; t <= tmax; ++t) {
        if (n >= nlo && n <= nhi) {
            if (width == 1) {
                if (xMajor)
                    Bits[n * Stride + m] = Pen;
                else
                    Bits[m * Stride + n] = Pen;
            } else if (xMajor) {
                const qint64 top = std::max<qint64>(n - lead, klo);
                const qint64 bottom = std::min<qint64>(n - lead + width, khi);
                for (qint64 y = top; y < bottom; ++y)
                    Bits[y * Stride + m] = Pen;
            } else {
                Span(int(m), int(n - lead), int(n - lead + width), Pen);
            }
        }
        m += sm;
        rem += step;
        if (rem >= den) {
            rem -= den;
            ++n;
        } else if (rem < 0) {
            rem += den;
            --n;
        }
    }
}

// The pen's ring, PenWidth pixels wide, lies inside the rectangle; the brush
// fills the rest.
void TImageCanvas::Rect(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (qint64(right) - left < 1 || qint64(bottom) - top < 1 || Bits == nullptr)
        return;
    const int w = PenWidth;
    for (int y = std::max(top, RowBegin); y < std::min(bottom, RowEnd); ++y) {
        if (qint64(y) - top < w || qint64(bottom) - y <= w) {
            Span(y, left, right, Pen);
        } else {
            const int innerLeft = int(std::min<qint64>(qint64(left) + w, right));
            const int innerRight = int(std::max<qint64>(qint64(right) - w, innerLeft));
            Span(y, left, innerLeft, Pen);
            Span(y, innerLeft, innerRight, Brush);
            Span(y, innerRight, right, Pen);
        }
    }
}

void TImageCanvas::Marker(TPixel p, TMarkerBox box)
{
    const int left = p.X - box.Lead, top = p.Y - box.Lead;
    Rect(left, top, left + box.Side, top + box.Side);
}

void TImageCanvas::Rectangle(int left, int top, int right, int bottom)
{
    Rect(left, top, right, bottom);
}

void TImageCanvas::TextOut(int x, int y, const QString& text)
{
    if (Image.isNull() || text.isEmpty())
        return;
    QPainter painter(&Image);
    painter.setFont(Font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int w = metrics.horizontalAdvance(text), h = metrics.height();
    // Text wholly outside the image draws nothing (and far positions would
    // overflow the rectangle's arithmetic).
    if (x >= Image.width() || y >= Image.height() || qint64(x) + w <= 0 || qint64(y) + h <= 0)
        return;
    const QRect box(x, y, w, h);
    painter.fillRect(box, QColor::fromRgb(Brush));
    painter.setPen(FontColor);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// The four pixels of a marker two pixels on a side whose top-left pixel is p.
static inline void Put2x2(quint32* p, qsizetype stride, quint32 color)
{
    p[0] = color;
    p[1] = color;
    p[stride] = color;
    p[stride + 1] = color;
}

// Markers two pixels on a side are pen only; inside the image they are
// written without clipping tests.
void TImageCanvas::Markers(const TPixel* centers, std::int64_t n, TMarkerBox box)
{
    if (Bits == nullptr)
        return;
    if (box.Side == 2) {
        const quint32 pen = Pen;
        for (std::int64_t i = 0; i < n; ++i) {
            const int x = centers[i].X - box.Lead, y = centers[i].Y - box.Lead;
            if (x >= 0 && x < W - 1 && y >= RowBegin && y < RowEnd - 1) {
                Put2x2(Bits + y * Stride + x, Stride, pen);
            } else {
                Rect(x, y, x + 2, y + 2);
            }
        }
        return;
    }
    for (std::int64_t i = 0; i < n; ++i)
        Marker(centers[i], box);
}

// Markers whose pen ring covers them whole (Side <= 2 x PenWidth) give every pixel
// they cover the pen colour, whatever their order. Many of them are projected on two
// threads, each marking its half in a cover mask of its own; the two masks then paint
// the pen colour onto the image, each thread a half of the rows. Few of them are drawn
// straight onto the image.
void TImageCanvas::ProjectedMarkers(const TProjector& proj, const TXYZPoint* points, std::int64_t n,
                                    TMarkerBox box)
{
    if (Bits == nullptr || n <= 0)
        return;
    constexpr std::int64_t MaskFrom = 4096;
    const bool split = SplitInTwo(n);
    if (box.Side <= 0 || box.Side > 2 * PenWidth || box.Side > TCoverMask::SideLimit || (n < MaskFrom && !split)) {
        TPlotCanvas::ProjectedMarkers(proj, points, n, box);
        return;
    }
    static thread_local TCoverMask callersMasks[2];
    TCoverMask* const masks = callersMasks;   // the caller's thread's, also for the second thread
    masks[0].Reset(W, H, box.Side);
    masks[1].Reset(split ? W : 0, split ? H : 0, box.Side);
    InTwoParts(n, [&](int part, int parts) {
        TCoverMask& mask = masks[part];
        constexpr std::int64_t Piece = 1024;
        TPixel pixels[Piece];
        const std::int64_t end = PartBegin(n, part + 1, parts);
        for (std::int64_t i = PartBegin(n, part, parts); i < end; i += Piece) {
            const std::int64_t m = std::min(Piece, end - i);
            proj.Pixels(points + i, m, pixels);
            mask.Cover(pixels, m, box.Lead);
        }
    });
    const TCoverMask* other = masks[1].Height > 0 ? &masks[1] : nullptr;
    InTwoParts(other != nullptr ? n : 0, [&](int part, int parts) {
        const int rows = RowEnd - RowBegin;
        masks[0].Paint(Bits, Stride, RowBegin + int(PartBegin(rows, part, parts)),
                       RowBegin + int(PartBegin(rows, part + 1, parts)), Pen, other);
    });
}

void TImageCanvas::MarkersAndPolyline(const TPixel* points, std::int64_t n, TMarkerBox box)
{
    if (n < 1)
        return;
    Marker(points[0], box);
    for (std::int64_t i = 1; i < n; ++i) {
        Marker(points[i], box);
        Line(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
    }
    PenPos = points[n - 1];
}

template <typename Draw>
void TImageCanvas::InBands(const TPixel* points, std::int64_t n, int stride, std::int64_t work, Draw draw)
{
    if (!SplitInTwo(work) || Bits == nullptr || RowEnd - RowBegin < 2) {
        draw(*this);
        return;
    }
    // The split row: half of the points lie above it.
    std::vector<std::int64_t> perRow(size_t(RowEnd - RowBegin), 0);
    for (std::int64_t i = 0; i < n; ++i)
        ++perRow[size_t(std::clamp(points[i * stride].Y, RowBegin, RowEnd - 1) - RowBegin)];
    int split = RowBegin + 1;
    for (std::int64_t above = perRow[0]; split < RowEnd - 1 && 2 * above < n; ++split)
        above += perRow[size_t(split - RowBegin)];
    InTwoParts(work, [&](int part, int parts) {
        if (parts == 1) {
            draw(*this);
            return;
        }
        TImageCanvas band(*this);
        (part == 0 ? band.RowEnd : band.RowBegin) = split;
        draw(band);
    });
}

// Each thread owns a band of rows and draws every marker in order there, so
// that overlapping markers of different colours overlap as on one thread.
void TImageCanvas::ColoredMarkers(const TPixel* centers, const TColor* colors, const TMarkerBox* boxes,
                                  std::int64_t n, TMarkerBox box)
{
    if (Bits == nullptr || n <= 0)
        return;
    // The split row from every 16th point: any row gives the same picture.
    constexpr int Sample = 16;
    InBands(centers, (n + Sample - 1) / Sample, Sample, n,
            [&](TImageCanvas& canvas) { canvas.ColoredMarkersHere(centers, colors, boxes, n, box); });
}

void TImageCanvas::ColoredMarkersHere(const TPixel* centers, const TColor* colors, const TMarkerBox* boxes,
                                      std::int64_t n, TMarkerBox box)
{
    const quint32 pen = Pen, brush = Brush;
    // Two pixels on a side and wholly inside the band: written without clipping.
    const unsigned spanX = unsigned(std::max(W - 1, 0));
    const quint64 spanY = quint64(std::max(RowEnd - RowBegin - 1, 0));
    quint32* const origin = Bits + qsizetype(RowBegin) * Stride;
    for (std::int64_t i = 0; i < n; ++i) {
        const TMarkerBox b = boxes != nullptr ? boxes[i] : box;
        if (b.Side <= 0)
            continue;
        const int x = centers[i].X - b.Lead, y = centers[i].Y - b.Lead;
        if (y >= RowEnd || qint64(y) + b.Side <= RowBegin)
            continue;   // another band's
        if (colors == nullptr) {
            Rect(x, y, x + b.Side, y + b.Side);
            continue;
        }
        const quint32 c = ToArgb(colors[i]);
        const qint64 row = qint64(y) - RowBegin;
        if (b.Side == 2 && unsigned(x) < spanX && quint64(row) < spanY) {
            Put2x2(origin + row * Stride + x, Stride, c);
        } else {
            Pen = Brush = c;
            Rect(x, y, x + b.Side, y + b.Side);
        }
    }
    Pen = colors != nullptr && n > 0 ? ToArgb(colors[n - 1]) : pen;
    Brush = colors != nullptr && n > 0 ? ToArgb(colors[n - 1]) : brush;
}

// Many markers of one size: two threads, each projecting half of the points a piece at
// a time into a colour cover of its own, the second half numbered after the first; then
// the covers paint the last marker's colour over each pixel, each thread half of the
// rows: the picture of one thread drawing them all in order. Few or large markers are
// drawn one by one in order.
void TImageCanvas::ProjectedColoredMarkers(const TProjector& proj, const TXYZPointSet& set,
                                           const TValueColors& colors, std::int64_t n, TMarkerBox box)
{
    if (Bits == nullptr || n <= 0 || box.Side <= 0)
        return;
    constexpr std::int64_t CoverFrom = 4096;
    const bool split = SplitInTwo(n);
    if ((n < CoverFrom && !split) || n > TColorCover::CountLimit || box.Side > TColorCover::SideLimit) {
        TPlotCanvas::ProjectedColoredMarkers(proj, set, colors, n, box);
        return;
    }
    static thread_local TColorCover callersCovers[2];
    TColorCover* const covers = callersCovers;   // the caller's thread's, also for the second thread
    const int w = W, h = H, side = box.Side, lead = box.Lead;
    bool inTwo = false;
    InTwoParts(n, [&](int part, int parts) {
        TColorCover& cover = covers[part];
        cover.Reset(w, h, side);
        if (parts == 2 && part == 1)
            inTwo = true;
        constexpr std::int64_t Piece = 1024;
        TPixel at[Piece];
        std::uint16_t codes[Piece];
        const std::int64_t end = PartBegin(n, part + 1, parts);
        for (std::int64_t i = PartBegin(n, part, parts); i < end; i += Piece) {
            const std::int64_t m = std::min(Piece, end - i);
            proj.Pixels(set.Points + i, m, at);
            if (set.ColorBy == cbZ) {
                for (std::int64_t k = 0; k < m; ++k)
                    codes[k] = std::uint16_t(colors.Code(set.Points[i + k].Z));
            } else {
                for (std::int64_t k = 0; k < m; ++k)
                    codes[k] = std::uint16_t(colors.Code(set.Values[i + k]));
            }
            cover.Cover(at, codes, i, m, lead);
        }
    });
    static_assert(TValueColors::Steps < (1 << TColorCover::CodeBits), "every code fits beside the number");
    quint32 palette[TValueColors::Steps + 1];
    for (int code = 0; code <= TValueColors::Steps; ++code)
        palette[code] = ToArgb(colors.ByCode(code));
    const TColorCover* other = inTwo ? &covers[1] : nullptr;
    InTwoParts(inTwo ? n : 0, [&](int part, int parts) {
        const int rows = RowEnd - RowBegin;
        covers[0].Paint(Bits, Stride, RowBegin + int(PartBegin(rows, part, parts)),
                        RowBegin + int(PartBegin(rows, part + 1, parts)), palette, other);
    });
    TColor last;
    PointColorsIn(set, colors, n - 1, n, &last);
    Pen = Brush = ToArgb(last);
}

void TImageCanvas::FilledPolygons(const TPixel* corners, const TColor* fills, std::int64_t n, int sides)
{
    if (n <= 0 || sides <= 0)
        return;
    InBands(corners, n, sides, n * sides, [&](TImageCanvas& canvas) {
        for (std::int64_t i = 0; i < n; ++i) {
            canvas.Brush = ToArgb(fills[i]);
            canvas.Polygon(corners + i * sides, sides);
        }
    });
    Brush = ToArgb(fills[n - 1]);
    PenPos = corners[(n - 1) * sides];
}

void TImageCanvas::MeshLines(const TPixel* points, int columns, int rows)
{
    if (columns <= 0 || rows <= 0)
        return;
    // One thread: split by image rows, each thread walks every line and the set-up
    // costs more than the halved drawing saves (measured on two cores).
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::int64_t i = c + static_cast<std::int64_t>(r) * columns;
            const TPixel p = points[i];
            if (r < rows - 1)
                Line(p.X, p.Y, points[i + columns].X, points[i + columns].Y);
            if (c < columns - 1)
                Line(p.X, p.Y, points[i + 1].X, points[i + 1].Y);
        }
    }
    PenPos = points[static_cast<std::int64_t>(rows) * columns - 1];
}

// Each band's thread walks the cells in order straight from the corners, without
// gathering them first; a cell off its rows costs it only the test.
void TImageCanvas::SurfaceCells(const TPixel* corners, int columns, int rows, TCellOrder order)
{
    if (columns < 2 || rows < 2)
        return;
    const std::int64_t cells = std::int64_t(columns - 1) * (rows - 1), points = std::int64_t(columns) * rows;
    constexpr int Sample = 4;   // the split row from every 4th corner: any row gives the same picture
    InBands(corners, (points + Sample - 1) / Sample, Sample, cells * 4, [&](TImageCanvas& canvas) {
        ForEachCell(columns, rows, order, [&](std::int64_t k) {
            const TPixel quad[4] = {corners[k], corners[k + 1], corners[k + 1 + columns], corners[k + columns]};
            canvas.Polygon(quad, 4);
        });
    });
    // The pen where the last cell left it: at its first corner.
    const int c = order.FlipColumns ? 0 : columns - 2, r = order.FlipRows ? 0 : rows - 2;
    PenPos = corners[c + std::int64_t(r) * columns];
}

void TImageCanvas::Polygons(const TPixel* corners, std::int64_t n, int sides)
{
    if (n <= 0 || sides <= 0)
        return;
    InBands(corners, n, sides, n * sides, [&](TImageCanvas& canvas) {
        for (std::int64_t i = 0; i < n; ++i)
            canvas.Polygon(corners + i * sides, sides);
    });
    PenPos = corners[(n - 1) * sides];
}
