/*
 * Turns the command line into one TRenderOptions. ParseRenderArgs walks the arguments once from
 * left to right through an ArgReader, whose position lets a message name the argument at fault,
 * and small helpers check and convert the values. Options about a set change the last set opened,
 * so their place matters, while an option for the whole picture replaces what an earlier use of it
 * stored. Conditions that join several options are tested after the loop, when all are known. A
 * refusal leaves as an exception from FailInput, so the caller gets no half-filled result.
 */
#include "RenderOptions.h"

#include <algorithm>
#include <cmath>

// The extern declaration in the header gives this const array external linkage; without it the
// array would be local to this source file. Limits and defaults are plain text here, so a change
// needs two places: 1..16384 is tested again under --size, and 800x600 is set in TRenderOptions.
const char RenderUsage[] =
    "usage: xyzplot-render [options] --set FILE [set options] ... -o OUT.png|OUT.svg|OUT.pdf\n"
    "\n"
    "A point file holds one point per line: three numbers \"x y z\", or on every line\n"
    "four \"x y z value\", separated by blanks or tabs, written as 12, -0.5, 512340.25 or 6.21e+06 (a point as decimal mark, no\n"
    "thousands separators). '#' starts a comment that runs to the end of the line. A\n"
    "blank line ends a row of a grid; mesh and surface need at least 2 rows of 2\n"
    "points, all rows of one length. A file is given with --set FILE, not on its own.\n"
    "\n"
    "  -o FILE                    output; its extension chooses PNG, SVG or PDF\n"
    "  --size WxH                 image size in pixels, page size in points, each 1..16384\n"
    "                             (800x600)\n"
    "  --phi R, --theta R, --psi R  angles in radians (5.3, 0, 0.2)\n"
    "  --box-aspect X,Y,Z|data    relative lengths of the box's edges, each above 0, or\n"
    "                             data: the data's own units on all axes (4,4,3)\n"
    "  --perspective on|off       perspective projection (off)\n"
    "  --vanishing-point V        distance of the eye from the box's middle, in lengths\n"
    "                             of the box's longest edge, 1..1000 (3)\n"
    "  --axis-style box|xyz|xyzplane|boxplane|none   (box)\n"
    "  --ranges XMIN,XMAX,YMIN,YMAX,ZMIN,ZMAX   fixed ranges, each minimum below its\n"
    "                             maximum (default: fitted to the data)\n"
    "  --fit on|stretch|off       fit the box into the picture in its proportions, stretch\n"
    "                             it over the whole picture, or leave it unfitted (on)\n"
    "  --point-size N             marker half-size, 1..10 (1)\n"
    "  --origin on|off            cross at the data origin (on)\n"
    "  --labels on|ends|off       tick labels in data units; ends: the plot's own labels\n"
    "                             at the ends of the axes (needs --box-aspect data) (on)\n"
    "  --label-format general|exponent|fixed|number|currency   of the ends labels (general)\n"
    "  --label-precision N        of the ends labels, 1..15 (4)\n"
    "  --title TEXT, --xlabel TEXT, --ylabel TEXT, --zlabel TEXT   titles (none)\n"
    "  --background RRGGBB        background colour (FFFFFF)\n"
    "  --set FILE                 a point set; - reads it from standard input (once)\n"
    "    --style markers|polyline|markers+polyline|mesh|surface   (markers)\n"
    "    --pen RRGGBB             line and marker outline colour (000000)\n"
    "    --brush RRGGBB           marker and surface fill colour (0000FF)\n"
    "    --color-by none|z|value  colours markers, lines and surface cells from a colour\n"
    "                             map by z or by the fourth number of each point (none)\n"
    "    --colormap viridis|cividis|magma|inferno|plasma   (viridis)\n"
    "    --value-range MIN,MAX    the values at the map's ends (default: the set's own)\n"
    "    --size-by none|z|value   marker half-sizes from --point-size at the least value\n"
    "                             to 4 times it at the greatest (none)\n"
    "  --colorbar                 a colour bar at the right for the first set coloured by\n"
    "                             value\n"
    "  --log AXES                 logarithmic axes, any of x, y and z (as in xz); their\n"
    "                             values and ranges must be above 0; ticks at decades\n"
    "\n"
    "Bad input prints one line naming the file and line or the argument, exits with\n"
    "status 2 and leaves the output file as it was.\n";

