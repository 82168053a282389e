#pragma once
// Which pixels of an image are covered by squares of one size, one bit each: a
// picture of many markers in one colour is gathered here (a bit per pixel, so
// it stays in the processor's cache while the markers land at random), then
// painted onto the image in one pass down its rows. Each square sets the one
// bit of its bottom right corner; painting widens the corners into squares.

#include <QtGlobal>

#include "XYZGeometry.h"

#include <cstdint>
#include <vector>

class TCoverMask {
public:
    // The largest side a mask takes.
    static constexpr int SideLimit = 64;

    // A cleared mask for squares of `side` (1 to SideLimit) pixels over an image of
    // `width` x `height` pixels.
    void Reset(int width, int height, int side);

    // Covers the squares of the mask's side whose top left pixels are those of `at`
    // less `lead` across and down; squares wholly outside the image are left out.
    void Cover(const TPixel* at, std::int64_t n, int lead);

    // Sets every covered pixel of rows [top, bottom) of the image to `color`, covered
    // here or in `other` (a mask of the same sizes, or null).
    void Paint(quint32* bits, qsizetype stride, int top, int bottom, quint32 color, const TCoverMask* other) const;

    int Width = 0, Height = 0, Side = 1;

private:
    // The corners' rows: Height + Side - 1 of RowWords words. Bit b of row r is set
    // for a square whose right column is b and bottom row r (both image pixels).
    std::size_t RowWords = 0;   // one more word than the corners need, always 0
    std::vector<std::uint64_t> Corners;
};
