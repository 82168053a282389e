#include "ImageCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

TImageCanvas::TImageCanvas(QImage& image)
    : Image(image),
      Bits(image.isNull() ? nullptr : reinterpret_cast<quint32*>(image.bits())),
      Stride(image.isNull() ? 0 : image.bytesPerLine() / 4),
      W(image.width()),
      H(image.height())
{
}

void TImageCanvas::SetFont(const QFont& font, TColor color)
{
    Font = font;
    FontColor = QColor::fromRgb(ToArgb(color));
}

void TImageCanvas::Span(int y, int x0, int x1, quint32 color)
{
    if (y < 0 || y >= H)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, W);
    if (x0 >= x1)
        return;
    std::fill(Bits + y * Stride + x0, Bits + y * Stride + x1, color);
}

void TImageCanvas::FillRect(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const int y0 = std::max(top, 0), y1 = std::min(bottom, H);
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
// being the start plus d_minor * t / len rounded half up. Only the steps
// inside the image are visited, and the rounding makes the result the same
// whatever part is clipped.
void TImageCanvas::Line(int x0, int y0, int x1, int y1)
{
    if (Bits == nullptr)
        return;
    const qint64 dx = qint64(x1) - x0, dy = qint64(y1) - y0;
    const qint64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0)
        return;
    const bool xMajor = adx >= ady;
    // Major axis: position m0, direction sm, length len, extent lim.
    const qint64 len = xMajor ? adx : ady;
    const qint64 m0 = xMajor ? x0 : y0;
    const int sm = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const qint64 lim = xMajor ? W : H;
    const qint64 n0 = xMajor ? y0 : x0;   // minor start
    const qint64 dn = xMajor ? dy : dx;   // minor delta
    const qint64 nlim = xMajor ? H : W;

    qint64 tmin, tmax;
    if (sm > 0) {
        tmin = std::max<qint64>(0, -m0);
        tmax = std::min<qint64>(len - 1, lim - 1 - m0);
    } else {
        tmin = std::max<qint64>(0, m0 - (lim - 1));
        tmax = std::min<qint64>(len - 1, m0);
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
        if (n >= 0 && n < nlim) {
            if (xMajor)
                Bits[n * Stride + m] = Pen;
            else
                Bits[m * Stride + n] = Pen;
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

void TImageCanvas::Polyline(const TPixel* points, int n)
{
    if (n < 1)
        return;
    MoveTo(points[0].X, points[0].Y);
    for (int i = 1; i < n; ++i)
        LineTo(points[i].X, points[i].Y);
}

// Filled with the even-odd rule: on each row y the pixels x with
// ceil(a) <= x < ceil(b) between successive edge crossings a, b (an edge
// counts on the rows from its upper end up to, not including, its lower
// end); then the closed outline in the pen colour.
void TImageCanvas::Polygon(const TPixel* points, int n)
{
    if (n < 1 || Bits == nullptr)
        return;
    int ymin = points[0].Y, ymax = points[0].Y;
    for (int i = 1; i < n; ++i) {
        ymin = std::min(ymin, points[i].Y);
        ymax = std::max(ymax, points[i].Y);
    }
    const int y0 = std::max(ymin, 0), y1 = std::min(ymax, H - 1);
    if (y0 <= y1 && n >= 3) {
        double small[8];
        std::vector<double> big;
        double* xs = small;
        if (n > 8) {
            big.resize(n);
            xs = big.data();
        }
        for (int y = y0; y <= y1; ++y) {
            int k = 0;
            for (int i = 0; i < n; ++i) {
                const TPixel a = points[i];
                const TPixel b = points[i + 1 == n ? 0 : i + 1];
                if (a.Y == b.Y)
                    continue;
                const bool down = a.Y < b.Y;
                const int top = down ? a.Y : b.Y, bottom = down ? b.Y : a.Y;
                if (y < top || y >= bottom)
                    continue;
                xs[k++] = a.X + (double(y) - a.Y) * (double(b.X) - a.X) / (double(b.Y) - a.Y);
            }
            std::sort(xs, xs + k);
            for (int i = 0; i + 1 < k; i += 2) {
                const double l = std::ceil(xs[i]), r = std::ceil(xs[i + 1]);
                const int li = l < -1 ? -1 : (l > W ? W : int(l));
                const int ri = r < -1 ? -1 : (r > W ? W : int(r));
                Span(y, li, ri, Brush);
            }
        }
    }
    MoveTo(points[0].X, points[0].Y);
    for (int i = 1; i < n; ++i)
        LineTo(points[i].X, points[i].Y);
    LineTo(points[0].X, points[0].Y);
}

void TImageCanvas::Rect(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (qint64(right) - left < 1 || qint64(bottom) - top < 1 || Bits == nullptr)
        return;
    Span(top, left, right, Pen);
    for (int y = std::max(top + 1, 0); y < std::min(bottom - 1, H); ++y) {
        Span(y, left, left + 1, Pen);
        Span(y, left + 1, right - 1, Brush);
        if (right - 1 > left)
            Span(y, right - 1, right, Pen);
    }
    if (bottom - 1 > top)
        Span(bottom - 1, left, right, Pen);
}

void TImageCanvas::Rectangle(int left, int top, int right, int bottom)
{
    Rect(left, top, right, bottom);
}

void TImageCanvas::TextOut(int x, int y, const QString& text)
{
    if (Image.isNull() || text.isEmpty())
        return;
    QFont font = Font;
    if (FontScale != 1.0) {
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * FontScale))));
        else
            font.setPointSizeF(font.pointSizeF() * FontScale);
    }
    QPainter painter(&Image);
    painter.setFont(font);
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

// Markers of size 1 cover 2 x 2 pixels of pen colour; inside the image they
// are written without clipping tests.
void TImageCanvas::Markers(const TPixel* centers, std::int64_t n, int size)
{
    if (Bits == nullptr)
        return;
    if (size == 1) {
        const quint32 pen = Pen;
        for (std::int64_t i = 0; i < n; ++i) {
            const int x = centers[i].X - 1, y = centers[i].Y - 1;
            if (unsigned(x) < unsigned(W - 1) && unsigned(y) < unsigned(H - 1)) {
                quint32* p = Bits + y * Stride + x;
                p[0] = pen;
                p[1] = pen;
                p[Stride] = pen;
                p[Stride + 1] = pen;
            } else {
                Rect(x, y, x + 2, y + 2);
            }
        }
        return;
    }
    for (std::int64_t i = 0; i < n; ++i) {
        const TPixel p = centers[i];
        Rect(p.X - size, p.Y - size, p.X + size, p.Y + size);
    }
}

void TImageCanvas::MarkersAndPolyline(const TPixel* points, std::int64_t n, int size)
{
    if (n < 1)
        return;
    Rect(points[0].X - size, points[0].Y - size, points[0].X + size, points[0].Y + size);
    for (std::int64_t i = 1; i < n; ++i) {
        const TPixel p = points[i];
        Rect(p.X - size, p.Y - size, p.X + size, p.Y + size);
        Line(points[i - 1].X, points[i - 1].Y, p.X, p.Y);
    }
    PenPos = points[n - 1];
}

void TImageCanvas::MeshLines(const TPixel* points, int columns, int rows)
{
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
    if (columns > 0 && rows > 0)
        PenPos = points[static_cast<std::int64_t>(rows) * columns - 1];
}
