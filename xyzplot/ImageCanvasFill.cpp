// The image canvas's polygon fill: the exact integer fill, the general fill for
// polygons outside its bounds, and on processors with AVX a fill of four-cornered
// polygons with the four edges side by side.

#include "ImageCanvas.h"

#include "CpuForm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Sorts a few values in place.
void SortFew(int* v, int n)
{
    for (int i = 1; i < n; ++i) {
        const int x = v[i];
        int j = i;
        for (; j > 0 && v[j - 1] > x; --j)
            v[j] = v[j - 1];
        v[j] = x;
    }
}

// Floor of a / b for b > 0.
qint64 FloorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

#if defined(__x86_64__)
// The fill of a four-cornered polygon (a surface's cell), its four edges in
// the lanes of one register: the crossings are computed exactly as the
// general fill computes them, one rounding per operation in the same order,
// and their ceilings are sorted without branches. Rows y0..y1.
__attribute__((target("avx"))) void FillQuadAvx(quint32* bits, qsizetype stride, int w, const TPixel* p,
                                                int y0, int y1, quint32 brush)
{
    // Edge i runs from corner i (a) to corner i + 1 (b).
    const __m256d ax = _mm256_set_pd(p[3].X, p[2].X, p[1].X, p[0].X);
    const __m256d ay = _mm256_set_pd(p[3].Y, p[2].Y, p[1].Y, p[0].Y);
    const __m256d bx = _mm256_set_pd(p[0].X, p[3].X, p[2].X, p[1].X);
    const __m256d by = _mm256_set_pd(p[0].Y, p[3].Y, p[2].Y, p[1].Y);
    const __m256d dx = _mm256_sub_pd(bx, ax), dy = _mm256_sub_pd(by, ay);
    const __m256d top = _mm256_min_pd(ay, by), bottom = _mm256_max_pd(ay, by);
    const __m256d none = _mm256_set1_pd(std::numeric_limits<double>::infinity());
    const double right = w;
    quint32 brushBits[8];
    std::fill(brushBits, brushBits + 8, brush);
    const __m256 fill = _mm256_loadu_ps(reinterpret_cast<const float*>(brushBits));
    for (int y = y0; y <= y1; ++y) {
        const __m256d yv = _mm256_set1_pd(y);
        // An edge counts on the rows from its upper end up to its lower end.
        const __m256d counts = _mm256_and_pd(_mm256_cmp_pd(top, yv, _CMP_LE_OQ), _mm256_cmp_pd(yv, bottom, _CMP_LT_OQ));
        const int mask = _mm256_movemask_pd(counts);
        if (mask == 0)
            continue;
        __m256d x = _mm256_add_pd(ax, _mm256_div_pd(_mm256_mul_pd(_mm256_sub_pd(yv, ay), dx), dy));
        x = _mm256_round_pd(x, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
        x = _mm256_or_pd(_mm256_and_pd(counts, x), _mm256_andnot_pd(counts, none));
        alignas(32) double c[4];
        _mm256_store_pd(c, x);
        // Sorting network; edges that do not count sort last.
        const auto order = [](double& u, double& v) {
            const double lo = u < v ? u : v, hi = u < v ? v : u;
            u = lo;
            v = hi;
        };
        order(c[0], c[1]);
        order(c[2], c[3]);
        order(c[0], c[2]);
        order(c[1], c[3]);
        order(c[1], c[2]);
        const int k = __builtin_popcount(unsigned(mask));
        quint32* row = bits + y * stride;
        for (int i = 0; i + 1 < k; i += 2) {
            // Clamped to [-1, w] as the general fill does, then to the row.
            const int l = c[i] < -1 ? -1 : (c[i] > right ? w : int(c[i]));
            const int r = c[i + 1] < -1 ? -1 : (c[i + 1] > right ? w : int(c[i + 1]));
            const int x0 = std::max(l, 0), x1 = std::min(r, w);
            if (x0 + 8 <= w && x1 - x0 <= 8) {
                // Up to eight pixels in one go: the eight from x0, those in
                // [x0, x1) replaced by the brush (bitwise, as floats).
                const __m256 lane = _mm256_set_ps(7, 6, 5, 4, 3, 2, 1, 0);
                const __m256 in = _mm256_cmp_ps(lane, _mm256_set1_ps(float(x1 - x0)), _CMP_LT_OQ);
                float* at = reinterpret_cast<float*>(row + x0);
                const __m256 old = _mm256_loadu_ps(at);
                _mm256_storeu_ps(at, _mm256_or_ps(_mm256_and_ps(in, fill), _mm256_andnot_ps(in, old)));
                continue;
            }
            for (int x = x0; x < x1; ++x)
                row[x] = brush;
        }
    }
}
#endif

}   // namespace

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
    // Outline pixels reach from ymin - lead to ymax - lead + width - 1, the
    // fill from ymin to ymax - 1 (no edge counts on row ymax): a polygon
    // wholly off this canvas's rows only moves the pen.
    const int lead = PenWidth / 2;
    if (qint64(ymax) - lead + PenWidth <= RowBegin || qint64(ymin) - lead >= RowEnd) {
        PenPos = points[0];
        return;
    }
    const int y0 = std::max(ymin, RowBegin), y1 = std::min(ymax - 1, RowEnd - 1);
    if (y0 <= y1 && n >= 3) {
#if defined(__x86_64__)
        if (n == 4 && CpuForm() >= TCpuForm::Avx)
            FillQuadAvx(Bits, Stride, W, points, y0, y1, Brush);
        else
#endif
        if (!FillPolygonExact(points, n, y0, y1))
            FillPolygonGeneral(points, n, y0, y1);
    }
    for (int i = 1; i < n; ++i)
        Line(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
    Line(points[n - 1].X, points[n - 1].Y, points[0].X, points[0].Y);
    PenPos = points[0];
}

