// Photographs with an embedded ICC profile are drawn in their true colours: the profiles
// are made here with lcms2 (matrix, table, grey and CMYK ones), the photographs are the
// same sRGB colour patches stored in each profile's colours, and what the gallery's
// loader draws must match the sRGB original within a mean CIEDE2000 difference of 2;
// with the perceptual intent, which profiles with a table for each intent tell apart.

#include "ColourProfile.h"
#include "JpegImage.h"
#include "JpegMaking.h"
#include "PictureFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QTemporaryDir>
#include <QtTest>

#include <lcms2.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using ProfilePtr = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

ProfilePtr Own(cmsHPROFILE profile)
{
    return ProfilePtr(profile, &cmsCloseProfile);
}

QByteArray Bytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    return bytes;
}

// An RGB matrix profile of the given primaries, white point and gamma.
ProfilePtr MatrixProfile(cmsCIExyYTRIPLE primaries, cmsCIExyY white, double gamma)
{
    cmsToneCurve *curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve *curves[3] = {curve, curve, curve};
    ProfilePtr profile = Own(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    return profile;
}

ProfilePtr AdobeRgb()
{
    return MatrixProfile({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, {0.3127, 0.3290, 1}, 563.0 / 256.0);
}

ProfilePtr ProPhoto()
{
    return MatrixProfile({{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}}, {0.3457, 0.3585, 1}, 1.8);
}

using ToLab = std::function<cmsCIELab(const double *device)>;

// A table profile (device values to Lab) of `channels` inputs in `space`, sampled from
// `toLab` on a grid of `points` a side: its perceptual table (AToB0), the one every
// intent uses when it is alone. With `otherIntents`, the colorimetric (AToB1) and
// saturation (AToB2) tables are sampled from that instead.
ProfilePtr TableProfile(cmsColorSpaceSignature space, int channels, int points, const ToLab &toLab,
                        const ToLab &otherIntents = {})
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.4); // a table of 16-bit entries (lut16Type)
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, space);
    cmsSetPCS(profile, cmsSigLabData);
    const auto writeTable = [&](cmsTagSignature tag, const ToLab &mapping) {
        cmsPipeline *lut = cmsPipelineAlloc(nullptr, cmsUInt32Number(channels), 3);
        cmsStage *table = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(points), cmsUInt32Number(channels), 3, nullptr);
        auto sample = [](const cmsUInt16Number in[], cmsUInt16Number out[], void *cargo) -> cmsInt32Number {
            const auto &context = *static_cast<std::pair<int, const ToLab *> *>(cargo);
            double device[4];
            for (int i = 0; i < context.first; ++i)
                device[i] = in[i] / 65535.0;
            const cmsCIELab lab = (*context.second)(device);
            cmsFloat2LabEncoded(out, &lab);
            return TRUE;
        };
        std::pair<int, const ToLab *> cargo{channels, &mapping};
        cmsStageSampleCLut16bit(table, sample, &cargo, 0);
        cmsPipelineInsertStage(lut, cmsAT_END, table);
        cmsWriteTag(profile, tag, lut);
        cmsPipelineFree(lut);
    };
    writeTable(cmsSigAToB0Tag, toLab);
    if (otherIntents) {
        writeTable(cmsSigAToB1Tag, otherIntents);
        writeTable(cmsSigAToB2Tag, otherIntents);
    }
    cmsMLU *description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Test table profile");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    // Saved and read back, so that the profile is what a file would carry.
    const QByteArray bytes = Bytes(profile);
    cmsCloseProfile(profile);
    return Own(cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())));
}

