// Showing a photograph in the gallery's picture area (489 x 393, device pixel ratio 1):
// LoadPictureFile plus the area's one smooth scale, against libjpeg-turbo decoding the
// same file on its own, and the extra peak memory of showing one.
//
// Start-up writes two photograph-like JPEGs (fractal value noise with colour variation
// and grain) into a temporary folder: 6000 x 4000 baseline and 4000 x 3000 progressive,
// both at quality 90. Every timed run reads its file: LoadPictureFile in 64 KiB pieces,
// the libjpeg-only runs whole into a buffer kept between runs, decoding into an output
// buffer kept between runs (their most favourable case).
//
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.

#include "ColourProfile.h"
#include "FittedSize.h"
#include "JpegImage.h"
#include "PictureFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <lcms2.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace {

const QSize kArea(489, 393);
const char *const kPeakMemoryMode = "--peak-memory-of-showing";

std::string g_baseline;    // 6000 x 4000 baseline
std::string g_progressive; // 4000 x 3000 progressive

// ---- Photograph-like test pictures ----------------------------------------------------

float Lattice(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffff) / 65535.0f;
}

// Smoothly interpolated noise on the integer lattice.
float ValueNoise(float x, float y, std::uint32_t seed)
{
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float top = Lattice(xi, yi, seed) + (Lattice(xi + 1, yi, seed) - Lattice(xi, yi, seed)) * fx;
    const float bottom = Lattice(xi, yi + 1, seed) + (Lattice(xi + 1, yi + 1, seed) - Lattice(xi, yi + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

// Octaves of value noise, from features of `cell` pixels down to a few pixels.
float Fractal(float x, float y, float cell, int octaves, std::uint32_t seed)
{
    float sum = 0, amplitude = 0.5f, frequency = 1 / cell;
    for (int o = 0; o < octaves; ++o, amplitude *= 0.5f, frequency *= 2)
        sum += amplitude * ValueNoise(x * frequency, y * frequency, seed + std::uint32_t(o));
    return sum;
}

JSAMPLE Clamp(float v)
{
    return JSAMPLE(std::clamp(v * 255, 0.0f, 255.0f));
}

void PhotographRow(std::vector<JSAMPLE> &row, int width, int y, std::uint32_t &grain)
{
    for (int x = 0; x < width; ++x) {
        const float light = Fractal(float(x), float(y), 700, 8, 1);
        const float u = Fractal(float(x), float(y), 900, 4, 50) - 0.5f;
        const float v = Fractal(float(x), float(y), 1100, 4, 90) - 0.5f;
        grain = grain * 1664525u + 1013904223u;
        const float l = light + (float(grain >> 24) / 255.0f - 0.5f) * 0.12f;
        row[3 * x] = Clamp(l + 0.9f * u);
        row[3 * x + 1] = Clamp(l - 0.3f * u - 0.4f * v);
        row[3 * x + 2] = Clamp(l + 0.9f * v);
    }
}

void WritePhotograph(const std::string &path, int width, int height, bool progressive)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * 3);
    std::uint32_t grain = 1;
    for (int y = 0; y < height; ++y) {
        PhotographRow(row, width, y, grain);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(file);
}

// ---- What is measured --------------------------------------------------------------------

void ReadFile(const std::string &path, std::vector<unsigned char> &bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        throw std::runtime_error("cannot read " + path);
    bytes.resize(std::size_t(info.st_size));
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (got != ssize_t(bytes.size()))
        throw std::runtime_error("short read of " + path);
}

QImage ScaleForArea(const QImage &picture)
{
    return picture.scaled(FittedSize(picture.size(), kArea), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// What the gallery does to show a photograph: load it, then the one smooth scale.
QImage Show(const std::string &path)
{
    return ScaleForArea(LoadPictureFile(path, kArea, 1.0));
}

// The same decode from the whole file read into memory first, for comparison.
QImage ShowReadingWholeFile(const std::string &path)
{
    JpegDecodeOptions options;
    options.fitWidth = kArea.width();
    options.fitHeight = kArea.height();
    options.applyOrientation = true;
    options.acceptDamage = true;
    std::vector<unsigned char> file;
    ReadFile(path, file);
    return ScaleForArea(DecodeJpeg(file.data(), file.size(), options));
}

// libjpeg-turbo on its own, as a plain program uses it (default RGB output).
class PlainDecoder
{
public:
    void Decode(const std::string &path, unsigned scaleDenom)
    {
        ReadFile(path, m_file);
        jpeg_decompress_struct d{};
        jpeg_error_mgr err{};
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_mem_src(&d, m_file.data(), static_cast<unsigned long>(m_file.size()));
        jpeg_read_header(&d, TRUE);
        d.scale_num = 1;
        d.scale_denom = scaleDenom;
        jpeg_start_decompress(&d);
        const std::size_t stride = std::size_t(d.output_width) * std::size_t(d.output_components);
        m_pixels.resize(stride * d.output_height);
        while (d.output_scanline < d.output_height) {
            JSAMPROW row = m_pixels.data() + stride * d.output_scanline;
            jpeg_read_scanlines(&d, &row, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
    }
    const unsigned char *Pixels() const { return m_pixels.data(); }

private:
    std::vector<unsigned char> m_file;
    std::vector<unsigned char> m_pixels;
};

double FileMegabytes(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? double(info.st_size) / (1024 * 1024) : 0;
}

void BM_Show6000x4000_LoadPictureFileAndScale(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Show(g_baseline).constBits());
    state.counters["file_MB"] = FileMegabytes(g_baseline);
}

void BM_Show6000x4000_LibjpegEighth(benchmark::State &state)
{
    PlainDecoder decoder;
    for (auto _ : state) {
        decoder.Decode(g_baseline, 8);
        benchmark::DoNotOptimize(decoder.Pixels());
    }
}

void BM_Show6000x4000_ReadWholeFileThenDecode(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowReadingWholeFile(g_baseline).constBits());
}

void BM_Progressive4000x3000_LoadPictureFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPictureFile(g_progressive, kArea, 1.0).constBits());
    state.counters["file_MB"] = FileMegabytes(g_progressive);
}

void BM_Progressive4000x3000_LibjpegFull(benchmark::State &state)
{
    PlainDecoder decoder;
    for (auto _ : state) {
        decoder.Decode(g_progressive, 1);
        benchmark::DoNotOptimize(decoder.Pixels());
    }
}

// An Adobe RGB matrix profile's bytes, as a camera embeds it.
QByteArray AdobeRgbProfile()
{
    cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    cmsCIExyY white{0.3127, 0.3290, 1};
    cmsToneCurve *curve = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve *curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// The conversion to sRGB of a picture at the gallery's drawn size, as each photograph
// with a profile costs it: the transform made from the profile, then every row.
void BM_ConvertProfile489x393(benchmark::State &state)
{
    const QByteArray profile = AdobeRgbProfile();
    QImage picture(489, 393, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    for (auto _ : state) {
        const auto transform = SrgbTransform::FromProfile(profile.constData(), std::size_t(profile.size()), PixelModel::Rgb32);
        for (int y = 0; y < picture.height(); ++y) {
            auto *row = reinterpret_cast<quint32 *>(picture.scanLine(y));
            transform->Row(row, row, picture.width());
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// Shows the photograph once in a fresh copy of this program, which reports how far its
// peak resident memory rose above what it held before; argument 1 reads the whole file
// first. The time includes starting that process.
void BM_Show6000x4000_ExtraPeakMemory(benchmark::State &state)
{
    double megabytes = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kPeakMemoryMode), QFile::decodeName(g_baseline.c_str()),
                     QString::number(state.range(0))});
        if (!child.waitForFinished(60'000) || child.exitCode() != 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        megabytes = child.readAllStandardOutput().trimmed().toDouble() / 1024;
    }
    state.counters["extra_peak_MB"] = megabytes;
}

// A "Vm...:" figure of /proc/self/status, in kilobytes.
long StatusKilobytes(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    long value = -1;
    while (status && value < 0 && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            value = std::atol(line + std::strlen(field));
    if (status)
        std::fclose(status);
    return value;
}

// Makes the kernel's peak figure (VmHWM) start again from the present resident size.
// getrusage's ru_maxrss cannot serve: a new program inherits its parent's peak.
bool ResetPeak()
{
    FILE *clear = std::fopen("/proc/self/clear_refs", "w");
    const bool done = clear && std::fputs("5", clear) >= 0;
    return clear && std::fclose(clear) == 0 && done;
}

// The child's side of BM_Show6000x4000_ExtraPeakMemory: prints the rise in kilobytes.
int MeasurePeakMemory(const std::string &path, bool readWholeFile)
{
    if (!ResetPeak())
        return 1;
    const long before = StatusKilobytes("VmRSS:");
    const QImage shown = readWholeFile ? ShowReadingWholeFile(path) : Show(path);
    const long after = StatusKilobytes("VmHWM:");
    std::printf("%ld\n", after - before);
    return shown.isNull() || before < 0 || after < 0 ? 1 : 0;
}

} // namespace

BENCHMARK(BM_Show6000x4000_LoadPictureFileAndScale)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Show6000x4000_LibjpegEighth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Show6000x4000_ReadWholeFileThenDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Progressive4000x3000_LoadPictureFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Progressive4000x3000_LibjpegFull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertProfile489x393)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Show6000x4000_ExtraPeakMemory)->ArgName("wholeFile")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == kPeakMemoryMode)
        return MeasurePeakMemory(argv[2], std::string(argv[3]) == "1");

    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    g_baseline = QFile::encodeName(folder.filePath("baseline-6000x4000.jpg")).toStdString();
    g_progressive = QFile::encodeName(folder.filePath("progressive-4000x3000.jpg")).toStdString();
    WritePhotograph(g_baseline, 6000, 4000, false);
    WritePhotograph(g_progressive, 4000, 3000, true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
