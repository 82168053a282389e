// The batch projection, TProjector::Pixels, in a form for each kind of processor:
// plain C++, SSE2, AVX and AVX-512, each giving the pixels of TProjector::Pixel.
// Compiled without fused multiply-adds (see CMakeLists.txt).

#include "CpuForm.h"
#include "XYZGeometry.h"

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#if defined(__x86_64__)
namespace {

// The kernels below project a run of points into the same pixels as
// TProjector::Pixel. The SSE2 form does so with the same operations in the same
// order: the lanes of packed double arithmetic round exactly as single operations
// do (and no multiply-add is formed). The caller has checked that the window has
// width and height.

// TruncPixel of two values: max gives its second operand for NaN, so NaN
// and everything up to -PixelLimit become -PixelLimit.
__m128i TruncPixels(__m128d v)
{
    v = _mm_max_pd(v, _mm_set1_pd(-double(PixelLimit)));
    v = _mm_min_pd(v, _mm_set1_pd(double(PixelLimit)));
    return _mm_cvttpd_epi32(v);
}

// Two points at a time; returns how many points it did.
std::int64_t PixelsSse2(const TProjector& p, const TXYZPoint* points, std::int64_t n, TPixel* out)
{
    const __m128d cx = _mm_set1_pd(p.Center.X), cy = _mm_set1_pd(p.Center.Y), cz = _mm_set1_pd(p.Center.Z);
    const __m128d cphi = _mm_set1_pd(p.CosPhi), sphi = _mm_set1_pd(p.SinPhi);
    const __m128d cth = _mm_set1_pd(p.CosTheta), sth = _mm_set1_pd(p.SinTheta);
    const __m128d cpsi = _mm_set1_pd(p.CosPsi), spsi = _mm_set1_pd(p.SinPsi);
    const __m128d v = _mm_set1_pd(p.VanishingPoint);
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d wxmin = _mm_set1_pd(p.WinXMin), wymin = _mm_set1_pd(p.WinYMin);
    const __m128d wm1 = _mm_set1_pd(p.Wm1), hm1 = _mm_set1_pd(p.Hm1);
    const __m128d w = _mm_set1_pd(p.WinXMax - p.WinXMin), h = _mm_set1_pd(p.WinYMax - p.WinYMin);
    std::int64_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const TXYZPoint* q = points + i;
        const __m128d x = _mm_sub_pd(_mm_set_pd(q[1].X, q[0].X), cx);
        const __m128d y = _mm_sub_pd(_mm_set_pd(q[1].Y, q[0].Y), cy);
        const __m128d z = _mm_sub_pd(_mm_set_pd(q[1].Z, q[0].Z), cz);
        const __m128d x1 = _mm_add_pd(_mm_mul_pd(cphi, x), _mm_mul_pd(sphi, y));
        const __m128d y1 = _mm_sub_pd(_mm_mul_pd(cphi, y), _mm_mul_pd(sphi, x));
        const __m128d x2 = _mm_add_pd(_mm_mul_pd(cth, x1), _mm_mul_pd(sth, z));
        const __m128d z1 = _mm_sub_pd(_mm_mul_pd(cth, z), _mm_mul_pd(sth, x1));
        const __m128d y2 = _mm_add_pd(_mm_mul_pd(cpsi, y1), _mm_mul_pd(spsi, z1));
        const __m128d z2 = _mm_sub_pd(_mm_mul_pd(cpsi, z1), _mm_mul_pd(spsi, y1));
        __m128d px = _mm_xor_pd(x2, sign), py = z2;
        if (p.PerspectiveOn) {
            const __m128d d = _mm_sub_pd(v, y2);
            const __m128d eye = _mm_cmpge_pd(y2, v);   // at or behind the eye: (0, 0)
            px = _mm_andnot_pd(eye, _mm_div_pd(_mm_mul_pd(px, v), d));
            py = _mm_andnot_pd(eye, _mm_div_pd(_mm_mul_pd(py, v), d));
        }
        const __m128d sx = _mm_div_pd(_mm_mul_pd(wm1, _mm_sub_pd(px, wxmin)), w);
        const __m128d sy = _mm_sub_pd(hm1, _mm_div_pd(_mm_mul_pd(hm1, _mm_sub_pd(py, wymin)), h));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi32(TruncPixels(sx), TruncPixels(sy)));
    }
    return i;
}

