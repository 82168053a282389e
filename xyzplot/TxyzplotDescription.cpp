// TXYZPlot: what a screen reader reads of the plot.

#include "Txyzplot.h"

#include "FloatFormat.h"
#include "ValueColors.h"

#include <QAccessibleWidget>

namespace {

// The plot is a chart to assistive tools, not a plain filler.
QAccessibleInterface* PlotAccessible(const QString& className, QObject* object)
{
    // Qt also asks factories about the base class names of an object, so a class derived from
    // TXYZPlot gets this role too. The isWidgetType test is what makes the static_cast valid.
    if (className == QLatin1String("TXYZPlot") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    // Null hands the object on to Qt's other factories.
    return nullptr;
}

} // namespace

void TXYZPlot::InstallAccessibleRole()
{
    // The static is initialised once, so repeated calls do not register the factory again. The
    // comma operator supplies the value, since installFactory returns none.
    static const bool installed = (QAccessible::installFactory(PlotAccessible), true);
    (void)installed;
}

// Builds the text afresh from the ranges, sets and pick as they stand, without touching the plot;
// Describe decides whether it is used.
QString TXYZPlot::PlotDescription() const
{
    // Numbers are read with the format and precision of their axis labels, as in PointText.
    const auto value = [this](double v, int axis) {
        const TAxisLabels& labels = FLook.Labels[std::size_t(axis)];
        return FloatToStrF(v, labels.Format, labels.Precision, labels.Precision, locale());
    };
    QStringList sets;
    for (int s = 0; s < PointSets.size(); ++s) {
        const TXYZPointSet* set = PointSets[s];
        // Widened before the product: 50000 columns by 50000 rows are 2.5e9 points, more than 32
        // bits hold. A null set or one without points is still listed, with 0 points.
        const qint64 n = set && set->Points && set->Columns > 0 && set->Rows > 0 ? qint64(set->Columns) * set->Rows : 0;
        const QString name = set && set->Name && *set->Name ? QString::fromUtf8(set->Name) : QStringLiteral("Set %1").arg(s + 1);
        QString about = QStringLiteral("%1, %2 %3").arg(name).arg(n).arg(n == 1 ? QStringLiteral("point") : QStringLiteral("points"));
        // Sets that are not coloured by value, or have no finite value to take a missing bound
        // from, get no range here. Both kinds of value use the z labels' format.
        if (const auto range = set ? ValueRange(*set) : std::nullopt)
            about += QStringLiteral(", coloured by %1 from %2 to %3")
                         .arg(set->ColorBy == cbZ ? QStringLiteral("z") : QStringLiteral("value"), value((*range)[0], 2),
                              value((*range)[1], 2));
        sets << about;
    }
    QString text = sets.isEmpty() ? QStringLiteral("No point sets.")
                                   : QStringLiteral("%1 point %2: %3.")
                                         .arg(sets.size())
                                         .arg(sets.size() == 1 ? QStringLiteral("set") : QStringLiteral("sets"), sets.join(QStringLiteral("; ")));
    const auto scale = [this](int axis) { return FLook.Log[std::size_t(axis)] ? QStringLiteral(" (logarithmic)") : QString(); };
    text += QStringLiteral(" x from %1 to %2%3, y from %4 to %5%6, z from %7 to %8%9.")
                .arg(value(Geo.XMin, 0), value(Geo.XMax, 0), scale(0), value(Geo.YMin, 1), value(Geo.YMax, 1), scale(1),
                     value(Geo.ZMin, 2), value(Geo.ZMax, 2), scale(2));
    if (!FLogProblem.isEmpty())
        text += QChar(' ') + FLogProblem;
    // PointText returns an empty string when the pick no longer fits the sets, and the sentence is
    // then left out. Its line breaks become commas, so "Set 1\nx = 2" is read as "Set 1, x = 2".
    if (const QString picked = FPicked ? PointText(*FPicked) : QString(); !picked.isEmpty())
        text += QStringLiteral(" Picked: ") + QString(picked).replace(QChar('\n'), QStringLiteral(", ")) + QChar('.');
    // Named only while keyPressEvent acts on them.
    if (FMouseControl)
        text += QStringLiteral(" Keys: arrows turn, Shift and arrows pan, plus and minus zoom, Home fits the data.");
    return text;
}

void TXYZPlot::Describe()
{
    if (accessibleName().isEmpty())
        setAccessibleName(QStringLiteral("3-D plot"));
    // A description the caller set is left alone.
    if (!accessibleDescription().isEmpty() && accessibleDescription() != FDescribed)
        return;
    // Remembered so that the next call can tell this text from one the caller has set since.
    FDescribed = PlotDescription();
    setAccessibleDescription(FDescribed);
}
