#include "DiscFigures.h"
#include "DiscPdf.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace DiscArt;

namespace {

const QColor Ink(30, 30, 30);

void legendBox(QPainter &p, QPointF at, const QColor &fill, Qt::BrushStyle pattern, const QString &text)
{
    const QRectF box(at, QSizeF(22, 12));
    p.setPen(QPen(Ink, 0.5));
    p.setBrush(fill);
    p.drawRect(box);
    if (pattern != Qt::NoBrush) {
        p.setBrush(QBrush(QColor(0, 0, 0, 120), pattern));
        p.drawRect(box);
    }
    p.setFont(pdfFont(8));
    p.setPen(Ink);
    p.drawText(QRectF(at.x() + 28, at.y() - 1, 160, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Map frame with a few coordinate ticks, a scale bar and a north arrow.
void mapFurniture(QPainter &p, const QRectF &map, Rng &rng)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Ink, 1.2));
    p.drawRect(map);
    p.setFont(pdfFont(6.5));
    const int east0 = 540 + rng.below(40), north0 = 6210 + rng.below(40);
    for (int i = 1; i < 5; ++i) {
        const double x = map.left() + map.width() * i / 5, y = map.top() + map.height() * i / 5;
        p.setPen(QPen(Ink, 0.6));
        p.drawLine(QPointF(x, map.top()), QPointF(x, map.top() - 4));
        p.drawLine(QPointF(map.left(), y), QPointF(map.left() - 4, y));
        p.setPen(Ink);
        p.drawText(QRectF(x - 20, map.top() - 14, 40, 9), Qt::AlignCenter,
                   QStringLiteral("%1000E").arg(east0 + 5 * i));
        p.save();
        p.translate(map.left() - 6, y);
        p.rotate(-90);
        p.drawText(QRectF(-25, -9, 50, 9), Qt::AlignCenter, QStringLiteral("%1000N").arg(north0 + 5 * (5 - i)));
        p.restore();
    }
    // Scale bar under the map.
    const QPointF s(map.left(), map.bottom() + 10);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(Ink, 0.5));
        p.setBrush(i % 2 ? Qt::white : Ink);
        p.drawRect(QRectF(s.x() + i * 25, s.y(), 25, 4));
    }
    p.setPen(Ink);
    p.setFont(pdfFont(7));
    for (int i = 0; i <= 4; i += 2)
        p.drawText(QRectF(s.x() + i * 25 - 10, s.y() + 5, 20, 9), Qt::AlignCenter, QString::number(i));
    p.drawText(QRectF(s.x() + 104, s.y() - 2, 30, 9), Qt::AlignLeft, QStringLiteral("km"));
    // North arrow in the top right corner of the map.
    const QPointF n(map.right() - 16, map.top() + 30);
    QPolygonF arrow{n + QPointF(0, -20), n + QPointF(6, 0), n + QPointF(0, -5), n + QPointF(-6, 0)};
    p.setPen(QPen(Ink, 0.6));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
    p.setFont(pdfFont(8, QFont::Bold));
    p.drawText(QRectF(n.x() - 6, n.y() + 1, 12, 10), Qt::AlignCenter, QStringLiteral("N"));
}

// Contact lines across the map: wavy, roughly parallel, with folds.
// The "LEGEND" heading and a box per map unit beside the map; returns where the next
// legend line goes.
double legendOfUnits(QPainter &p, const QRectF &map, const QList<MapUnit> &units)
{
    double ly = map.top();
    p.setPen(Ink);
    p.setFont(pdfFont(9, QFont::Bold));
    p.drawText(QPointF(map.right() + 18, ly + 8), QStringLiteral("LEGEND"));
    ly += 18;
    for (int i = 0; i < units.size(); ++i, ly += 17)
        legendBox(p, QPointF(map.right() + 18, ly), units[i].colour, Qt::NoBrush, units[i].name);
    return ly + 6;
}

QList<QPolygonF> contacts(const QRectF &map, Rng &rng, int count)
{
    const double amp = rng.range(0.05, 0.14) * map.height();
    const double freq = rng.range(1.2, 2.6) * M_PI / map.width();
    const double phase = rng.range(0, 2 * M_PI);
    const double tilt = rng.range(-0.25, 0.25);
    const std::uint32_t seed = static_cast<std::uint32_t>(rng.next());
    QList<QPolygonF> lines;
    for (int i = 0; i <= count; ++i) {
        QPolygonF line;
        const double base = map.top() - 0.3 * map.height() + i * 1.6 * map.height() / count;
        for (int s = 0; s <= 64; ++s) {
            const double x = map.left() - 10 + (map.width() + 20) * s / 64.0;
            const double wobble = 0.05 * map.height() * fbm(x / 60.0, i * 0.7, seed, 3);
            line << QPointF(x, base + amp * std::sin(x * freq + phase) + tilt * (x - map.left()) + wobble);
        }
        lines << line;
    }
    return lines;
}

