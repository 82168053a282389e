#pragma once
// Colours of pictures with an embedded ICC profile, converted to sRGB with lcms2 so that
// they are drawn as their maker saw them. A profile that is damaged or does not fit the
// picture's colour model is ignored: the picture is then drawn as if it had none.

#include <QImage>
#include <cstddef>
#include <memory>

// The colour model of the pixels a transform reads.
enum class PixelModel {
    Rgb32,        // Format_RGB32 words (0xffRRGGBB)
    Gray32,       // Format_RGB32 words whose three channels are equal: the grey level
    Cmyk,         // four bytes C, M, Y, K; 255 = full ink
    CmykInverted, // the same stored inverted (0 = full ink), as Adobe's writers store it
};

// Turns rows of one colour model, in the colours of a profile, into sRGB RGB32 words.
class SrgbTransform
{
public:
    // A transform from the colours of `profile` (ICC bytes); null when the profile is
    // damaged, cannot be read as an input, or is not of the model's colour space. The
    // transforms of the last few profiles are kept: photographs from one camera share
    // theirs, and making one costs more than converting a picture with it. Safe to call
    // from any thread, and a transform may convert rows on several threads at once.
    static std::shared_ptr<const SrgbTransform> FromProfile(const void *profile, std::size_t size, PixelModel model);
    ~SrgbTransform();
    SrgbTransform(const SrgbTransform &) = delete;
    SrgbTransform &operator=(const SrgbTransform &) = delete;

    // Converts `width` pixels of the model at `in` into RGB32 words at `out`: opaque, or
    // for the Rgb32 model with the fourth byte kept. `in` and `out` may be the same row.
    void Row(const void *in, quint32 *out, int width) const;

private:
    SrgbTransform(void *transform, PixelModel model) : m_transform(transform), m_model(model) {}
    static std::shared_ptr<const SrgbTransform> Make(const void *profile, std::size_t size, PixelModel model);
    void *m_transform; // an lcms2 cmsHTRANSFORM
    PixelModel m_model;
};

// Converts a picture read by Qt to sRGB when it carries an ICC profile (QImage's colour
// space); returns it unchanged otherwise, or when the profile is ignored. The result is
// Format_RGB32 or Format_ARGB32.
QImage ConvertedToSrgb(const QImage &picture);