// The same, four points at a time, for processors with AVX.
__attribute__((target("avx"))) __m128i TruncPixels4(__m256d v)
{
    v = _mm256_max_pd(v, _mm256_set1_pd(-double(PixelLimit)));
    v = _mm256_min_pd(v, _mm256_set1_pd(double(PixelLimit)));
    return _mm256_cvttpd_epi32(v);
}

static_assert(sizeof(TXYZPoint) == 3 * sizeof(double), "points are packed x, y, z");

// x, y and z of four consecutive points, from three loads.
__attribute__((target("avx"))) void Load4(const TXYZPoint* q, __m256d& x, __m256d& y, __m256d& z)
{
    const double* d = reinterpret_cast<const double*>(q);
    const __m256d a = _mm256_loadu_pd(d);       // x0 y0 z0 x1
    const __m256d b = _mm256_loadu_pd(d + 4);   // y1 z1 x2 y2
    const __m256d c = _mm256_loadu_pd(d + 8);   // z2 x3 y3 z3
    const __m256d ac = _mm256_permute2f128_pd(a, c, 0x30);   // x0 y0 y3 z3
    const __m256d m = _mm256_permute2f128_pd(a, c, 0x21);    // z0 x1 z2 x3
    x = _mm256_blend_pd(_mm256_blend_pd(ac, m, 0b1010), b, 0b0100);
    y = _mm256_permute_pd(_mm256_blend_pd(ac, b, 0b1001), 0b0101);
    z = _mm256_blend_pd(_mm256_blend_pd(m, b, 0b0010), ac, 0b1000);
}

// Whether no integer lies in [s - bound, s + bound], or |s| is so large that any value
// that near it is pinned to the same end by TruncPixel: then every value within bound of
// s gives the same pixel. False for NaN.
__attribute__((target("avx"))) __m256d PixelIsSure(__m256d s, __m256d bound)
{
    const __m256d high = _mm256_add_pd(s, bound), low = _mm256_sub_pd(s, bound);
    const __m256d noInteger = _mm256_cmp_pd(_mm256_floor_pd(high), low, _CMP_LT_OQ);
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), s);
    return _mm256_or_pd(noInteger, _mm256_cmp_pd(magnitude, _mm256_set1_pd(8589934592.0), _CMP_GE_OQ));
}

