#include "CoverMask.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

void TCoverMask::Reset(int width, int height, int side)
{
    Width = std::max(width, 0);
    Height = std::max(height, 0);
    Side = std::clamp(side, 1, SideLimit);
    RowWords = std::size_t(Width + Side - 1 + 63) / 64 + 1;
    Corners.assign(RowWords * std::size_t(Height + Side - 1), 0);
}

void TCoverMask::Cover(const TPixel* at, std::int64_t n, int lead)
{
    // In locals: the stores into the words would otherwise reread the members.
    const qint64 offset = qint64(Side) - 1 - lead;
    const quint64 columns = quint64(Width) + quint64(Side) - 1, rows = quint64(Height) + quint64(Side) - 1;
    const std::size_t rowWords = RowWords;
    std::uint64_t* const words = Corners.data();
    for (std::int64_t i = 0; i < n; ++i) {
        const qint64 right = at[i].X + offset, bottom = at[i].Y + offset;
        if (quint64(right) < columns && quint64(bottom) < rows)
            words[std::size_t(bottom) * rowWords + std::size_t(right) / 64] |= std::uint64_t(1) << (right & 63);
    }
}

namespace {

// Sets pixels [0, 64) of `to` that bit j of `m` covers.
#if defined(__x86_64__)
struct TNibbleMasks {
    __m128i Mask[16];   // all ones in lane j where bit j of the nibble is set
    TNibbleMasks()
    {
        for (int nibble = 0; nibble < 16; ++nibble)
            Mask[nibble] = _mm_set_epi32(nibble & 8 ? -1 : 0, nibble & 4 ? -1 : 0, nibble & 2 ? -1 : 0,
                                         nibble & 1 ? -1 : 0);
    }
};
const TNibbleMasks Nibbles;

void PaintWord(quint32* to, std::uint64_t m, quint32 color)
{
    const __m128i c = _mm_set1_epi32(int(color));
    for (int j = 0; j < 64; j += 4, m >>= 4) {
        const unsigned nibble = unsigned(m & 15);
        if (nibble == 0)
            continue;
        __m128i* at = reinterpret_cast<__m128i*>(to + j);
        const __m128i mask = Nibbles.Mask[nibble];
        _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(mask, _mm_loadu_si128(at)), _mm_and_si128(mask, c)));
    }
}
#else
void PaintWord(quint32* to, std::uint64_t m, quint32 color)
{
    for (; m != 0; m &= m - 1)
        to[std::countr_zero(m)] = color;
}
#endif

}   // namespace

void TCoverMask::Paint(quint32* bits, qsizetype stride, int top, int bottom, quint32 color,
                       const TCoverMask* other) const
{
    top = std::max(top, 0);
    bottom = std::min(bottom, Height);
    std::vector<std::uint64_t> ends(RowWords);   // right columns of squares that reach a row
    const int words = (Width + 63) / 64;
    for (int y = top; y < bottom; ++y) {
        // Squares whose bottom rows are y to y + Side - 1 cover row y.
        std::fill(ends.begin(), ends.end(), 0);
        for (int r = y; r < y + Side; ++r) {
            const std::uint64_t* mine = Corners.data() + std::size_t(r) * RowWords;
            for (std::size_t k = 0; k < RowWords; ++k)
                ends[k] |= mine[k];
            if (other != nullptr) {
                const std::uint64_t* theirs = other->Corners.data() + std::size_t(r) * RowWords;
                for (std::size_t k = 0; k < RowWords; ++k)
                    ends[k] |= theirs[k];
            }
        }
        // And those whose right columns are x to x + Side - 1 cover pixel x.
        quint32* row = bits + y * stride;
        for (int k = 0; k < words; ++k) {
            std::uint64_t m = ends[std::size_t(k)];
            for (int dx = 1; dx < Side; ++dx)
                m |= (ends[std::size_t(k)] >> dx) | (ends[std::size_t(k) + 1] << (64 - dx));
            const int x = 64 * k;
            if (Width - x < 64)
                m &= (std::uint64_t(1) << (Width - x)) - 1;
            if (m == 0)
                continue;
            quint32* to = row + x;
            if (Width - x < 64) {   // the row's last, part of a word: pixel by pixel
                for (; m != 0; m &= m - 1)
                    to[std::countr_zero(m)] = color;
            } else if (m == ~std::uint64_t(0)) {
                std::fill(to, to + 64, color);
            } else {
                PaintWord(to, m, color);
            }
        }
    }
}