// Throwing is the only way out, as [[noreturn]] in the header promises. Bad, and through it
// ToChoice, depend on that.
void FailInput(const QString& message)
{
    throw TBadInput{message};
}

namespace {

// Index counts the arguments taken so far, so it is both the place of the next one in Args and the
// 1-based number of the last. Once --size 0x5 has been read as the first two arguments it is 2,
// and Bad reports argument 2. Next has no bounds check, so AtEnd must be false before it is
// called.
class ArgReader {
public:
    explicit ArgReader(QStringList args) : Args(std::move(args)) {}
    bool AtEnd() const { return Index >= Args.size(); }
    QString Next() { return Args[Index++]; }
    int Position() const { return Index; }   // 1-based number of the last argument taken
    // Takes the next argument whatever it looks like, so the negative number in --phi -0.5 is read
    // as a value. With nothing left, Index still stands at the option itself and the message gives
    // that number.
    QString Value(const QString& option)
    {
        if (AtEnd())
            FailInput(QStringLiteral("argument %1: %2 needs a value").arg(Index).arg(option));
        return Next();
    }
    [[noreturn]] void Bad(const QString& option, const QString& value, const char* what)
    {
        // The three texts go into one arg call, which fills their places in a single pass. With
        // chained calls, a marker such as %1 typed inside the value would be taken for a place
        // still to be filled.
        FailInput(QStringLiteral("argument %1: %2 %3: %4").arg(Index).arg(option, value, QString::fromLatin1(what)));
    }

private:
    QStringList Args;
    int Index = 0;
};

// A finite number, within [min, max] when given.
double ToDouble(ArgReader& r, const QString& option, std::optional<std::pair<double, double>> range = {})
{
    const QString v = r.Value(option);
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        r.Bad(option, v, "is not a number");
    // Both bounds are allowed. qPrintable points into a temporary that lives until the end of this
    // statement, and Bad copies the text into its message before throwing.
    if (range && (d < range->first || d > range->second))
        r.Bad(option, v, qPrintable(QStringLiteral("must be %1..%2").arg(range->first).arg(range->second)));
    return d;
}

// Both bounds are allowed. toInt refuses a fraction, so --point-size 2.5 ends at the first
// message, while 11 ends at the second with "must be 1..10".
int ToIntIn(ArgReader& r, const QString& option, int min, int max)
{
    const QString v = r.Value(option);
    bool ok = false;
    const int i = v.toInt(&ok);
    if (!ok)
        r.Bad(option, v, "is not a whole number");
    if (i < min || i > max)
        r.Bad(option, v, qPrintable(QStringLiteral("must be %1..%2").arg(min).arg(max)));
    return i;
}

// Compares the value with each name in turn, letter case included, and returns the partner of the
// first match. N is deduced from the table, so a table can grow without a count to keep in step.
// No return follows Bad because it does not come back.
template <typename T, size_t N>
T ToChoice(ArgReader& r, const QString& option, const std::pair<const char*, T> (&choices)[N])
{
    const QString v = r.Value(option);
    for (const auto& [name, value] : choices)
        if (v == QLatin1String(name))
            return value;
    r.Bad(option, v, "is not one of the choices");
}

bool ToOnOff(ArgReader& r, const QString& option)
{
    static const std::pair<const char*, bool> onOff[] = {{"on", true}, {"off", false}};
    return ToChoice(r, option, onOff);
}

// Reorders the bytes for TColor, which has red in the lowest one. FF8000 is read as 0xFF8000: red
// 0xFF moves to the bottom, green 0x8000 stays, blue 0 goes to the top, and the result is
// 0x0080FF.
TColor ToColor(ArgReader& r, const QString& option)
{
    const QString v = r.Value(option);
    bool ok = v.size() == 6;
    const uint rgb = ok ? v.toUInt(&ok, 16) : 0;
    if (!ok)
        r.Bad(option, v, "must be RRGGBB in hex");
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// n numbers separated by commas, all finite; false if the text is not that.
template <size_t N>
bool ToNumbers(const QString& v, std::array<double, N>& numbers)
{
    const QStringList parts = v.split(QLatin1Char(','));
    bool ok = parts.size() == int(N);
    for (size_t i = 0; ok && i < N; ++i) {
        numbers[i] = parts[int(i)].toDouble(&ok);
        ok = ok && std::isfinite(numbers[i]);
    }
    return ok;
}

}   // namespace

TRenderOptions ParseRenderArgs(const QStringList& args)
{
    static const std::pair<const char*, T3DAxisStyle> axisStyles[] = {
        {"box", asBox}, {"xyz", asXYZ}, {"xyzplane", asXYZPlane}, {"boxplane", asBoxAndPlane}, {"none", asNone}};
    static const std::pair<const char*, TStringFloatFormat> formats[] = {
        {"general", sffGeneral}, {"exponent", sffExponent}, {"fixed", sffFixed},
        {"number", sffNumber},   {"currency", sffCurrency}};
    static const std::pair<const char*, TXYZDrawStyle> styles[] = {
        {"markers", dsMarkers}, {"polyline", dsPolyline}, {"markers+polyline", dsMarkersAndPolyline},
        {"mesh", dsMesh},       {"surface", dsSurface}};
    static const std::pair<const char*, TFit> fits[] = {
        {"on", TFit::Keep}, {"stretch", TFit::Stretch}, {"off", TFit::Off}};
    static const std::pair<const char*, TByValue> byValue[] = {
        {"none", TByValue::None}, {"z", TByValue::Z}, {"value", TByValue::Value}};
    static const std::pair<const char*, TColorMap> colorMaps[] = {
        {"viridis", cmViridis}, {"cividis", cmCividis}, {"magma", cmMagma}, {"inferno", cmInferno},
        {"plasma", cmPlasma}};
    static const std::pair<const char*, TLabels> labels[] = {
        {"on", TLabels::Ticks}, {"ends", TLabels::Ends}, {"off", TLabels::Off}};

    TRenderOptions o;
    ArgReader r(args);
    // Call this before reading the option's value, while Position is still the number of the
    // option. The reference points into o.Sets and a later push_back may invalidate it, so each
    // branch fetches it anew.
    const auto currentSet = [&](const QString& option) -> TSetOptions& {
        if (o.Sets.empty())
            FailInput(QStringLiteral("argument %1: %2 must follow a --set FILE").arg(r.Position()).arg(option));
        return o.Sets.back();
    };
    // Argument numbers kept for the checks after the loop; 0 means not given. labelsArg needs no
    // test for 0, since Labels becomes Ends only through --labels.
    int labelsArg = 0, logArg = 0;
    while (!r.AtEnd()) {
        const QString a = r.Next();
        if (a == QLatin1String("-o")) {
            o.Output = r.Value(a);
            static const std::pair<const char*, TOutputType> types[] = {
                {".png", TOutputType::Png}, {".svg", TOutputType::Svg}, {".pdf", TOutputType::Pdf}};
            const auto type = std::find_if(std::begin(types), std::end(types), [&](const auto& t) {
                return o.Output.endsWith(QLatin1String(t.first), Qt::CaseInsensitive);
            });
            if (type == std::end(types))
                r.Bad(a, o.Output, "must end in .png, .svg or .pdf");
            o.OutputType = type->second;
        } else if (a == QLatin1String("--size")) {
            const QString v = r.Value(a);
            const QStringList wh = v.split(QLatin1Char('x'));
            bool okW = false, okH = false;
            // The flags can turn true only with exactly two parts, so 800 and 800x600x2 are
            // refused below. Width and Height may hold bad numbers by then, but Bad throws and o
            // is lost with them.
            if (wh.size() == 2) {
                o.Width = wh[0].toInt(&okW);
                o.Height = wh[1].toInt(&okH);
            }
            if (!okW || !okH || o.Width < 1 || o.Height < 1 || o.Width > 16384 || o.Height > 16384)
                r.Bad(a, v, "must be WxH, each 1..16384");
        } else if (a == QLatin1String("--phi")) {
            o.Phi = ToDouble(r, a);
        } else if (a == QLatin1String("--theta")) {
            o.Theta = ToDouble(r, a);
        } else if (a == QLatin1String("--psi")) {
            o.Psi = ToDouble(r, a);
        } else if (a == QLatin1String("--box-aspect")) {
            const QString v = r.Value(a);
            std::array<double, 3> aspect{};
            // No value stands for the data's own proportions. The reset is needed because
            // BoxAspect starts out as 4,4,3.
            if (v == QLatin1String("data"))
                o.BoxAspect.reset();
            else if (ToNumbers(v, aspect) && std::all_of(aspect.begin(), aspect.end(), [](double d) { return d > 0; }))
                o.BoxAspect = aspect;
            else
                r.Bad(a, v, "must be three numbers X,Y,Z above 0, or data");
        } else if (a == QLatin1String("--perspective")) {
            o.Perspective = ToOnOff(r, a);
        } else if (a == QLatin1String("--vanishing-point")) {
            o.VanishingPoint = ToDouble(r, a, std::pair(1.0, 1000.0));
        } else if (a == QLatin1String("--axis-style")) {
            o.AxisStyle = ToChoice(r, a, axisStyles);
        } else if (a == QLatin1String("--ranges")) {
            const QString v = r.Value(a);
            std::array<double, 6> ranges{};
            if (!ToNumbers(v, ranges))
                r.Bad(a, v, "must be six numbers XMIN,XMAX,YMIN,YMAX,ZMIN,ZMAX");
            // The ends of an axis lie side by side, so axis 1 compares elements 2 and 3. Equal
            // ends are refused too: 0,1,5,5,0,1 fails with "YMIN must be below YMAX".
            for (int axis = 0; axis < 3; ++axis)
                if (!(ranges[2 * axis] < ranges[2 * axis + 1]))
                    r.Bad(a, v, axis == 0 ? "XMIN must be below XMAX" : axis == 1 ? "YMIN must be below YMAX"
                                                                                  : "ZMIN must be below ZMAX");
            o.Ranges = ranges;
        } else if (a == QLatin1String("--fit")) {
            o.Fit = ToChoice(r, a, fits);
        } else if (a == QLatin1String("--point-size")) {
            o.PointSize = ToIntIn(r, a, 1, 10);
        } else if (a == QLatin1String("--origin")) {
            o.Origin = ToOnOff(r, a);
        } else if (a == QLatin1String("--labels")) {
            o.Labels = ToChoice(r, a, labels);
            labelsArg = r.Position();
        } else if (a == QLatin1String("--label-format")) {
            o.LabelFormat = ToChoice(r, a, formats);
        } else if (a == QLatin1String("--label-precision")) {
            o.LabelPrecision = ToIntIn(r, a, 1, 15);
        } else if (a == QLatin1String("--title")) {
            o.Title = r.Value(a);
        } else if (a == QLatin1String("--xlabel")) {
            o.AxisTitles[0] = r.Value(a);
        } else if (a == QLatin1String("--ylabel")) {
            o.AxisTitles[1] = r.Value(a);
        } else if (a == QLatin1String("--zlabel")) {
            o.AxisTitles[2] = r.Value(a);
        } else if (a == QLatin1String("--background")) {
            o.Background = ToColor(r, a);
        } else if (a == QLatin1String("--set")) {
            const QString file = r.Value(a);
            if (file == StdinName && std::any_of(o.Sets.begin(), o.Sets.end(),
                                                 [](const TSetOptions& s) { return s.File == StdinName; }))
                r.Bad(a, file, "standard input can be read only once");
            // A new set starts from the defaults of TSetOptions and takes nothing over from the
            // one before: in --set a --pen FF0000 --set b only a gets the red pen.
            TSetOptions set;
            set.File = file;
            o.Sets.push_back(set);
        } else if (a == QLatin1String("--style")) {
            TSetOptions& set = currentSet(a);
            set.Style = ToChoice(r, a, styles);
        } else if (a == QLatin1String("--pen")) {
            TSetOptions& set = currentSet(a);
            set.Pen = ToColor(r, a);
        } else if (a == QLatin1String("--brush")) {
            TSetOptions& set = currentSet(a);
            set.Brush = ToColor(r, a);
        } else if (a == QLatin1String("--color-by")) {
            TSetOptions& set = currentSet(a);
            set.ColorBy = ToChoice(r, a, byValue);
        } else if (a == QLatin1String("--colormap")) {
            TSetOptions& set = currentSet(a);
            set.ColorMap = ToChoice(r, a, colorMaps);
        } else if (a == QLatin1String("--value-range")) {
            TSetOptions& set = currentSet(a);
            const QString v = r.Value(a);
            std::array<double, 2> range{};
            if (!ToNumbers(v, range) || !(range[0] < range[1]))
                r.Bad(a, v, "must be two numbers MIN,MAX with MIN below MAX");
            set.ValueRange = range;
        } else if (a == QLatin1String("--size-by")) {
            TSetOptions& set = currentSet(a);
            set.SizeBy = ToChoice(r, a, byValue);
        } else if (a == QLatin1String("--colorbar")) {
            o.ColorBar = true;
        } else if (a == QLatin1String("--log")) {
            const QString v = r.Value(a);
            // "xz" and "zx" both give {true, false, true}. The flags are stored before the text is
            // checked, but a refused one such as "xx" throws and o is lost with them.
            o.Log = {v.contains('x'), v.contains('y'), v.contains('z')};
            if (v.isEmpty() || v.size() > 3 || std::any_of(v.begin(), v.end(), [&](QChar c) {
                    return !QStringLiteral("xyz").contains(c) || v.count(c) > 1;
                }))
                r.Bad(a, v, "must be one or more of x, y and z, as in xz");
            logArg = r.Position();
        } else if (!a.startsWith(QLatin1Char('-'))) {
            // Reached by a text that no option took as its value, such as a file name without
            // --set. %2 stands twice in the message and the one arg(a) fills both places.
            FailInput(QStringLiteral("argument %1: '%2' is not an option; a point file is given as --set %2")
                          .arg(r.Position())
                          .arg(a));
        } else {
            FailInput(QStringLiteral("argument %1: unknown option '%2' (see --help)").arg(r.Position()).arg(a));
        }
    }
    // An empty name after -o has already failed the extension test, so empty here means that -o
    // was not given.
    if (o.Output.isEmpty())
        FailInput(QStringLiteral("no output file: give -o OUT.png"));
    // Tested only now because --box-aspect may come after --labels. BoxAspect has a value by
    // default, so --labels ends on its own is refused as well.
    if (o.Labels == TLabels::Ends && o.BoxAspect)
        FailInput(QStringLiteral("argument %1: --labels ends shows values in the box's units, which are the "
                                 "data's only with --box-aspect data")
                      .arg(labelsArg));
    if (o.Sets.empty())
        FailInput(QStringLiteral("no points: give a point file with --set FILE (see --help)"));
    if (logArg != 0 && o.Labels == TLabels::Ends)
        FailInput(QStringLiteral("argument %1: --labels ends shows the plot's own units, which are logarithms on "
                                 "a logarithmic axis; use --labels on")
                      .arg(logArg));
    // Testing the minimum is enough, since --ranges has already made sure that the maximum is
    // greater. With --log z and --ranges 1,2,1,2,0,5 element 4 is 0, and the message names ZMIN
    // and the z axis. Without --ranges nothing is tested here, as this function does not read the
    // points.
    for (int axis = 0; axis < 3; ++axis)
        if (o.Log[size_t(axis)] && o.Ranges && !((*o.Ranges)[2 * axis] > 0))
            FailInput(QStringLiteral("--ranges: %1MIN must be above 0 on a logarithmic %2 axis")
                          .arg(QChar("XYZ"[axis]))
                          .arg(QChar("xyz"[axis])));
    return o;
}