// Four points at a time, for processors with AVX. Divisions are slow, so this form
// divides once per point where Pixel divides up to four times: by the perspective's
// depth once for x and y, and by the window's size through the factor pixels per unit.
// Its screen coordinates then differ from Pixel's by a few units in the last place at
// most (bounded below, with a wide margin); only where an integer lies within that
// bound can the pixel differ, and such points (about one in 10^10) take Pixel itself.
__attribute__((target("avx"))) std::int64_t PixelsAvx(const TProjector& p, const TXYZPoint* points,
                                                      std::int64_t n, TPixel* out)
{
    const __m256d cx = _mm256_set1_pd(p.Center.X), cy = _mm256_set1_pd(p.Center.Y);
    const __m256d cz = _mm256_set1_pd(p.Center.Z);
    const __m256d cphi = _mm256_set1_pd(p.CosPhi), sphi = _mm256_set1_pd(p.SinPhi);
    const __m256d cth = _mm256_set1_pd(p.CosTheta), sth = _mm256_set1_pd(p.SinTheta);
    const __m256d cpsi = _mm256_set1_pd(p.CosPsi), spsi = _mm256_set1_pd(p.SinPsi);
    const __m256d v = _mm256_set1_pd(p.VanishingPoint);
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d wxmin = _mm256_set1_pd(p.WinXMin), wymin = _mm256_set1_pd(p.WinYMin);
    const __m256d hm1 = _mm256_set1_pd(p.Hm1);
    const __m256d kx = _mm256_set1_pd(p.Wm1 / (p.WinXMax - p.WinXMin));
    const __m256d ky = _mm256_set1_pd(p.Hm1 / (p.WinYMax - p.WinYMin));
    // 2^-48: 32 units in the last place, where the two ways of rounding differ by at
    // most about 8 (relative to |k q| and |k (q - min)|) and 2 (relative to |s|).
    const __m256d margin = _mm256_set1_pd(1.0 / 281474976710656.0);
    const bool perspective = p.PerspectiveOn;
    std::int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m256d x, y, z;
        Load4(points + i, x, y, z);
        x = _mm256_sub_pd(x, cx);
        y = _mm256_sub_pd(y, cy);
        z = _mm256_sub_pd(z, cz);
        const __m256d x1 = _mm256_add_pd(_mm256_mul_pd(cphi, x), _mm256_mul_pd(sphi, y));
        const __m256d y1 = _mm256_sub_pd(_mm256_mul_pd(cphi, y), _mm256_mul_pd(sphi, x));
        const __m256d x2 = _mm256_add_pd(_mm256_mul_pd(cth, x1), _mm256_mul_pd(sth, z));
        const __m256d z1 = _mm256_sub_pd(_mm256_mul_pd(cth, z), _mm256_mul_pd(sth, x1));
        const __m256d y2 = _mm256_add_pd(_mm256_mul_pd(cpsi, y1), _mm256_mul_pd(spsi, z1));
        const __m256d z2 = _mm256_sub_pd(_mm256_mul_pd(cpsi, z1), _mm256_mul_pd(spsi, y1));
        __m256d px = _mm256_xor_pd(x2, sign), py = z2;
        if (perspective) {
            const __m256d eye = _mm256_cmp_pd(y2, v, _CMP_GE_OQ);   // at or behind the eye: (0, 0)
            const __m256d r = _mm256_div_pd(v, _mm256_sub_pd(v, y2));
            px = _mm256_andnot_pd(eye, _mm256_mul_pd(px, r));
            py = _mm256_andnot_pd(eye, _mm256_mul_pd(py, r));
        }
        const __m256d sx = _mm256_mul_pd(_mm256_sub_pd(px, wxmin), kx);
        const __m256d ty = _mm256_mul_pd(_mm256_sub_pd(py, wymin), ky);
        const __m256d sy = _mm256_sub_pd(hm1, ty);
        const __m256d boundX = _mm256_mul_pd(
            margin, _mm256_add_pd(_mm256_andnot_pd(sign, _mm256_mul_pd(px, kx)), _mm256_andnot_pd(sign, sx)));
        const __m256d boundY = _mm256_mul_pd(
            margin, _mm256_add_pd(_mm256_add_pd(_mm256_andnot_pd(sign, _mm256_mul_pd(py, ky)),
                                                _mm256_andnot_pd(sign, ty)),
                                  _mm256_andnot_pd(sign, sy)));
        const __m128i tx = TruncPixels4(sx), tyi = TruncPixels4(sy);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi32(tx, tyi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 2), _mm_unpackhi_epi32(tx, tyi));
        const int sure = _mm256_movemask_pd(_mm256_and_pd(PixelIsSure(sx, boundX), PixelIsSure(sy, boundY)));
        if (sure != 0xF) [[unlikely]] {
            for (int k = 0; k < 4; ++k)
                if ((sure & (1 << k)) == 0)
                    out[i + k] = p.Pixel(points[i + k]);
        }
    }
    return i;
}

// The same as PixelsAvx, eight points at a time, for processors with AVX-512. (GCC 12's
// own AVX-512 intrinsics warn of undefined registers they mean to leave undefined.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f"))) __mmask8 PixelIsSure8(__m512d s, __m512d bound)
{
    const __m512d high = _mm512_add_pd(s, bound), low = _mm512_sub_pd(s, bound);
    const __mmask8 noInteger =
        _mm512_cmp_pd_mask(_mm512_roundscale_pd(high, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), low, _CMP_LT_OQ);
    return noInteger | _mm512_cmp_pd_mask(_mm512_abs_pd(s), _mm512_set1_pd(8589934592.0), _CMP_GE_OQ);
}

