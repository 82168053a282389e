#include "ColorBar.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

int Device(double logical, double scale)
{
    return std::max(1, int(std::lround(logical * scale)));
}

// Text is measured as the raster canvas measures it.
QFontMetrics Metrics(const QFont& font)
{
    static const QImage reference(1, 1, QImage::Format_RGB32);
    return QFontMetrics(font, &reference);
}

}   // namespace

TColorBarLayout LayOutColorBar(const TValueColors& colors, const TColorBarLook& look, int left, int top,
                               int height)
{
    const double s = look.Scale;
    const int margin = Device(8, s), barWidth = Device(14, s), tick = Device(4, s), gap = Device(3, s);
    const QFontMetrics metrics = Metrics(look.Font);
    const int textHeight = metrics.height();
    TColorBarLayout out;
    // Room above and below for the end labels' halves and the outline.
    const int barTop = top + textHeight, barBottom = std::max(barTop + 2, top + height - textHeight);
    out.Bar = QRect(QPoint(left + margin, barTop), QPoint(left + margin + barWidth - 1, barBottom - 1));
    out.LabelX = out.Bar.right() + 2 + tick + gap;

    const double lo = std::min(colors.Min, colors.Max), hi = std::max(colors.Min, colors.Max);
    const int barHeight = out.Bar.height();
    const auto yOf = [&](double v) {
        const double t = colors.Max != colors.Min ? (v - colors.Min) / (colors.Max - colors.Min) : 0.5;
        return out.Bar.bottom() - int(std::lround(t * (barHeight - 1)));
    };
    TTicks ticks;
    if (hi > lo && std::isfinite(hi - lo)) {
        ticks = NiceTicks(lo, hi, std::max(2, barHeight / (2 * std::max(1, textHeight))));
    } else {
        ticks.Values = {colors.Min};
        ticks.Step = 1;
    }
    int labelWidth = 0;
    for (const double v : ticks.Values) {
        const QString text = look.Label ? look.Label(v, ticks) : TickText(v, ticks);
        out.Values.push_back(v);
        out.TickY.push_back(yOf(v));
        out.Texts.push_back(text);
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(text));
    }
    out.Width = out.LabelX - left + labelWidth + margin;
    return out;
}

void DrawColorBar(const TValueColors& colors, const TColorBarLook& look, const TColorBarLayout& layout,
                  TPlotCanvas& canvas)
{
    const QRect& bar = layout.Bar;
    const int h = bar.height();
    // Rows of one colour go in one rectangle, so that a vector picture holds no more
    // rectangles than the map has colours.
    int runStart = bar.top();
    TColor runColor = 0;
    for (int y = bar.top(); y <= bar.bottom() + 1; ++y) {
        const bool end = y > bar.bottom();
        const TColor c = end ? 0 : colors.AtFraction(double(bar.bottom() - y) / (h - 1));
        if (y > bar.top() && (end || c != runColor)) {
            canvas.SetBrushColor(runColor);
            canvas.FillRect(bar.left(), runStart, bar.right() + 1, y);
            runStart = y;
        }
        runColor = c;
    }
    canvas.SetPenColor(look.BoxColor);
    // The outline around the bar, so that its end rows show the map's ends.
    const int l = bar.left() - 1, t = bar.top() - 1, r = bar.right() + 1, b = bar.bottom() + 1;
    const TPixel outline[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    canvas.Polyline(outline, 5);
    const int tick = std::max(1, int(std::lround(4 * look.Scale)));
    const int textHeight = Metrics(look.Font).height();
    canvas.SetFont(look.Font, look.TextColor);
    canvas.SetBrushColor(look.Background);
    for (size_t i = 0; i < layout.TickY.size(); ++i) {
        const int y = layout.TickY[i];
        canvas.MoveTo(bar.right() + 2, y);
        canvas.LineTo(bar.right() + 2 + tick, y);
        canvas.TextOut(layout.LabelX, y - textHeight / 2, layout.Texts[i]);
    }
}
