#pragma once

// Drawing helpers shared by the disc tools: a seeded noise field, the colours
// of the map units, and a shaded-relief geological map rendered into an image.
// Everything is a pure function of its arguments, so the pictures come out the
// same on every run.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>

namespace DiscArt {

// A small deterministic generator (SplitMix64); never seeded from the clock.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    std::uint64_t state_;
};

// Smooth value noise in [-1, 1], summed over `octaves` (fractal Brownian motion).
double fbm(double x, double y, std::uint32_t seed, int octaves = 5);

struct MapUnit {
    QColor colour;
    QString name;
};

// Bedrock units in stratigraphic order, youngest first; the last is the pluton.
const QList<MapUnit> &bedrockUnits();
// Surficial units (till, glaciofluvial, ...); the last is open water.
const QList<MapUnit> &surficialUnits();

struct ReliefOptions {
    std::uint32_t seed = 1;
    double scale = 1.0;   // larger shows more ground per pixel
    QPointF origin;       // ground position of the top-left pixel
    bool contacts = true; // darken the boundaries between units
    bool water = true;    // flood the lowest ground as lakes
};

// A shaded-relief map of folded layered rock cut by a pluton and a fault,
// lit from the north-west.
QImage reliefMap(int width, int height, const ReliefOptions &options);

// A closed, irregular outline around `centre` (for lakes, plutons, till patches).
QList<QPointF> blob(Rng &rng, QPointF centre, double radius, int points = 24,
                    double roughness = 0.3);

} // namespace DiscArt
