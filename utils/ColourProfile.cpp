#include "ColourProfile.h"

#include <QColorSpace>
#include <QCryptographicHash>
#include <lcms2.h>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// lcms2's formats for the models: every one is 4 bytes a pixel. RGB32 words lie in
// memory as B, G, R, X on little-endian machines and X, R, G, B otherwise.
cmsUInt32Number InputFormat(PixelModel model)
{
    const bool little = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    switch (model) {
    case PixelModel::Rgb32: return little ? TYPE_BGRA_8 : TYPE_ARGB_8;
    case PixelModel::Gray32: // the grey level from the blue byte, the other three skipped
        return COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3) | SWAPFIRST_SH(little ? 0 : 1);
    case PixelModel::Cmyk: return TYPE_CMYK_8;
    case PixelModel::CmykInverted: return TYPE_CMYK_8_REV;
    }
    return 0;
}

cmsColorSpaceSignature SpaceOf(PixelModel model)
{
    switch (model) {
    case PixelModel::Rgb32: return cmsSigRgbData;
    case PixelModel::Gray32: return cmsSigGrayData;
    case PixelModel::Cmyk:
    case PixelModel::CmykInverted: return cmsSigCmykData;
    }
    return cmsSigRgbData;
}

struct Profile {
    cmsHPROFILE handle;
    ~Profile()
    {
        if (handle)
            cmsCloseProfile(handle);
    }
};

} // namespace

namespace {

// The transforms made last, by the profile's bytes and the model.
struct CachedTransform {
    QByteArray key;
    std::shared_ptr<const SrgbTransform> transform;
};
constexpr std::size_t kCachedTransforms = 4;
std::mutex g_cacheLock;
std::deque<CachedTransform> g_cache;

} // namespace

std::shared_ptr<const SrgbTransform> SrgbTransform::FromProfile(const void *profile, std::size_t size, PixelModel model)
{
    if (!profile || size < 128 || size > (64u << 20))
        return nullptr;
    const QByteArray key = QCryptographicHash::hash(QByteArrayView(static_cast<const char *>(profile), qsizetype(size)),
                                                    QCryptographicHash::Sha256)
        + char(model);
    std::lock_guard lock(g_cacheLock);
    for (const CachedTransform &cached : g_cache)
        if (cached.key == key)
            return cached.transform;
    std::shared_ptr<const SrgbTransform> made = Make(profile, size, model);
    g_cache.push_front({key, made}); // a profile that cannot be used is remembered too
    if (g_cache.size() > kCachedTransforms)
        g_cache.pop_back();
    return made;
}

std::shared_ptr<const SrgbTransform> SrgbTransform::Make(const void *profile, std::size_t size, PixelModel model)
{
    const Profile source{cmsOpenProfileFromMem(profile, cmsUInt32Number(size))};
    if (!source.handle || cmsGetColorSpace(source.handle) != SpaceOf(model))
        return nullptr;
    const Profile srgb{cmsCreate_sRGBProfile()};
    const cmsUInt32Number output = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;
    // Perceptual where the profile has tables for it; a matrix profile gives the
    // colorimetric conversion. Without lcms2's one-pixel cache a transform can be used
    // by several threads at once.
    cmsHTRANSFORM transform = cmsCreateTransform(source.handle, InputFormat(model), srgb.handle, output,
                                                 INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (!transform)
        return nullptr;
    return std::shared_ptr<const SrgbTransform>(new SrgbTransform(transform, model));
}

SrgbTransform::~SrgbTransform()
{
    cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_transform));
}

void SrgbTransform::Row(const void *in, quint32 *out, int width) const
{
    // RGB32 to RGB32 in place: lcms2 converts pixel by pixel and leaves the fourth byte.
    if (m_model == PixelModel::Rgb32) {
        cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform), in, out, cmsUInt32Number(width));
        return;
    }
    // Through a row of its own, so that reading and writing the same row is safe.
    thread_local std::vector<quint32> converted;
    converted.resize(std::size_t(width));
    cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform), in, converted.data(), cmsUInt32Number(width));
    for (int x = 0; x < width; ++x)
        out[x] = converted[std::size_t(x)] | 0xFF000000u; // lcms2 leaves the fourth byte unset
}

QImage ConvertedToSrgb(const QImage &picture)
{
    const QColorSpace space = picture.colorSpace();
    if (picture.isNull() || !space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return picture;
    const QByteArray icc = space.iccProfile();
    const bool gray = picture.isGrayscale() && picture.format() == QImage::Format_Grayscale8;
    QImage rgb = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    rgb.setColorSpace(QColorSpace());
    const std::shared_ptr<const SrgbTransform> transform =
        SrgbTransform::FromProfile(icc.constData(), std::size_t(icc.size()), gray ? PixelModel::Gray32 : PixelModel::Rgb32);
    if (!transform)
        return picture;
    for (int y = 0; y < rgb.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(rgb.scanLine(y));
        transform->Row(row, row, rgb.width()); // the alpha of an RGB row stays
    }
    return rgb;
}