// sRGB (0..1 each) to Lab (D50), through lcms2.
cmsCIELab SrgbToLab(double r, double g, double b)
{
    static const auto transform = [] {
        ProfilePtr srgb = Own(cmsCreate_sRGBProfile());
        ProfilePtr lab = Own(cmsCreateLab4Profile(nullptr));
        return cmsCreateTransform(srgb.get(), TYPE_RGB_DBL, lab.get(), TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    }();
    const double rgb[3] = {r, g, b};
    cmsCIELab lab;
    cmsDoTransform(transform, rgb, &lab, 1);
    return lab;
}

cmsCIELab LabOf(QRgb rgb)
{
    return SrgbToLab(qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0);
}

// An RGB table profile: the device values are Adobe RGB's. With `otherIntents`, its
// colorimetric and saturation tables map them as red, green and blue turned round (a
// plainly wrong picture), so that only the perceptual intent draws the originals.
ProfilePtr AdobeRgbTable(bool otherIntents = false)
{
    const ToLab turned = [](const double *d) { return SrgbToLab(d[1], d[2], d[0]); };
    return TableProfile(cmsSigRgbData, 3, 33, [](const double *d) {
        // Adobe RGB to linear light, then to sRGB's linear values and on to Lab.
        const double g = 563.0 / 256.0;
        const double r = std::pow(d[0], g), gg = std::pow(d[1], g), b = std::pow(d[2], g);
        // XYZ (D65) of Adobe RGB, then linear sRGB.
        const double x = 0.5767 * r + 0.1856 * gg + 0.1882 * b;
        const double y = 0.2974 * r + 0.6273 * gg + 0.0753 * b;
        const double z = 0.0270 * r + 0.0707 * gg + 0.9911 * b;
        auto encode = [](double v) {
            v = std::clamp(v, 0.0, 1.0);
            return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        };
        return SrgbToLab(encode(3.2406 * x - 1.5372 * y - 0.4986 * z), encode(-0.9689 * x + 1.8758 * y + 0.0415 * z),
                         encode(0.0557 * x - 0.2040 * y + 1.0570 * z));
    }, otherIntents ? turned : ToLab());
}

// Inks of a printing process whose cyan and magenta are swapped against the plain
// complement, so that a photograph drawn without its profile is plainly wrong.
std::array<int, 4> SwappedInks(QRgb rgb)
{
    const int k = 255 - std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)});
    if (k == 255)
        return {0, 0, 0, 255};
    auto ink = [k](int v) { return (255 - v - k) * 255 / (255 - k); };
    return {ink(qGreen(rgb)), ink(qRed(rgb)), ink(qBlue(rgb)), k};
}

// With `otherIntents`, its colorimetric and saturation tables print the plain complement.
ProfilePtr SwappedCmyk(bool otherIntents = false)
{
    const ToLab plain = [](const double *d) {
        return SrgbToLab((1 - d[0]) * (1 - d[3]), (1 - d[1]) * (1 - d[3]), (1 - d[2]) * (1 - d[3]));
    };
    return TableProfile(cmsSigCmykData, 4, 9, [](const double *d) {
        const double c = d[0], m = d[1], y = d[2], k = d[3];
        return SrgbToLab((1 - m) * (1 - k), (1 - c) * (1 - k), (1 - y) * (1 - k));
    }, otherIntents ? plain : ToLab());
}

// Grey stored as linear light (gamma 1).
ProfilePtr LinearGray()
{
    cmsToneCurve *linear = cmsBuildGamma(nullptr, 1.0);
    ProfilePtr profile = Own(cmsCreateGrayProfile(cmsD50_xyY(), linear));
    cmsFreeToneCurve(linear);
    return profile;
}

constexpr int kPatch = 32; // pixels a side: whole 16 x 16 MCUs, flat within each

// The sRGB originals: saturated and pale colours, skin, foliage and greys.
const QList<QRgb> kColours = {
    qRgb(200, 40, 40), qRgb(40, 160, 60), qRgb(40, 70, 190),  qRgb(230, 200, 60),  qRgb(120, 60, 150),
    qRgb(60, 170, 170), qRgb(225, 170, 140), qRgb(90, 110, 50), qRgb(240, 240, 240), qRgb(128, 128, 128),
    qRgb(30, 30, 30),   qRgb(180, 120, 60),
};

