#include "ColorCover.h"

#include <algorithm>

void TColorCover::Reset(int width, int height, int side)
{
    Width = std::max(width, 0);
    Height = std::max(height, 0);
    Side = std::clamp(side, 1, SideLimit);
    RowLength = std::size_t(Width) + std::size_t(Side) - 1;
    Corners.assign(RowLength * (std::size_t(Height) + std::size_t(Side) - 1), 0);
}

void TColorCover::Cover(const TPixel* at, const std::uint16_t* codes, std::int64_t first, std::int64_t n,
                        int lead)
{
    const qint64 offset = qint64(Side) - 1 - lead;
    const quint64 columns = RowLength, rows = quint64(Height) + quint64(Side) - 1;
    std::uint32_t* const corners = Corners.data();
    for (std::int64_t k = 0; k < n; ++k) {
        const qint64 right = at[k].X + offset, bottom = at[k].Y + offset;
        if (quint64(right) < columns && quint64(bottom) < rows)
            corners[std::size_t(bottom) * columns + std::size_t(right)] =
                std::uint32_t(first + k + 1) << CodeBits | codes[k];
    }
}

void TColorCover::Paint(quint32* bits, qsizetype stride, int top, int bottom, const quint32* palette,
                        const TColorCover* other) const
{
    top = std::max(top, 0);
    bottom = std::min(bottom, Height);
    std::vector<std::uint32_t> down(RowLength);   // the highest corner of each column reaching the row
    const std::size_t length = RowLength;
    for (int y = top; y < bottom; ++y) {
        // Squares whose bottom rows are y to y + Side - 1 cover row y ...
        std::fill(down.begin(), down.end(), 0);
        for (const TColorCover* cover : {this, other}) {
            if (cover == nullptr)
                continue;
            for (int r = y; r < y + Side; ++r) {
                const std::uint32_t* from = cover->Corners.data() + std::size_t(r) * length;
                for (std::size_t x = 0; x < length; ++x)
                    down[x] = std::max(down[x], from[x]);
            }
        }
        // ... and of those, the ones whose right columns are x to x + Side - 1 pixel x.
        for (int dx = 1; dx < Side; ++dx)
            for (std::size_t x = 0; x + std::size_t(dx) < length; ++x)
                down[x] = std::max(down[x], down[x + 1]);
        quint32* row = bits + y * stride;
        for (int x = 0; x < Width; ++x)
            if (const std::uint32_t last = down[std::size_t(x)]; last != 0)
                row[x] = palette[last & ((1u << CodeBits) - 1)];
    }
}
