/*
 * Carries points from data space to the screen and back, and keeps the ranges and window they are
 * mapped by. Projector takes a snapshot of the angles, centre and window; with it a point is
 * turned about Center, projected, and scaled from the window to the client area. After a change of
 * ranges, ComputeCorners must run before FitWindow, which fits the window to the projected
 * corners. ZoomAbout and AutoScaleRanges move Center along but leave corners and window to the
 * caller.
 */
#include "XYZGeometry.h"

#include <cmath>
#include <limits>

// Angles strictly between -7 and 7 come back unchanged, so 6.5 stays although it exceeds a full
// turn. 7 becomes about 0.717, and -8 becomes about 4.566, because floor rounds down for negative
// turns too.
double FoldAngle(double a)
{
    const double n = std::fabs(std::trunc(a));
    if (n >= 7.0)   // integer part above 2*pi
        a = a - std::floor(a * 0.15915494309189535) * 6.283185307179586;
    return a;
}

// Relies on the order set by ComputeCorners: 0 to 3 go round the ZMin face, 4 to 7 the ZMax face
// above them. Steps below 3 stay on the face of c; from 3 up they cross to the other, where 4 is
// the corner straight across. Within the stated ranges one wrap by 4 is enough.
int CornerStep(int c, int s)
{
    int r;
    if (c < 4) {
        r = c + s;
        if (s < 3) {
            if (r > 3)
                r -= 4;
            else if (r < 0)
                r += 4;
        } else {
            // For example, c = 3 and s = 6 give 9, which wraps to 5.
            if (r > 7)
                r -= 4;
            else if (r < 4)
                r += 4;
        }
    } else if (s < 3) {
        r = c + s;
        if (r > 7)
            r -= 4;
        else if (r < 4)
            r += 4;
    } else {
        // For example, c = 7 and s = 5 give 4, which wraps to 0.
        r = (c - 4) + (s - 4);
        if (r > 3)
            r -= 4;
        else if (r < 0)
            r += 4;
    }
    return r;
}

TProjector TXYZGeometry::Projector(int clientWidth, int clientHeight) const
{
    TProjector p;
    p.CosPhi = std::cos(Phi);
    p.SinPhi = std::sin(Phi);
    p.CosTheta = std::cos(Theta);
    p.SinTheta = std::sin(Theta);
    p.CosPsi = std::cos(Psi);
    p.SinPsi = std::sin(Psi);
    p.Center = Center;
    p.PerspectiveOn = PerspectiveOn;
    p.VanishingPoint = VanishingPoint;
    p.WinXMin = WinXMin;
    p.WinXMax = WinXMax;
    p.WinYMin = WinYMin;
    p.WinYMax = WinYMax;
    // Less one, so that the window's edges fall on the first and last pixel: a width of 800 maps
    // onto 0 to 799. Transform and Project do not use these two, which is why their callers may
    // leave the size out.
    p.Wm1 = clientWidth - 1.0;
    p.Hm1 = clientHeight - 1.0;
    return p;
}

TXYZPoint TXYZGeometry::TransformPoint(const TXYZPoint& p) const
{
    return Projector().Transform(p);
}

TXYPoint TXYZGeometry::ProjectPoint(const TXYZPoint& p) const
{
    return Projector().Project(p);
}

TScreenPoint TXYZGeometry::ToScreen(const TXYPoint& q, int clientWidth, int clientHeight) const
{
    return Projector(clientWidth, clientHeight).ToScreen(q);
}

TXYZPoint TXYZGeometry::PointOnCenterPlane(const TScreenPoint& s, int clientWidth, int clientHeight) const
{
    const TProjector p = Projector(clientWidth, clientHeight);
    // The window point, then the turned point on the plane t.Y = 0, where the perspective
    // factor is 1; then turned back (the turn's transpose) and moved to Center.
    const double w = WinXMax - WinXMin, h = WinYMax - WinYMin;
    // Undoes ToScreen. A client area one pixel wide or high has nothing to divide by and takes the
    // window's lower bound.
    const double qx = p.Wm1 != 0 ? WinXMin + s.X * w / p.Wm1 : WinXMin;
    const double qy = p.Hm1 != 0 ? WinYMin + (p.Hm1 - s.Y) * h / p.Hm1 : WinYMin;
    // Project negates X, so the sign is turned back here.
    const TXYZPoint t{-qx, 0.0, qy};
    // Transforming Center plus one unit along an axis gives that axis after the turn. The dot
    // product of each with t is then the reverse turn, with no inverse matrix to work out.
    const TXYZPoint ex = p.Transform({Center.X + 1, Center.Y, Center.Z});
    const TXYZPoint ey = p.Transform({Center.X, Center.Y + 1, Center.Z});
    const TXYZPoint ez = p.Transform({Center.X, Center.Y, Center.Z + 1});
    return {Center.X + ex.X * t.X + ex.Y * t.Y + ex.Z * t.Z, Center.Y + ey.X * t.X + ey.Y * t.Y + ey.Z * t.Z,
            Center.Z + ez.X * t.X + ez.Y * t.Y + ez.Z * t.Z};
}