__attribute__((target("avx512f"))) __m256i TruncPixels8(__m512d v)
{
    v = _mm512_max_pd(v, _mm512_set1_pd(-double(PixelLimit)));
    v = _mm512_min_pd(v, _mm512_set1_pd(double(PixelLimit)));
    return _mm512_cvttpd_epi32(v);
}

// x, y and z of eight consecutive points, from three loads.
__attribute__((target("avx512f"))) void Load8(const TXYZPoint* q, __m512d& x, __m512d& y, __m512d& z)
{
    const double* d = reinterpret_cast<const double*>(q);
    const __m512d a = _mm512_loadu_pd(d), b = _mm512_loadu_pd(d + 8), c = _mm512_loadu_pd(d + 16);
    // The first five or six of each from a and b (elements 0 to 15), the rest from c.
    x = _mm512_permutex2var_pd(_mm512_permutex2var_pd(a, _mm512_setr_epi64(0, 3, 6, 9, 12, 15, 0, 0), b),
                               _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 8 + 2, 8 + 5), c);
    y = _mm512_permutex2var_pd(_mm512_permutex2var_pd(a, _mm512_setr_epi64(1, 4, 7, 10, 13, 0, 0, 0), b),
                               _mm512_setr_epi64(0, 1, 2, 3, 4, 8 + 0, 8 + 3, 8 + 6), c);
    z = _mm512_permutex2var_pd(_mm512_permutex2var_pd(a, _mm512_setr_epi64(2, 5, 8, 11, 14, 0, 0, 0), b),
                               _mm512_setr_epi64(0, 1, 2, 3, 4, 8 + 1, 8 + 4, 8 + 7), c);
}