void fillBands(QPainter &p, const QList<QPolygonF> &lines, const QList<MapUnit> &units, int firstUnit)
{
    const int layered = static_cast<int>(units.size()) - 1;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        QPolygonF band = lines[i];
        for (auto it = lines[i + 1].crbegin(); it != lines[i + 1].crend(); ++it)
            band << *it;
        p.setPen(QPen(Ink, 0.5));
        p.setBrush(units[(firstUnit + i) % layered].colour);
        p.drawPolygon(band);
    }
}

} // namespace

void drawColumn(QPainter &p, const QRectF &frame, Rng &rng)
{
    const QList<MapUnit> &units = bedrockUnits();
    const Qt::BrushStyle patterns[] = {Qt::Dense6Pattern, Qt::DiagCrossPattern, Qt::BDiagPattern,
                                       Qt::CrossPattern, Qt::HorPattern, Qt::FDiagPattern};
    const int beds = 6 + rng.below(3);
    QList<double> thickness;
    double total = 0;
    for (int i = 0; i < beds; ++i)
        total += thickness.emplace_back(rng.range(40, 220));

    const QRectF col(frame.left() + 46, frame.top() + 8, 70, frame.height() - 16);
    double y = col.top();
    double metres = total;
    p.setFont(pdfFont(7.5));
    int u = rng.below(6);
    for (int i = 0; i < beds; ++i) {
        u = (u + 1 + rng.below(2)) % (static_cast<int>(units.size()) - 1); // never the same twice
        const double h = col.height() * thickness[i] / total;
        // Harder beds stand out further, as on a weathered section.
        const QRectF bed(col.left(), y, col.width() * rng.range(0.55, 1.0), h);
        p.setPen(QPen(Ink, 0.6));
        p.setBrush(units[u].colour);
        p.drawRect(bed);
        p.setBrush(QBrush(QColor(0, 0, 0, 110), patterns[u % 6]));
        p.drawRect(bed);
        p.setPen(Ink);
        p.drawText(QRectF(col.right() + 10, y, frame.right() - col.right() - 10, h),
                   Qt::AlignLeft | Qt::AlignVCenter, units[u].name);
        p.drawText(QRectF(frame.left(), y - 5, 40, 10), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1 m").arg(std::lround(metres)));
        metres -= thickness[i];
        y += h;
    }
    p.drawText(QRectF(frame.left(), y - 5, 40, 10), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0 m"));
    p.setPen(QPen(Ink, 0.8));
    p.drawLine(QPointF(col.left() - 3, col.top()), QPointF(col.left() - 3, col.bottom()));
}

void drawBedrockMap(QPainter &p, const QRectF &frame, Rng &rng, bool occurrences)
{
    const QList<MapUnit> &units = bedrockUnits();
    const QRectF map(frame.left() + 14, frame.top() + 16, frame.width() - 200, frame.height() - 40);
    const int first = rng.below(6);

    // The strata on both sides of a fault, the east side shifted.
    const double fx0 = map.left() + map.width() * rng.range(0.45, 0.65);
    const double fx1 = fx0 + map.width() * rng.range(-0.15, 0.15);
    const QList<QPolygonF> lines = contacts(map, rng, 7);
    p.save();
    p.setClipRect(map);
    QPainterPath west, east;
    west.addPolygon(QPolygonF{map.topLeft(), QPointF(fx0, map.top()), QPointF(fx1, map.bottom()), map.bottomLeft()});
    east.addPolygon(QPolygonF{QPointF(fx0, map.top()), map.topRight(), map.bottomRight(), QPointF(fx1, map.bottom())});
    p.save();
    p.setClipPath(west, Qt::IntersectClip);
    fillBands(p, lines, units, first);
    p.restore();
    p.save();
    p.setClipPath(east, Qt::IntersectClip);
    p.translate(0, map.height() * 0.12);
    fillBands(p, lines, units, first + 5);
    p.restore();

    // A pluton cutting the strata.
    const QPointF centre(map.left() + map.width() * rng.range(0.2, 0.8),
                         map.top() + map.height() * rng.range(0.25, 0.75));
    p.setPen(QPen(Ink, 0.6));
    p.setBrush(units.last().colour);
    p.drawPolygon(QPolygonF(blob(rng, centre, map.height() * 0.14)));
    p.setPen(QPen(QColor(150, 20, 20), 1.6));
    p.drawLine(QPointF(fx0, map.top()), QPointF(fx1, map.bottom()));

    if (occurrences) {
        p.setFont(pdfFont(6.5, QFont::Bold));
        const char *commodity[] = {"Au", "Cu", "Zn", "Ag", "Mo"};
        for (int i = 0; i < 14; ++i) {
            const QPointF at(map.left() + map.width() * rng.range(0.05, 0.95),
                             map.top() + map.height() * rng.range(0.05, 0.95));
            p.setPen(QPen(Ink, 0.6));
            p.setBrush(QColor(220, 30, 30));
            p.drawEllipse(at, 3.2, 3.2);
            p.setPen(Ink);
            p.drawText(QRectF(at.x() + 4, at.y() - 4, 20, 9), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromLatin1(commodity[rng.below(5)]));
        }
    }
    p.restore();
    mapFurniture(p, map, rng);

    // Legend beside the map.
    double ly = legendOfUnits(p, map, units);
    p.setPen(QPen(QColor(150, 20, 20), 1.6));
    p.drawLine(QPointF(map.right() + 18, ly + 6), QPointF(map.right() + 40, ly + 6));
    p.setPen(Ink);
    p.setFont(pdfFont(8));
    p.drawText(QPointF(map.right() + 46, ly + 9), QStringLiteral("Fault"));
    if (occurrences) {
        ly += 17;
        p.setPen(QPen(Ink, 0.6));
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(QPointF(map.right() + 29, ly + 6), 3.2, 3.2);
        p.drawText(QPointF(map.right() + 46, ly + 9), QStringLiteral("Mineral occurrence"));
    }
}

void drawSurficialMap(QPainter &p, const QRectF &frame, Rng &rng)
{
    const QList<MapUnit> &units = surficialUnits();
    const QRectF map(frame.left() + 14, frame.top() + 16, frame.width() - 200, frame.height() - 40);
    p.save();
    p.setClipRect(map);
    p.fillRect(map, units[0].colour);
    p.setPen(QPen(Ink, 0.5));
    // Patches of each deposit; water last so lakes lie on top.
    const int counts[] = {0, 6, 4, 7, 5, 0, 4};
    for (int u = 1; u < units.size(); ++u) {
        for (int i = 0; i < counts[u]; ++i) {
            const QPointF c(map.left() + map.width() * rng.range(0.0, 1.0),
                            map.top() + map.height() * rng.range(0.0, 1.0));
            p.setBrush(units[u].colour);
            p.drawPolygon(QPolygonF(blob(rng, c, map.height() * rng.range(0.04, 0.12), 20, 0.35)));
        }
    }
    // A river with its floodplain of alluvium.
    QPolygonF river;
    const double phase = rng.range(0, 6.28);
    const std::uint32_t seed = static_cast<std::uint32_t>(rng.next());
    for (int s = 0; s <= 80; ++s) {
        const double x = map.left() - 5 + (map.width() + 10) * s / 80.0;
        river << QPointF(x, map.center().y() + map.height() * (0.14 * std::sin(x / 80.0 + phase)
                                                                + 0.22 * fbm(x / 90.0, 0.3, seed, 4)));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(units[5].colour.darker(115), 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(river);
    p.setPen(QPen(units[6].colour.darker(140), 1.6));
    p.drawPolyline(river);
    // Eskers and ice-flow indicators, all trending the same way.
    const double flow = rng.range(-0.6, -0.2);
    const QPointF dir(std::cos(flow), -std::sin(flow));
    p.setPen(QPen(QColor(160, 60, 20), 1.2));
    for (int i = 0; i < 3; ++i) {
        const QPointF a(map.left() + map.width() * rng.range(0.05, 0.7), map.top() + map.height() * rng.range(0.1, 0.9));
        QPolygonF esker;
        for (int s = 0; s <= 10; ++s)
            esker << a + dir * (s * 12.0) + QPointF(0, 3 * std::sin(s * 1.3));
        p.drawPolyline(esker);
        for (int s = 1; s < 10; s += 2) {
            const QPointF c = esker[s];
            p.drawLine(c, c + QPointF(-dir.y(), dir.x()) * 3 - dir * 3);
            p.drawLine(c, c - QPointF(-dir.y(), dir.x()) * 3 - dir * 3);
        }
    }
    p.setPen(QPen(Ink, 0.8));
    for (int i = 0; i < 12; ++i) {
        const QPointF a(map.left() + map.width() * rng.range(0.05, 0.95), map.top() + map.height() * rng.range(0.05, 0.95));
        const QPointF b = a + dir * 14.0;
        p.drawLine(a, b);
        p.drawLine(b, b - dir * 4 + QPointF(-dir.y(), dir.x()) * 2.5);
        p.drawLine(b, b - dir * 4 - QPointF(-dir.y(), dir.x()) * 2.5);
    }
    p.restore();
    mapFurniture(p, map, rng);

    double ly = legendOfUnits(p, map, units);
    p.setFont(pdfFont(8));
    p.setPen(QPen(QColor(160, 60, 20), 1.2));
    p.drawLine(QPointF(map.right() + 18, ly + 6), QPointF(map.right() + 40, ly + 6));
    p.setPen(Ink);
    p.drawText(QPointF(map.right() + 46, ly + 9), QStringLiteral("Esker"));
    ly += 17;
    p.setPen(QPen(Ink, 0.8));
    p.drawLine(QPointF(map.right() + 18, ly + 6), QPointF(map.right() + 40, ly + 6));
    p.drawLine(QPointF(map.right() + 40, ly + 6), QPointF(map.right() + 36, ly + 3.5));
    p.drawLine(QPointF(map.right() + 40, ly + 6), QPointF(map.right() + 36, ly + 8.5));
    p.drawText(QPointF(map.right() + 46, ly + 9), QStringLiteral("Ice-flow direction"));
}

void drawChart(QPainter &p, const QRectF &frame, Rng &rng, ChartKind kind,
               const QString &xTitle, const QString &yTitle)
{
    const QRectF plot = frame.adjusted(56, 12, -16, -40);
    const int yTicks = 5;
    const double yMax = kind == ChartKind::Scatter ? 400 : 50;
    p.setFont(pdfFont(7.5));
    for (int i = 0; i <= yTicks; ++i) {
        const double y = plot.bottom() - plot.height() * i / yTicks;
        p.setPen(QPen(QColor(200, 200, 200), 0.5));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(Ink);
        p.drawText(QRectF(plot.left() - 40, y - 5, 34, 10), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(yMax * i / yTicks));
    }
    const QColor fill(70, 120, 180);
    if (kind == ChartKind::Bars) {
        const int n = 12;
        const double w = plot.width() / n;
        for (int i = 0; i < n; ++i) {
            const double v = std::min(yMax, yMax * (0.1 + 0.8 * std::pow(rng.uniform(), 2.0)));
            const QRectF bar(plot.left() + i * w + w * 0.15, plot.bottom() - plot.height() * v / yMax,
                             w * 0.7, plot.height() * v / yMax);
            p.setPen(QPen(Ink, 0.5));
            p.setBrush(v > 0.6 * yMax ? QColor(220, 150, 40) : fill);
            p.drawRect(bar);
            p.setPen(Ink);
            p.drawText(QRectF(bar.left() - 4, plot.bottom() + 3, bar.width() + 8, 10), Qt::AlignCenter,
                       QStringLiteral("T%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        }
    } else if (kind == ChartKind::Scatter) {
        for (int i = 0; i < 40; ++i) {
            const double x = rng.uniform(), y = std::clamp(0.15 + 0.7 * x + rng.range(-0.12, 0.12), 0.02, 0.98);
            const QPointF at(plot.left() + plot.width() * x, plot.bottom() - plot.height() * y);
            p.setPen(QPen(Ink, 0.5));
            p.setBrush(i % 3 ? fill : QColor(200, 60, 50));
            p.drawEllipse(at, 2.6, 2.6);
        }
        for (int i = 0; i <= 5; ++i)
            p.drawText(QRectF(plot.left() + plot.width() * i / 5 - 15, plot.bottom() + 3, 30, 10),
                       Qt::AlignCenter, QString::number(i * 20));
    } else {
        QPolygonF line;
        const std::uint32_t seed = static_cast<std::uint32_t>(rng.next());
        for (int s = 0; s <= 120; ++s) {
            const double v = 0.5 + 0.35 * fbm(s / 14.0, 0.5, seed, 4) + 0.25 * std::exp(-std::pow((s - 70) / 8.0, 2));
            line << QPointF(plot.left() + plot.width() * s / 120.0, plot.bottom() - plot.height() * std::clamp(v, 0.0, 1.0));
        }
        p.setPen(QPen(fill.darker(130), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
        p.setPen(Ink);
        for (int i = 0; i <= 6; ++i)
            p.drawText(QRectF(plot.left() + plot.width() * i / 6 - 15, plot.bottom() + 3, 30, 10),
                       Qt::AlignCenter, QString::number(i * 5));
    }
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.setFont(pdfFont(8.5, QFont::Bold));
    p.drawText(QRectF(plot.left(), plot.bottom() + 16, plot.width(), 14), Qt::AlignCenter, xTitle);
    p.save();
    p.translate(frame.left() + 10, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -8, plot.height(), 14), Qt::AlignCenter, yTitle);
    p.restore();
}