// Keeps `about` at the same share of each range: 0 to 10 scaled by 0.8 about 2 becomes 0.4 to 8.4,
// with 2 still a fifth of the way along.
void TXYZGeometry::ZoomAbout(const TXYZPoint& about, double factor)
{
    XMin = about.X + (XMin - about.X) * factor;
    XMax = about.X + (XMax - about.X) * factor;
    YMin = about.Y + (YMin - about.Y) * factor;
    YMax = about.Y + (YMax - about.Y) * factor;
    ZMin = about.Z + (ZMin - about.Z) * factor;
    ZMax = about.Z + (ZMax - about.Z) * factor;
    CenterOnRanges();
}

void TXYZGeometry::ComputeCorners()
{
    Corners[0] = {XMin, YMin, ZMin};
    Corners[1] = {XMax, YMin, ZMin};
    Corners[2] = {XMax, YMax, ZMin};
    Corners[3] = {XMin, YMax, ZMin};
    Corners[4] = {XMin, YMin, ZMax};
    Corners[5] = {XMax, YMin, ZMax};
    Corners[6] = {XMax, YMax, ZMax};
    Corners[7] = {XMin, YMax, ZMax};
}

void TXYZGeometry::FitWindow()
{
    if (!FitToScreen)
        return;
    // The projector copies the old window as well, but Project does not read it, so the bounds can
    // be rewritten while it is in use.
    const TProjector proj = Projector();
    const TXYPoint first = proj.Project(Corners[0]);
    // Starting from a real corner leaves no trace of the previous window in the result.
    WinXMin = WinXMax = first.X;
    WinYMin = WinYMax = first.Y;
    for (int i = 1; i < 8; ++i) {
        const TXYPoint q = proj.Project(Corners[i]);
        if (q.X < WinXMin)
            WinXMin = q.X;
        if (q.X > WinXMax)
            WinXMax = q.X;
        if (q.Y < WinYMin)
            WinYMin = q.Y;
        if (q.Y > WinYMax)
            WinYMax = q.Y;
    }
}

void TXYZGeometry::CenterOnRanges()
{
    // Center is the pivot of the turns and the point where perspective neither enlarges nor
    // shrinks.
    Center = {(XMax + XMin) / 2, (YMax + YMin) / 2, (ZMax + ZMin) / 2};
}

void TXYZGeometry::AutoScaleRanges(std::span<TXYZPointSet* const> sets)
{
    if (!AutoScale)
        return;
    if (sets.empty()) {
        XMin = YMin = ZMin = 0;
        XMax = YMax = ZMax = 1;
    } else {
        constexpr double Big = std::numeric_limits<double>::max();
        // Reversed extremes let the first value set both ends, which is why the tests below are
        // separate and not joined by else. NaN fails both and is passed over.
        XMin = YMin = ZMin = Big;
        XMax = YMax = ZMax = -Big;
        for (const TXYZPointSet* set : sets) {
            if (set == nullptr || set->Points == nullptr)
                continue;
            // Goes by Count, not Columns times Rows, so the caller decides how many points are
            // examined.
            for (std::int32_t i = 0; i < set->Count; ++i) {
                const TXYZPoint& p = set->Points[i];
                if (p.X < XMin)
                    XMin = p.X;
                if (p.X > XMax)
                    XMax = p.X;
                if (p.Y < YMin)
                    YMin = p.Y;
                if (p.Y > YMax)
                    YMax = p.Y;
                if (p.Z < ZMin)
                    ZMin = p.Z;
                if (p.Z > ZMax)
                    ZMax = p.Z;
            }
        }
        // An axis that saw no value (sets without points) gets the empty
        // list's range instead of a minimum above its maximum.
        auto settle = [](double& mn, double& mx) {
            if (mn > mx) {
                mn = 0;
                mx = 1;
            } else if (mx == mn) {
                // A single value gets room on both sides, so 5 becomes 4 to 6 and the axis has an
                // extent to map.
                mx = mx + 1;
                mn = mn - 1;
            }
        };
        settle(XMin, XMax);
        settle(YMin, YMax);
        settle(ZMin, ZMax);
    }
    CenterOnRanges();
}

bool TXYZGeometry::WindowIsDegenerate() const
{
    const double w = WinXMax - WinXMin, h = WinYMax - WinYMin;
    // Testing the differences also catches bounds that are finite themselves but too far apart to
    // subtract without overflow.
    return !(std::isfinite(w) && std::isfinite(h) && w != 0 && h != 0);
}
