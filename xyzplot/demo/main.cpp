// xyzplot-demo: a window that shows what TXYZPlot does — a terrain surface,
// a mesh, a scatter of markers and a helix polyline — with choices for the
// axis style, perspective and what a mouse drag does.
//   xyzplot-demo [--screenshot FILE]   (FILE: save the window as PNG and quit)

#include "RuntimeFolder.h"
#include "Txyzplot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Packs the channels with red in the lowest byte, so Rgb(40, 70, 40) gives 0x284628. Each argument
// must lie in 0..255; a larger one would spill into the next channel.
constexpr TColor Rgb(int r, int g, int b)
{
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

// The demo's data: owned here, referenced by the plot's PointSets.
struct DemoData {
    std::vector<TXYZPoint> TerrainPoints, MeshPoints, ScatterPoints, HelixPoints;
    TXYZPointSet Terrain, Mesh, Scatter, Helix;

    DemoData()
    {
        const int side = 40;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) {
                // Dividing by side - 1 puts the first and last column exactly on -3 and 3. Points
                // are stored row by row, x running fastest, which is the layout the Columns and
                // Rows given to Set describe.
                const double x = -3 + 6.0 * c / (side - 1), y = -3 + 6.0 * r / (side - 1);
                const double z = 1.2 * std::exp(-((x - 1) * (x - 1) + (y - 0.5) * (y - 0.5)) / 1.5) +
                                 0.7 * std::exp(-((x + 1.5) * (x + 1.5) + (y + 1.2) * (y + 1.2)) / 0.8) +
                                 0.08 * std::sin(3 * x) * std::cos(2 * y);
                TerrainPoints.emplace_back(x, y, z);
            }
        const int mside = 16;
        for (int r = 0; r < mside; ++r)
            for (int c = 0; c < mside; ++c) {
                const double x = -3 + 6.0 * c / (mside - 1), y = -3 + 6.0 * r / (mside - 1);
                MeshPoints.emplace_back(x, y, 4.2 + 0.35 * std::sin(1.3 * x) * std::sin(1.1 * y));
            }
        // The fixed seed gives the same scatter on each run, so screenshots can be compared.
        std::mt19937 rng(3);
        std::normal_distribution<double> n(0.0, 0.45);
        for (int i = 0; i < 250; ++i)
            ScatterPoints.emplace_back(-1.6 + n(rng), 1.6 + n(rng), 2.6 + n(rng));
        // 301 points with t from 0 to 18, a little under three turns, while z climbs from 0.4 to
        // 4.0.
        for (int i = 0; i <= 300; ++i) {
            const double t = i * 0.06;
            HelixPoints.emplace_back(1.4 + 0.9 * std::cos(t), -1.4 + 0.9 * std::sin(t), 0.4 + 0.2 * t);
        }
        // The sets take raw pointers into the vectors, so they are made after the last
        // emplace_back: a vector that grows later may move its buffer and leave Points dangling.
        Terrain = Set(TerrainPoints, side, side, dsSurface, Rgb(40, 70, 40), Rgb(120, 180, 90));
        Mesh = Set(MeshPoints, mside, mside, dsMesh, Rgb(70, 90, 200), 0);
        Scatter = Set(ScatterPoints, int(ScatterPoints.size()), 1, dsMarkers, Rgb(120, 0, 0), Rgb(240, 90, 60));
        Helix = Set(HelixPoints, int(HelixPoints.size()), 1, dsPolyline, Rgb(160, 0, 160), 0);
        Terrain.Name = "Terrain surface";
        Mesh.Name = "Mesh";
        Scatter.Name = "Scatter of markers";
        Helix.Name = "Helix polyline";
    }

    static TXYZPointSet Set(std::vector<TXYZPoint>& points, int columns, int rows, TXYZDrawStyle style,
                            TColor pen, TColor brush)
    {
        TXYZPointSet s;
        s.Points = points.data();
        s.Columns = columns;
        s.Rows = rows;
        // Columns * rows must equal the vector's size: 40 * 40 = 1600 for the terrain, 250 * 1 for
        // the scatter, which has a single row.
        s.Count = columns * rows;
        s.Style = style;
        s.PenColor = pen;
        s.BrushColor = brush;
        return s;
    }
};

