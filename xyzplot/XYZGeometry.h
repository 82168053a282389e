#pragma once
// Geometry of the 3-D point plot: point types, point sets, box corners,
// the three turns, perspective, window fitting, screen mapping and
// auto-scaling. Plain C++ with no user-interface dependency, so it can be
// used and tested on its own.

#include <array>
#include <cstdint>
#include <limits>
#include <span>

// Colour in the 0x00BBGGRR encoding (255 is pure red).
using TColor = std::uint32_t;

struct TXYZPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;
    TXYZPoint() = default;
    TXYZPoint(double x, double y, double z) : X(x), Y(y), Z(z) {}
};

// A point after projection, before the screen mapping.
struct TXYPoint {
    double X = 0;
    double Y = 0;
    TXYPoint() = default;
    TXYPoint(double x, double y) : X(x), Y(y) {}
};

// Pixel position as doubles; drawing truncates each toward zero.
struct TScreenPoint {
    double X = 0;
    double Y = 0;
};

struct TPixel {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPixel&, const TPixel&) = default;
};

enum TXYZDrawStyle : std::int8_t {
    dsMarkers = 0,
    dsPolyline = 1,
    dsMarkersAndPolyline = 2,
    dsMesh = 3,
    dsSurface = 4,
};

// What a set's markers, lines and facets take their colour from: the set's pen
// and brush, the point's z, or the caller's value of each point.
enum TColorBy : std::int8_t { cbNone = 0, cbZ = 1, cbValue = 2 };

// Colour maps for colouring by value: four perceptually uniform ones, and a
// ramp between two colours of the caller's.
enum TColorMap : std::int8_t { cmViridis = 0, cmCividis, cmMagma, cmInferno, cmPlasma, cmRamp };

// One set of points, held by reference; the plot never owns it or its array.
// The point of column c and row r is Points[c + r * Columns].
struct TXYZPointSet {
    TXYZPoint* Points = nullptr;
    TColor PenColor = 0;
    TColor BrushColor = 0;
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    std::int32_t Count = 0;   // points examined by auto-scaling
    TXYZDrawStyle Style = dsMarkers;
    // The set's name for people (tooltips, screen readers), UTF-8; caller-owned like
    // Points. None by default: the set is then called by its number.
    const char* Name = nullptr;
    // Colour by value (none by default: PenColor and BrushColor). A marker takes
    // its point's colour, a line the colour of the point it runs to, a surface
    // facet that of its corners' mean value. Values, when used, has one value per
    // point and is caller-owned like Points.
    TColorBy ColorBy = cbNone;
    const double* Values = nullptr;
    TColorMap ColorMap = cmViridis;
    TColor RampLow = 0xFF0000, RampHigh = 0x0000FF;   // cmRamp: from blue to red
    // The values mapped onto the map's ends; outside them the ends' colours. NaN
    // (the default): the set's least and greatest finite value.
    double ValueMin = std::numeric_limits<double>::quiet_NaN();
    double ValueMax = std::numeric_limits<double>::quiet_NaN();
    // Per-point marker half-sizes in logical pixels, as PointSize (rounded; 0 draws
    // no marker), caller-owned; none: PointSize for every marker.
    const double* Sizes = nullptr;
};

// Largest pixel coordinate: the 32-bit range, less room for a marker (at
// most MarkerSideLimit pixels on a side) on either side, so that no pixel
// arithmetic overflows.
constexpr std::int32_t MarkerSideLimit = 1000;
constexpr std::int32_t PixelLimit = 2147483647 - 1024;

// Pixel coordinate from a double: truncation toward zero. Values beyond
// +-PixelLimit (and NaN) are pinned there.
inline std::int32_t TruncPixel(double v)
{
    if (!(v > -double(PixelLimit)))   // also NaN
        return -PixelLimit;
    if (v > double(PixelLimit))
        return PixelLimit;
    return static_cast<std::int32_t>(v);
}

// Folds an angle as the angle setters do: only values whose integer part
// has a magnitude of 7 or more are brought into [0, 2*pi).
double FoldAngle(double a);

// Corner reached from box corner c (0..7) by step s (-1..6).
int CornerStep(int c, int s);

