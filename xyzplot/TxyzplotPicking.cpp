// TXYZPlot: the values under the pointer (picking, the tooltip, the click on a point).

#include "Txyzplot.h"

#include "FloatFormat.h"

#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

std::optional<TPickedPoint> TXYZPlot::PointAt(QPoint pos) const
{
    if (!FDrawnProjector)
        return std::nullopt;
    // The device pixel under the middle of the widget pixel, and a few pixels around it
    // beyond the marker's own reach.
    const double ratio = FBitmapRatio;
    const TPixel at{TruncPixel((pos.x() + 0.5) * ratio), TruncPixel((pos.y() + 0.5) * ratio)};
    const TMarkerBox marker = TPlotSizes::Of(FLook, ratio).Marker;
    const int reach = std::max(marker.Lead, marker.Side - 1 - marker.Lead) + int(std::lround(3 * ratio));
    return PickPoint(*FDrawnProjector, DrawnSets(), at, reach);
}

QString TXYZPlot::PointText(const TPickedPoint& point) const
{
    if (point.Set < 0 || point.Set >= PointSets.size())
        return {};
    const TXYZPointSet* drawn = PointSets[point.Set];
    // The sets may have changed since the point was picked.
    if (drawn == nullptr || drawn->Points == nullptr || drawn->Columns <= 0 || drawn->Rows <= 0 || point.Index < 0
        || point.Index >= std::int64_t(drawn->Columns) * drawn->Rows)
        return {};
    const TXYZPointSet& set = *drawn;
    const TXYZPoint& p = set.Points[point.Index];
    const auto value = [this](double v, int axis) {
        const TAxisLabels& labels = FLook.Labels[std::size_t(axis)];
        return FloatToStrF(v, labels.Format, labels.Precision, labels.Precision, locale());
    };
    const QString name = set.Name && *set.Name ? QString::fromUtf8(set.Name) : QStringLiteral("Set %1").arg(point.Set + 1);
    return name + QStringLiteral("\nx = ") + value(p.X, 0) + QStringLiteral("\ny = ") + value(p.Y, 1)
           + QStringLiteral("\nz = ") + value(p.Z, 2);
}

void TXYZPlot::ClickedAt(QPoint pos)
{
    const std::optional<TPickedPoint> point = PointAt(pos);
    if (!point)
        return;
    FPicked = point;
    Describe();
    emit PointClicked(point->Set, qint64(point->Index));
}

bool TXYZPlot::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<TPickedPoint> point = PointAt(help->pos()))
            QToolTip::showText(help->globalPos(), PointText(*point), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