// Puts the plot beside a column of controls. Most controls change a plot property and redraw; the
// data boxes go through FillSets, which rebuilds the plot's list of sets. The sets themselves stay
// in Data, and both Boxes and the plot refer to them by pointer.
class DemoWindow : public QWidget {
public:
    DemoWindow()
    {
        setWindowTitle(QStringLiteral("TXYZPlot demo"));
        Plot = new TXYZPlot(this);
        // Off while the constructor sets the properties; turned on again after FillSets has handed
        // over the data.
        Plot->SetAutoRedraw(false);
        Plot->setMinimumSize(400, 300);
        Plot->SetColor(Rgb(255, 255, 255));
        Plot->SetPointSize(2);
        Plot->SetXLabelPrecision(2);
        Plot->SetYLabelPrecision(2);
        Plot->SetZLabelPrecision(2);

        auto* axisStyle = new QComboBox;
        // The item's index is cast straight to T3DAxisStyle, so these names must stay in the order
        // of that enumeration. The mouse list below depends on TMouseFunction in the same way.
        axisStyle->addItems({"Box", "Axes only", "Coordinate planes", "Box and planes", "None"});
        auto* perspective = new QCheckBox(QStringLiteral("Perspective"));
        perspective->setChecked(true);
        auto* byHeight = new QCheckBox(QStringLiteral("Colour by height"));
        auto* mouse = new QComboBox;
        mouse->addItems({"Pan", "Zoom", "Turn"});
        // The handlers are connected further down, so choosing the initial item or ticking a box
        // here calls nothing on the plot.
        mouse->setCurrentIndex(mfRotate);

        auto* view = new QGroupBox(QStringLiteral("View"));
        auto* form = new QFormLayout(view);
        form->addRow(QStringLiteral("Axis style"), axisStyle);
        form->addRow(perspective);
        form->addRow(byHeight);
        form->addRow(QStringLiteral("Mouse drag"), mouse);

        auto* sets = new QGroupBox(QStringLiteral("Data"));
        auto* setsLayout = new QVBoxLayout(sets);
        const std::pair<const char*, TXYZPointSet*> choices[] = {
            {"Terrain surface", &Data.Terrain}, {"Mesh", &Data.Mesh},
            {"Scatter of markers", &Data.Scatter}, {"Helix polyline", &Data.Helix}};
        for (const auto& [name, set] : choices) {
            auto* box = new QCheckBox(QString::fromLatin1(name));
            // Ticked before the connection is made, so FillSets does not run with Boxes half
            // filled; the constructor calls it once at the end.
            box->setChecked(true);
            setsLayout->addWidget(box);
            Boxes.push_back({box, set});
            connect(box, &QCheckBox::toggled, this, [this] { FillSets(); });
        }

        auto* help = new QLabel(QStringLiteral(
            "Drag to turn, pan or zoom.\nWith Alt and the left button:\nthe other axis.\n"
            "Double-click or Home: fit to the data.\nWheel: zoom about the pointer.\n"
            "Keys: arrows turn, Shift and arrows\npan, plus and minus zoom.\n"
            "Rest on a point to read its values."));
        Angles = new QLabel;
        auto* picked = new QLabel;
        picked->setObjectName("Picked");

        auto* side = new QVBoxLayout;
        side->addWidget(view);
        side->addWidget(sets);
        side->addWidget(help);
        side->addStretch();
        side->addWidget(Angles);
        side->addWidget(picked);
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(Plot, 1);
        layout->addLayout(side);

        connect(axisStyle, &QComboBox::currentIndexChanged, this,
                [this](int i) { Plot->SetAxisStyle(T3DAxisStyle(i)); Plot->Redraw(); });
        // The surface and the scatter coloured by z, with a colour bar for the surface.
        connect(byHeight, &QCheckBox::toggled, this, [this](bool on) {
            // The plot refers to these same objects, so changing ColorBy and redrawing is enough.
            // A set that is unticked now keeps the setting for when it is shown again.
            for (TXYZPointSet* set : {&Data.Terrain, &Data.Scatter})
                set->ColorBy = on ? cbZ : cbNone;
            Plot->SetShowColorBar(on);
            Plot->Redraw();
        });
        connect(perspective, &QCheckBox::toggled, this,
                [this](bool on) { Plot->SetPerspectiveOn(on); Plot->Redraw(); });
        connect(mouse, &QComboBox::currentIndexChanged, this,
                [this](int i) { Plot->SetMouseFunction(TMouseFunction(i)); });
        connect(Plot, &TXYZPlot::PlotUpdated, this, [this] {
            Angles->setText(QStringLiteral("Phi %1  Theta %2  Psi %3")
                                .arg(Plot->Phi(), 0, 'f', 2)
                                .arg(Plot->Theta(), 0, 'f', 2)
                                .arg(Plot->Psi(), 0, 'f', 2));
        });
        // The set number is a position in the plot's current PointSets, which shifts when a box is
        // unticked; it is passed on with the point's index at once and not kept.
        connect(Plot, &TXYZPlot::PointClicked, this, [this, picked](int set, qint64 index) {
            picked->setText(Plot->PointText({set, index}));
        });
        FillSets();
        Plot->SetAutoRedraw(true);
        resize(900, 600);
    }

private:
    // Rebuilds the list from the ticked boxes in the order of Boxes, then asks for scaling and
    // fitting again, because the extent of the data may have changed. With no box ticked the list
    // stays empty.
    void FillSets()
    {
        Plot->PointSets.clear();
        for (const auto& [box, set] : Boxes)
            if (box->isChecked())
                Plot->PointSets.append(set);
        Plot->SetAutoScale(true);
        Plot->SetFitToScreen(true);
        Plot->Redraw();
    }