QImage Patches(const std::function<QRgb(QRgb)> &stored)
{
    QImage picture(kPatch * int(kColours.size()), kPatch, QImage::Format_RGB32);
    for (int i = 0; i < kColours.size(); ++i)
        for (int y = 0; y < kPatch; ++y)
            for (int x = 0; x < kPatch; ++x)
                picture.setPixel(i * kPatch + x, y, stored(kColours[i]));
    return picture;
}

// Each original in `profile`'s RGB (or, for a grey profile, the original's grey), through
// lcms2.
std::function<QRgb(QRgb)> StoredIn(cmsHPROFILE profile, bool gray = false)
{
    auto srgb = std::shared_ptr<void>(cmsCreate_sRGBProfile(), &cmsCloseProfile);
    auto transform = std::shared_ptr<void>(
        cmsCreateTransform(srgb.get(), TYPE_RGB_8, profile, gray ? TYPE_GRAY_8 : TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0),
        &cmsDeleteTransform);
    return [transform, gray](QRgb rgb) {
        if (gray) // the original's grey, as a grey photograph shows it
            rgb = qRgb(qGray(rgb), qGray(rgb), qGray(rgb));
        const unsigned char in[3] = {uchar(qRed(rgb)), uchar(qGreen(rgb)), uchar(qBlue(rgb))};
        unsigned char out[3] = {};
        cmsDoTransform(transform.get(), in, out, 1);
        return gray ? qRgb(out[0], out[0], out[0]) : qRgb(out[0], out[1], out[2]);
    };
}

// The mean CIEDE2000 difference between each patch's centre and its original (greys
// against the original's grey for a grey photograph).
double MeanDifference(const QImage &drawn, bool gray = false)
{
    double sum = 0;
    for (int i = 0; i < kColours.size(); ++i) {
        const QRgb original = gray ? qRgb(qGray(kColours[i]), qGray(kColours[i]), qGray(kColours[i])) : kColours[i];
        const int x = (i * kPatch + kPatch / 2) * drawn.width() / (kPatch * int(kColours.size()));
        const QRgb shown = drawn.pixel(x, drawn.height() / 2);
        cmsCIELab a = LabOf(original), b = LabOf(shown);
        sum += cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
    }
    return sum / double(kColours.size());
}

} // namespace

class TestColourProfile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void profiledJpegs_data();
    void profiledJpegs();
    void pngWithProfile();

private:
    QImage Load(const QByteArray &file, const char *name) const
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
            return {};
        out.close();
        // The gallery's picture area at a ratio of 1, large enough to take the picture whole.
        return LoadPictureFile(QFile::encodeName(path).toStdString(), QSize(kPatch * int(kColours.size()), kPatch), 1.0);
    }
    QTemporaryDir m_dir;
};