// The fill in integers, each edge stepped from row to row. On row y an edge
// from (xa, ya) to (xb, yb), ya < yb, crosses at xa + (y - ya) * dx / dy;
// the span needs its ceiling, which the floor quotient and remainder give
// exactly. With every coordinate within 2^20 this is the ceiling of the
// crossing computed in doubles as the general fill does: the two differ by
// less than 2^-30, and a crossing that is not whole lies at least 1/dy >=
// 2^-21 from the next whole number. Returns false, drawing nothing, for
// other polygons.
bool TImageCanvas::FillPolygonExact(const TPixel* points, int n, int y0, int y1)
{
    constexpr int MaxEdges = 8;
    constexpr int Bound = 1 << 20;
    if (n > MaxEdges)
        return false;
    int xmin = points[0].X, xmax = points[0].X;
    for (int i = 0; i < n; ++i) {
        if (points[i].X < -Bound || points[i].X > Bound || points[i].Y < -Bound || points[i].Y > Bound)
            return false;
        xmin = std::min(xmin, points[i].X);
        xmax = std::max(xmax, points[i].X);
    }
    // Filled pixels lie in [xmin, xmax): the crossings lie between the corners.
    const int bx0 = std::max(xmin, 0), bx1 = std::min(xmax - 1, W - 1);
    if (bx1 < bx0)
        return true;

    struct Edge {
        int First, Last;   // rows it crosses on this canvas
        int X, DY, DQ, DR;
        qint64 Q, R;       // crossing on row First: X + Q + (R > 0)
        int At() const { return int(X + Q + (R != 0)); }
        void Step()
        {
            Q += DQ;
            R += DR;
            if (R >= DY) {
                R -= DY;
                ++Q;
            }
        }
    };
    Edge edges[MaxEdges];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        TPixel a = points[i], b = points[i + 1 == n ? 0 : i + 1];
        if (a.Y == b.Y)
            continue;
        if (a.Y > b.Y)
            std::swap(a, b);
        const int first = std::max(a.Y, y0), last = std::min(b.Y - 1, y1);
        if (first > last)
            continue;
        Edge& e = edges[m++];
        e.First = first;
        e.Last = last;
        e.X = a.X;
        const int dy = b.Y - a.Y, dx = b.X - a.X;
        e.DY = dy;
        // floor(dx / dy) and its remainder, without dividing in the usual cases.
        if (dy == 1) {
            e.DQ = dx;
            e.DR = 0;
        } else if (dx >= 0 && dx < dy) {
            e.DQ = 0;
            e.DR = dx;
        } else if (dx < 0 && dx >= -dy) {
            e.DQ = -1;
            e.DR = dx + dy;
        } else {
            e.DQ = int(FloorDiv(dx, dy));
            e.DR = dx - e.DQ * dy;
        }
        if (first == a.Y) {
            e.Q = 0;
            e.R = 0;
        } else {
            const qint64 num = (qint64(first) - a.Y) * dx;
            e.Q = FloorDiv(num, dy);
            e.R = num - e.Q * dy;
        }
    }
    if (m == 0)
        return true;

    // Short polygons (nearly all cells of a surface): each edge writes its
    // crossings into the rows, then each row is filled.
    constexpr int MaxRows = 32;
    const int rows = y1 - y0 + 1;
    if (rows <= MaxRows) {
        int count[MaxRows];
        int xs[MaxRows][MaxEdges];
        std::fill(count, count + rows, 0);
        for (int j = 0; j < m; ++j) {
            Edge& e = edges[j];
            for (int y = e.First; y <= e.Last; ++y) {
                const int r = y - y0;
                xs[r][count[r]++] = e.At();
                e.Step();
            }
        }
        for (int r = 0; r < rows; ++r) {
            const int k = count[r];
            int* x = xs[r];
            if (k == 2) {
                Span(y0 + r, std::min(x[0], x[1]), std::max(x[0], x[1]), Brush);
                continue;
            }
            SortFew(x, k);
            for (int i = 0; i + 1 < k; i += 2)
                Span(y0 + r, x[i], x[i + 1], Brush);
        }
        return true;
    }

    int xs[MaxEdges];
    for (int y = y0; y <= y1; ++y) {
        int k = 0;
        for (int j = 0; j < m; ++j) {
            Edge& e = edges[j];
            if (y < e.First || y > e.Last)
                continue;
            xs[k++] = e.At();
            e.Step();
        }
        SortFew(xs, k);
        for (int i = 0; i + 1 < k; i += 2)
            Span(y, xs[i], xs[i + 1], Brush);
    }
    return true;
}

void TImageCanvas::FillPolygonGeneral(const TPixel* points, int n, int y0, int y1)
{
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