__attribute__((target("avx512f"))) std::int64_t PixelsAvx512(const TProjector& p, const TXYZPoint* points,
                                                            std::int64_t n, TPixel* out)
{
    const __m512d cx = _mm512_set1_pd(p.Center.X), cy = _mm512_set1_pd(p.Center.Y);
    const __m512d cz = _mm512_set1_pd(p.Center.Z);
    const __m512d cphi = _mm512_set1_pd(p.CosPhi), sphi = _mm512_set1_pd(p.SinPhi);
    const __m512d cth = _mm512_set1_pd(p.CosTheta), sth = _mm512_set1_pd(p.SinTheta);
    const __m512d cpsi = _mm512_set1_pd(p.CosPsi), spsi = _mm512_set1_pd(p.SinPsi);
    const __m512d v = _mm512_set1_pd(p.VanishingPoint);
    const __m512i sign = _mm512_set1_epi64(std::int64_t(std::uint64_t(1) << 63));
    const __m512d wxmin = _mm512_set1_pd(p.WinXMin), wymin = _mm512_set1_pd(p.WinYMin);
    const __m512d hm1 = _mm512_set1_pd(p.Hm1);
    const __m512d kx = _mm512_set1_pd(p.Wm1 / (p.WinXMax - p.WinXMin));
    const __m512d ky = _mm512_set1_pd(p.Hm1 / (p.WinYMax - p.WinYMin));
    const __m512d margin = _mm512_set1_pd(1.0 / 281474976710656.0);   // as in PixelsAvx
    const __m512i interleave = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const bool perspective = p.PerspectiveOn;
    std::int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m512d x, y, z;
        Load8(points + i, x, y, z);
        x = _mm512_sub_pd(x, cx);
        y = _mm512_sub_pd(y, cy);
        z = _mm512_sub_pd(z, cz);
        const __m512d x1 = _mm512_add_pd(_mm512_mul_pd(cphi, x), _mm512_mul_pd(sphi, y));
        const __m512d y1 = _mm512_sub_pd(_mm512_mul_pd(cphi, y), _mm512_mul_pd(sphi, x));
        const __m512d x2 = _mm512_add_pd(_mm512_mul_pd(cth, x1), _mm512_mul_pd(sth, z));
        const __m512d z1 = _mm512_sub_pd(_mm512_mul_pd(cth, z), _mm512_mul_pd(sth, x1));
        const __m512d y2 = _mm512_add_pd(_mm512_mul_pd(cpsi, y1), _mm512_mul_pd(spsi, z1));
        const __m512d z2 = _mm512_sub_pd(_mm512_mul_pd(cpsi, z1), _mm512_mul_pd(spsi, y1));
        __m512d px = _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(x2), sign)), py = z2;
        if (perspective) {
            // At or behind the eye: (0, 0); NaN stays NaN, as in Pixel.
            const __mmask8 eye = _mm512_cmp_pd_mask(y2, v, _CMP_GE_OQ);
            const __m512d r = _mm512_div_pd(v, _mm512_sub_pd(v, y2));
            px = _mm512_mask_mov_pd(_mm512_mul_pd(px, r), eye, _mm512_setzero_pd());
            py = _mm512_mask_mov_pd(_mm512_mul_pd(py, r), eye, _mm512_setzero_pd());
        }
        const __m512d sx = _mm512_mul_pd(_mm512_sub_pd(px, wxmin), kx);
        const __m512d ty = _mm512_mul_pd(_mm512_sub_pd(py, wymin), ky);
        const __m512d sy = _mm512_sub_pd(hm1, ty);
        const __m512d boundX = _mm512_mul_pd(margin, _mm512_add_pd(_mm512_abs_pd(_mm512_mul_pd(px, kx)), _mm512_abs_pd(sx)));
        const __m512d boundY = _mm512_mul_pd(
            margin, _mm512_add_pd(_mm512_add_pd(_mm512_abs_pd(_mm512_mul_pd(py, ky)), _mm512_abs_pd(ty)),
                                  _mm512_abs_pd(sy)));
        const __m512i xy = _mm512_permutex2var_epi32(_mm512_zextsi256_si512(TruncPixels8(sx)), interleave,
                                                     _mm512_zextsi256_si512(TruncPixels8(sy)));
        _mm512_storeu_si512(out + i, xy);
        const unsigned sure = PixelIsSure8(sx, boundX) & PixelIsSure8(sy, boundY);
        if (sure != 0xFF) [[unlikely]] {
            for (int k = 0; k < 8; ++k)
                if ((sure & (1u << k)) == 0)
                    out[i + k] = p.Pixel(points[i + k]);
        }
    }
    return i;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Whether pixels per unit across and down are numbers that the AVX form's bound holds
// for: normal, neither window side too small or too large for its factor to be one.
bool FactorsAreSound(const TProjector& p)
{
    const double w = p.WinXMax - p.WinXMin, h = p.WinYMax - p.WinYMin;
    const double kx = p.Wm1 / w, ky = p.Hm1 / h;
    return std::isnormal(w) && std::isnormal(h) && std::isnormal(kx) && std::isnormal(ky) &&
           std::fabs(kx) < 1e300 && std::fabs(ky) < 1e300 && std::fabs(kx) > 1e-300 && std::fabs(ky) > 1e-300;
}

}   // namespace
#endif

void TProjector::Pixels(const TXYZPoint* points, std::int64_t n, TPixel* out) const
{
    std::int64_t i = 0;
#if defined(__x86_64__)
    if (WinXMax - WinXMin != 0 && WinYMax - WinYMin != 0) {
        switch (CpuForm()) {
        case TCpuForm::Avx512:
            i = FactorsAreSound(*this) ? PixelsAvx512(*this, points, n, out) : PixelsSse2(*this, points, n, out);
            break;
        case TCpuForm::Avx:
            i = FactorsAreSound(*this) ? PixelsAvx(*this, points, n, out) : PixelsSse2(*this, points, n, out);
            break;
        case TCpuForm::Sse2: i = PixelsSse2(*this, points, n, out); break;
        case TCpuForm::Plain: break;
        }
    }
#endif
    for (; i < n; ++i)
        out[i] = Pixel(points[i]);
}