void TestColourProfile::profiledJpegs_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<bool>("gray");
    QTest::addColumn<bool>("converted"); // false: the profile is ignored
    const ProfilePtr adobe = AdobeRgb(), proPhoto = ProPhoto(), table = AdobeRgbTable();
    const ProfilePtr cmyk = SwappedCmyk(), gray = LinearGray();
    const QByteArray adobeBytes = Bytes(adobe.get()), cmykBytes = Bytes(cmyk.get());
    const QImage inAdobe = Patches(StoredIn(adobe.get()));

    QTest::newRow("Adobe RGB, matrix") << CompressJpeg(inAdobe, {.icc = adobeBytes}) << false << true;
    QTest::newRow("ProPhoto, matrix") << CompressJpeg(Patches(StoredIn(proPhoto.get())), {.icc = Bytes(proPhoto.get())})
                                      << false << true;
    QTest::newRow("Adobe RGB, table") << CompressJpeg(inAdobe, {.icc = Bytes(table.get())}) << false << true;
    // The intent promised is perceptual: tables of their own for the other intents that
    // would draw the photograph wrongly.
    QTest::newRow("Adobe RGB, table for each intent")
        << CompressJpeg(inAdobe, {.icc = Bytes(AdobeRgbTable(true).get())}) << false << true;
    QTest::newRow("Adobe RGB, progressive") << CompressJpeg(inAdobe, {.progressive = true, .icc = adobeBytes}) << false
                                            << true;
    QTest::newRow("linear grey") << CompressJpeg(Patches(StoredIn(gray.get(), true)), {.colours = JpegColours::Gray,
                                                                                      .icc = Bytes(gray.get())})
                                 << true << true;
    const QImage original = Patches([](QRgb rgb) { return rgb; });
    QTest::newRow("CMYK, Adobe's inverted") << CompressJpeg(original, {.colours = JpegColours::Cmyk, .icc = cmykBytes,
                                                                       .inks = SwappedInks})
                                            << false << true;
    QTest::newRow("CMYK, not inverted") << CompressJpeg(original, {.colours = JpegColours::Cmyk, .adobeMarker = false,
                                                                   .icc = cmykBytes, .inks = SwappedInks})
                                        << false << true;
    QTest::newRow("YCCK") << CompressJpeg(original, {.colours = JpegColours::Ycck, .icc = cmykBytes, .inks = SwappedInks})
                          << false << true;
    QTest::newRow("CMYK, table for each intent")
        << CompressJpeg(original, {.colours = JpegColours::Cmyk, .icc = Bytes(SwappedCmyk(true).get()),
                                   .inks = SwappedInks})
        << false << true;
    // Profiles that cannot be used: the numbers are drawn as they are.
    QTest::newRow("no profile") << CompressJpeg(original) << false << false;
    QTest::newRow("damaged profile") << CompressJpeg(original, {.icc = adobeBytes.left(300)}) << false << false;
    QTest::newRow("CMYK profile on an RGB photograph") << CompressJpeg(original, {.icc = cmykBytes}) << false << false;
    QTest::newRow("RGB profile on a grey photograph")
        << CompressJpeg(Patches([](QRgb rgb) { return qRgb(qGray(rgb), qGray(rgb), qGray(rgb)); }),
                        {.colours = JpegColours::Gray, .icc = adobeBytes})
        << true << false;
}

void TestColourProfile::profiledJpegs()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(bool, gray);
    QFETCH(bool, converted);
    const QImage drawn = Load(jpeg, "profiled.jpg");
    QVERIFY(!drawn.isNull());
    if (converted) {
        // RGB32 words stay opaque: Qt counts on the fourth byte being 0xff.
        for (int y = 0; y < drawn.height(); ++y) {
            const auto *row = reinterpret_cast<const quint32 *>(drawn.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x)
                QVERIFY2(row[x] >> 24 == 0xFF, qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(row[x], 8, 16)));
        }
        const double difference = MeanDifference(drawn, gray);
        QVERIFY2(difference < 2.0, qPrintable(QString("mean difference %1").arg(difference)));
        return;
    }
    // Drawn as the numbers say: the same as the file decoded without its profile.
    JpegDecodeOptions plain;
    plain.fitWidth = kPatch * int(kColours.size());
    plain.fitHeight = kPatch;
    plain.applyOrientation = true;
    const QImage numbers = DecodeJpeg(reinterpret_cast<const uchar *>(jpeg.constData()), std::size_t(jpeg.size()), plain);
    QCOMPARE(drawn, numbers);
}

// A PNG with an ICC chunk, read by Qt, is converted in the same way.
void TestColourProfile::pngWithProfile()
{
    const ProfilePtr adobe = AdobeRgb();
    QImage picture = Patches(StoredIn(adobe.get()));
    picture.setColorSpace(QColorSpace::fromIccProfile(Bytes(adobe.get())));
    QVERIFY(picture.colorSpace().isValid());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "PNG"));
    const QImage drawn = Load(png, "profiled.png");
    QVERIFY(!drawn.isNull());
    const double difference = MeanDifference(drawn);
    QVERIFY2(difference < 2.0, qPrintable(QString("mean difference %1").arg(difference)));
}

QTEST_GUILESS_MAIN(TestColourProfile)
#include "tst_colourprofile.moc"
