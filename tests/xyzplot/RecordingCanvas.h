/*
 * Each override appends one entry to the shared `Ops` list in call order, and nothing here clears
 * it, so a canvas used twice holds both runs. `Kinds` later takes those entries apart at the
 * spaces, which ties it to the format the overrides write.
 */
#pragma once
// A canvas that records every drawing operation as a line of text, so that
// tests can check what was drawn and in which order.

#include "PlotCanvas.h"

#include <QStringList>

class RecordingCanvas : public TPlotCanvas {
public:
    QStringList Ops;

    // No space after the comma: `Kinds` counts on a point being a single word.
    static QString Xy(int x, int y) { return QStringLiteral("%1,%2").arg(x).arg(y); }
    static QString Points(const TPixel* p, int n)
    {
        QStringList parts;
        for (int i = 0; i < n; ++i)
            parts << Xy(p[i].X, p[i].Y);
        return parts.join(' ');
    }

    void SetPenColor(TColor c) override { Ops << QStringLiteral("pen %1").arg(c); }
    void SetBrushColor(TColor c) override { Ops << QStringLiteral("brush %1").arg(c); }
    // Font and colour are dropped, so a change in either alone does not show in `Ops`.
    void SetFont(const QFont&, TColor) override { Ops << QStringLiteral("font"); }
    void FillRect(int l, int t, int r, int b) override { Ops << "fill " + Xy(l, t) + ' ' + Xy(r, b); }
    void MoveTo(int x, int y) override { Ops << "move " + Xy(x, y); }
    void LineTo(int x, int y) override { Ops << "line " + Xy(x, y); }
    void Polyline(const TPixel* p, int n) override { Ops << "polyline " + Points(p, n); }
    void Polygon(const TPixel* p, int n) override { Ops << "polygon " + Points(p, n); }
    void Rectangle(int l, int t, int r, int b) override { Ops << "rect " + Xy(l, t) + ' ' + Xy(r, b); }
    void TextOut(int x, int y, const QString& text) override { Ops << "text " + Xy(x, y) + ' ' + text; }

    // The operations without their coordinates: colours and texts stay.
    QStringList Kinds() const
    {
        QStringList out;
        for (const QString& op : Ops) {
            // Empty parts are kept, so double spaces in a text survive the join: "text 3,4 a  b"
            // becomes "text a  b".
            const QStringList words = op.split(' ');
            if (words[0] == QLatin1String("pen") || words[0] == QLatin1String("brush"))
                out << op;
            else if (words[0] == QLatin1String("text"))
                out << "text " + words.mid(2).join(' ');
            else
                out << words[0];
        }
        return out;
    }
};