    // Built before the constructor's body runs, so the sets are complete when their addresses go
    // into Boxes.
    DemoData Data;
    TXYZPlot* Plot;
    QLabel* Angles;
    std::vector<std::pair<QCheckBox*, TXYZPointSet*>> Boxes;
};

}   // namespace

const char* const Help =
    "Usage: xyzplot-demo [--screenshot FILE]\n"
    "\n"
    "Shows the TXYZPlot widget with sample point sets: turn the plot with the left mouse\n"
    "button, pan it with the right one, zoom with the wheel.\n"
    "\n"
    "Options:\n"
    "  --screenshot FILE   save the window as a PNG picture in FILE and quit\n"
    "  --help              this text\n"
    "  --version           the program's version\n";

int main(int argc, char** argv)
{
    // Answered before the toolkit starts, so that they work without a display.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Help, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("xyzplot-demo " QCD_VERSION);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0) {
            // Skips the file name, so that one starting with two dashes is not taken for an
            // option. A --screenshot at the very end passes here and is refused by the second
            // loop.
            ++i;
        } else if (std::strncmp(argv[i], "--", 2) == 0) { // the toolkit's own options have one dash
            std::fprintf(stderr, "xyzplot-demo: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }
    PrepareRuntimeFolder();
    QApplication app(argc, argv);
    QString screenshot;
    // QApplication has removed the options it knows from this list by now, so whatever is left
    // must be the program's own. If --screenshot is repeated, the last file counts.
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size()) {
            screenshot = args[++i];
        } else {
            std::fprintf(stderr, "xyzplot-demo: unknown argument %s (see --help)\n", qPrintable(args[i]));
            return 2;
        }
    }
    // Declared after app, so it is destroyed before it: widgets must not outlive the application
    // object.
    DemoWindow window;
    window.show();
    if (!screenshot.isEmpty()) {
        // The delay lets the event loop show and paint the window before it is grabbed. The
        // captured references stay valid because exec() below blocks until app.exit, whose 0 or 1
        // becomes the process's exit code.
        QTimer::singleShot(300, &window, [&] {
            const bool saved = window.grab().save(screenshot, "PNG");
            if (!saved)
                std::fprintf(stderr, "xyzplot-demo: cannot write %s\n", qPrintable(screenshot));
            app.exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
