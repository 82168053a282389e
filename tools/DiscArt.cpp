#include "DiscArt.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace DiscArt {

std::uint64_t Rng::next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

// Hash of a lattice point to [-1, 1].
double lattice(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u
                      ^ static_cast<std::uint32_t>(y) * 0xD8163841u
                      ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return static_cast<double>(h & 0xFFFFFFu) / 8388607.5 - 1.0;
}

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

double valueNoise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

QColor scaled(const QColor &c, double f)
{
    auto ch = [f](int v) { return std::clamp(static_cast<int>(v * f), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

} // namespace

double fbm(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0.0, amp = 0.5, norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + 101u * static_cast<std::uint32_t>(i));
        norm += amp;
        x = x * 2.03 + 17.1;
        y = y * 2.03 - 9.7;
        amp *= 0.5;
    }
    return sum / norm;
}

const QList<MapUnit> &bedrockUnits()
{
    static const QList<MapUnit> units{
        {QColor(246, 226, 128), QStringLiteral("Sandstone, conglomerate")},
        {QColor(166, 206, 122), QStringLiteral("Andesite flows and breccia")},
        {QColor(120, 178, 150), QStringLiteral("Basalt, pillowed")},
        {QColor(178, 204, 232), QStringLiteral("Limestone")},
        {QColor(190, 160, 206), QStringLiteral("Argillite, chert")},
        {QColor(232, 176, 120), QStringLiteral("Phyllite, schist")},
        {QColor(238, 132, 140), QStringLiteral("Granodiorite")},
    };
    return units;
}

const QList<MapUnit> &surficialUnits()
{
    static const QList<MapUnit> units{
        {QColor(232, 214, 160), QStringLiteral("Till blanket")},
        {QColor(214, 196, 120), QStringLiteral("Till veneer")},
        {QColor(244, 182, 96), QStringLiteral("Glaciofluvial sand and gravel")},
        {QColor(150, 196, 120), QStringLiteral("Organic deposits")},
        {QColor(200, 200, 200), QStringLiteral("Bedrock outcrop")},
        {QColor(250, 234, 200), QStringLiteral("Alluvium")},
        {QColor(150, 196, 232), QStringLiteral("Water")},
    };
    return units;
}

QImage reliefMap(int width, int height, const ReliefOptions &o)
{
    const QList<MapUnit> &units = bedrockUnits();
    const int layered = static_cast<int>(units.size()) - 1;
    const double k = 0.0065 * o.scale; // ground units per pixel, in noise cells

    auto groundHeight = [&](double gx, double gy) {
        // Ridges trending north-east over rolling ground.
        const double ridges = std::sin((gx * 0.8 + gy * 0.6) * 3.2 + 2.0 * fbm(gx, gy, o.seed + 7, 3));
        return 0.65 * fbm(gx, gy, o.seed, 6) + 0.22 * ridges;
    };
    auto unitAt = [&](double gx, double gy, double h) {
        // The pluton: a round body with a ragged margin.
        const double px = gx - 1.9, py = gy - 1.3;
        if (std::sqrt(px * px + py * py) + 0.25 * fbm(gx * 3, gy * 3, o.seed + 3, 3) < 0.55)
            return layered;
        const double qx = gx - 3.4, qy = gy - 2.5; // a smaller stock
        if (std::sqrt(qx * qx * 1.6 + qy * qy) + 0.2 * fbm(gx * 4, gy * 4, o.seed + 5, 3) < 0.22)
            return layered;
        // Folded strata, offset across a north-south fault.
        double v = gy * 2.6 + 1.1 * std::sin(gx * 2.1 + 0.7) + 0.45 * std::sin(gx * 5.3 - gy * 1.7)
                   + 1.3 * fbm(gx * 0.8, gy * 0.8, o.seed + 11, 4) + 0.9 * h;
        if (gx > 1.2 + 0.25 * gy)
            v += 1.35;
        const int band = static_cast<int>(std::floor(v));
        return ((band % layered) + layered) % layered;
    };

    QImage img(width, height, QImage::Format_RGB32);
    QList<double> heights(static_cast<qsizetype>(width + 1) * (height + 1));
    QList<int> unitMap(static_cast<qsizetype>(width + 1) * (height + 1));
    for (int y = 0; y <= height; ++y)
        for (int x = 0; x <= width; ++x) {
            const double gx = o.origin.x() + x * k, gy = o.origin.y() + y * k;
            const double h = groundHeight(gx, gy);
            heights[y * (width + 1) + x] = h;
            unitMap[y * (width + 1) + x] = unitAt(gx, gy, h);
        }

    const double lightX = -0.7071, lightY = -0.7071, lightZ = 1.0; // from the north-west
    const double lightLen = std::sqrt(lightX * lightX + lightY * lightY + lightZ * lightZ);
    const double relief = 140.0 / o.scale; // vertical exaggeration
    const double waterLevel = -0.33;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int i = y * (width + 1) + x;
            const double h = heights[i];
            if (o.water && h < waterLevel) {
                const double depth = std::min(1.0, (waterLevel - h) * 6.0);
                line[x] = QColor(int(150 - 40 * depth), int(196 - 40 * depth), int(232 - 20 * depth)).rgb();
                continue;
            }
            const double dx = (heights[i + 1] - h) * relief, dy = (heights[i + width + 1] - h) * relief;
            const double nLen = std::sqrt(dx * dx + dy * dy + 1.0);
            const double shade = std::max(0.0, (-dx * lightX - dy * lightY + lightZ) / (nLen * lightLen));
            QColor c = scaled(units[unitMap[i]].colour, 0.3 + 0.85 * shade);
            if (o.contacts && (unitMap[i] != unitMap[i + 1] || unitMap[i] != unitMap[i + width + 1]))
                c = scaled(c, 0.55);
            line[x] = c.rgb();
        }
    }
    return img;
}

QList<QPointF> blob(Rng &rng, QPointF centre, double radius, int points, double roughness)
{
    QList<QPointF> out;
    const double phase = rng.range(0, 2 * M_PI);
    const double stretch = rng.range(0.7, 1.3);
    for (int i = 0; i < points; ++i) {
        const double a = 2 * M_PI * i / points;
        const double r = radius * (1.0 + roughness * (0.6 * std::sin(3 * a + phase) + rng.range(-0.5, 0.5)));
        out.append(centre + QPointF(std::cos(a) * r * stretch, std::sin(a) * r / stretch));
    }
    return out;
}

} // namespace DiscArt
