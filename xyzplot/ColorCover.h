#pragma once
// Which of many markers in colours was drawn last over each pixel. Each square
// (all of one size) writes at its bottom right corner its number in the batch
// (high bits) and its colour's code (low bits); a pixel takes the colour of the
// highest number among the corners of the squares that cover it. So two
// threads may each take a part of the batch into a cover of their own, the
// later part numbered higher, and the picture is the one of the batch drawn in
// order. One 32-bit write per marker instead of one per pixel of it.

#include "XYZGeometry.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

class TColorCover {
public:
    static constexpr int CodeBits = 9;   // colour codes 0 to 511
    // The most markers a batch may have, and the largest side.
    static constexpr std::int64_t CountLimit = (std::int64_t(1) << (32 - CodeBits)) - 1;
    static constexpr int SideLimit = 4;

    // A cleared cover for squares of `side` (1 to SideLimit) pixels over an image of
    // `width` x `height` pixels.
    void Reset(int width, int height, int side);

    // Covers the squares whose top left pixels are those of `at` less `lead` across and
    // down, markers first + 1 to first + n of the batch, in the colours of `codes`.
    void Cover(const TPixel* at, const std::uint16_t* codes, std::int64_t first, std::int64_t n, int lead);

    // Sets every covered pixel of rows [top, bottom) of the image to palette[code] of
    // the last marker over it, here or in `other` (a cover of the same sizes, or null).
    void Paint(quint32* bits, qsizetype stride, int top, int bottom, const quint32* palette,
               const TColorCover* other) const;

    int Width = 0, Height = 0, Side = 1;

private:
    // Height + Side - 1 rows of RowLength = Width + Side - 1: the corner written for a
    // square whose right column is x and bottom row y (image pixels) is at (x, y).
    std::size_t RowLength = 0;
    std::vector<std::uint32_t> Corners;
};