// Sines and cosines of the angles and the projection constants of one pass,
// so that a batch of points is projected with exactly the arithmetic of the
// single-point operations.
struct TProjector {
    double CosPhi, SinPhi, CosTheta, SinTheta, CosPsi, SinPsi;
    TXYZPoint Center;
    bool PerspectiveOn;
    double VanishingPoint;
    double WinXMin, WinXMax, WinYMin, WinYMax;
    double Wm1, Hm1;   // client width - 1, height - 1

    TXYZPoint Transform(const TXYZPoint& p) const
    {
        const double x = p.X - Center.X;
        const double y = p.Y - Center.Y;
        const double z = p.Z - Center.Z;
        const double x1 = CosPhi * x + SinPhi * y;
        const double y1 = CosPhi * y - SinPhi * x;
        const double x2 = CosTheta * x1 + SinTheta * z;
        const double z1 = CosTheta * z - SinTheta * x1;
        const double y2 = CosPsi * y1 + SinPsi * z1;
        const double z2 = CosPsi * z1 - SinPsi * y1;
        return {x2, y2, z2};
    }

    TXYPoint Project(const TXYZPoint& p) const
    {
        const TXYZPoint t = Transform(p);
        if (!PerspectiveOn)
            return {-t.X, t.Z};
        const double v = VanishingPoint;
        if (t.Y >= v)
            return {0.0, 0.0};
        return {-t.X * v / (v - t.Y), t.Z * v / (v - t.Y)};
    }

    // A window of zero width or height maps everything onto its first
    // column or last row instead of dividing by zero.
    TScreenPoint ToScreen(const TXYPoint& q) const
    {
        TScreenPoint s;
        const double w = WinXMax - WinXMin;
        const double h = WinYMax - WinYMin;
        s.X = w != 0 ? Wm1 * (q.X - WinXMin) / w : 0.0;
        s.Y = h != 0 ? Hm1 - Hm1 * (q.Y - WinYMin) / h : Hm1;
        return s;
    }

    TPixel Pixel(const TXYZPoint& p) const
    {
        const TScreenPoint s = ToScreen(Project(p));
        return {TruncPixel(s.X), TruncPixel(s.Y)};
    }

    // Pixels of n points, identical to calling Pixel on each.
    void Pixels(const TXYZPoint* points, std::int64_t n, TPixel* out) const;
};

// The state that the geometry works on: ranges, angles, rotation centre,
// perspective, projected window and box corners. Field values are those of a
// newly constructed plot.
class TXYZGeometry {
public:
    double XMax = 1, YMax = 1, ZMax = 1;
    double XMin = 0, YMin = 0, ZMin = 0;
    double Phi = 5.3, Theta = 0.0, Psi = 0.2;
    bool PerspectiveOn = true;
    double VanishingPoint = 100.0;
    bool AutoScale = true;
    bool FitToScreen = true;
    TXYZPoint Center{0.5, 0.5, 0.5};
    double WinXMax = 1, WinYMax = 1, WinXMin = 0, WinYMin = 0;
    std::array<TXYZPoint, 8> Corners{};

    TProjector Projector(int clientWidth = 0, int clientHeight = 0) const;

    TXYZPoint TransformPoint(const TXYZPoint& p) const;
    TXYPoint ProjectPoint(const TXYZPoint& p) const;
    TScreenPoint ToScreen(const TXYPoint& q, int clientWidth, int clientHeight) const;
    // The point of the plane through Center that faces the viewer, drawn at screen point
    // `s` (the inverse of the projection there, exact with or without perspective).
    TXYZPoint PointOnCenterPlane(const TScreenPoint& s, int clientWidth, int clientHeight) const;
    // The ranges scaled by `factor` about `about` (below 1 zooms in), centred again.
    void ZoomAbout(const TXYZPoint& about, double factor);

    void ComputeCorners();
    void FitWindow();   // nothing when FitToScreen is false
    // Nothing when AutoScale is false. Sets without points count as no data;
    // with no data at all the ranges become 0..1.
    void AutoScaleRanges(std::span<TXYZPointSet* const> sets);
    void CenterOnRanges();

    bool HasZeroExtent() const { return XMax == XMin || YMax == YMin || ZMax == ZMin; }
    // A window of zero or non-finite width or height cannot be mapped.
    bool WindowIsDegenerate() const;
};
