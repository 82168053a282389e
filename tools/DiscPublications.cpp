// The 26 publications of the catalogue as PDFs: a title block with the
// entry's label and description, and a figure that suits its category.

#include "Catalogue.h"
#include "DiscContent.h"
#include "DiscFigures.h"
#include "DiscPdf.h"
#include "DiscWriter.h"

using namespace DiscArt;

namespace {

const QColor Band(20, 60, 100);

void pageFrame(PdfDocument &doc, const QString &series, const QString &category)
{
    QPainter &p = doc.painter();
    const QRectF a = doc.area();
    p.fillRect(QRectF(a.left(), a.top(), a.width(), 22), Band);
    p.setPen(Qt::white);
    p.setFont(pdfFont(10, QFont::Bold));
    p.drawText(QRectF(a.left() + 8, a.top(), a.width() / 2, 22), Qt::AlignLeft | Qt::AlignVCenter, series);
    p.setFont(pdfFont(9));
    p.drawText(QRectF(a.center().x(), a.top(), a.width() / 2 - 8, 22), Qt::AlignRight | Qt::AlignVCenter, category);
    p.setPen(QColor(90, 90, 90));
    p.setFont(pdfFont(7.5));
    p.drawText(QRectF(a.left(), a.bottom() - 10, a.width(), 10), Qt::AlignCenter,
               QStringLiteral("Varnia Geoscience CD-ROM  |  ZRV Open File 2003-1 / WFA Open File 4512  |  "
                              "sample disc, fictional data"));
    p.setPen(Qt::black);
}

// Title and subtitle under the header band; returns where the page goes on.
double titleBlock(PdfDocument &doc, double y, const QString &title, const QString &subtitle, double points)
{
    QPainter &p = doc.painter();
    const QRectF a = doc.area();
    p.setPen(Band);
    p.setFont(pdfFont(points, QFont::Bold));
    QRectF r = p.boundingRect(QRectF(a.left(), y, a.width(), 400), Qt::TextWordWrap, title);
    p.drawText(r, Qt::TextWordWrap, title);
    y = r.bottom() + 6;
    p.setPen(QColor(60, 60, 60));
    p.setFont(pdfFont(points * 0.6, QFont::Normal, true));
    r = p.boundingRect(QRectF(a.left(), y, a.width(), 400), Qt::TextWordWrap, subtitle);
    p.drawText(r, Qt::TextWordWrap, subtitle);
    p.setPen(Qt::black);
    return r.bottom() + 14;
}

void caption(QPainter &p, const QRectF &r, const QString &text)
{
    p.setPen(QColor(40, 40, 40));
    p.setFont(pdfFont(8.5, QFont::Normal, true));
    p.drawText(r, Qt::TextWordWrap | Qt::AlignLeft, text);
    p.setPen(Qt::black);
}

QByteArray paper(const PubEntry &e, Rng &rng)
{
    const QString subject = QString::fromLatin1(e.Description).mid(1);
    PdfDocument doc(subject);
    QPainter &p = doc.painter();
    const QRectF a = doc.area();
    pageFrame(doc, QStringLiteral("ZRV - PDN Papers"), QStringLiteral("Geological Fieldwork in Varnia"));
    double y = titleBlock(doc, a.top() + 48, subject, QString::fromLatin1(e.Label), 20);

    TextFlow text(doc);
    text.space(y - a.top());
    text.heading(QStringLiteral("Abstract"), 12);
    text.paragraph(QStringLiteral(
        "This paper reports the results of field mapping, sampling and laboratory work carried out by the "
        "ZRV geology program in the Varnia region. Outcrops were mapped at 1:20 000 along ridges and "
        "road cuts, and representative samples were collected for petrography, geochemistry and dating. "
        "The study area lies within the map sheets given in the title; all stations are held in the "
        "bedrock field database on this disc."));
    text.paragraph(QStringLiteral(
        "The results refine the stratigraphy of the region and its structural history, and point to "
        "ground with potential for new mineral occurrences. Figure 1 summarises the succession."));

    const QRectF fig(a.left() + 40, text.y() + 10, a.width() - 80, std::min(320.0, a.bottom() - text.y() - 70));
    p.setPen(QPen(QColor(150, 150, 150), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(fig.adjusted(-8, -8, 8, 8));
    drawColumn(p, fig.adjusted(0, 0, -150, 0), rng);
    caption(p, QRectF(fig.left(), fig.bottom() + 14, fig.width(), 30),
            QStringLiteral("Figure 1. Schematic stratigraphic column of the study area (thickness in metres)."));
    return doc.finish();
}

QByteArray map(const PubEntry &e, Rng &rng, bool bedrock)
{
    const QString label = QString::fromLatin1(e.Label);
    PdfDocument doc(label, QPageLayout::Landscape);
    QPainter &p = doc.painter();
    const QRectF a = doc.area();
    pageFrame(doc, bedrock ? QStringLiteral("ZRV - Bedrock Geology") : QStringLiteral("WFA - Surficial Geology"),
              QString::fromLatin1(PubCategory(bedrock ? 1 : 2).RadioItem));
    const double y = titleBlock(doc, a.top() + 32, bedrock ? label : QStringLiteral("Surficial Geology, ") + label,
                                QString::fromLatin1(e.Description).mid(1), 16);
    const QRectF frame(a.left(), y + 6, a.width(), a.bottom() - y - 26);
    if (bedrock)
        drawBedrockMap(p, frame, rng, label.startsWith(QLatin1String("Mineral Occurrences")));
    else
        drawSurficialMap(p, frame, rng);
    return doc.finish();
}

QByteArray figure(const PubEntry &e, int index, Rng &rng)
{
    struct Axes {
        ChartKind kind;
        const char *x, *y;
    };
    static const Axes axes[] = {
        {ChartKind::Bars, "Terrane", "Outcrop area (100 km2)"},
        {ChartKind::Bars, "Azimuth class", "Number of striations"},
        {ChartKind::Bars, "Till sample", "Gold grains per 10 kg"},
        {ChartKind::Scatter, "Distance east of Tellin Lake (km)", "Age (Ma)"},
        {ChartKind::Profile, "Distance along correlation line (km)", "Thickness (10 m)"},
        {ChartKind::Profile, "Distance along flight line (km)", "Anomaly (10 nT)"},
    };
    const Axes &ax = axes[index % std::size(axes)];
    const QString label = QString::fromLatin1(e.Label);
    PdfDocument doc(label);
    QPainter &p = doc.painter();
    const QRectF a = doc.area();
    pageFrame(doc, QStringLiteral("ZRV - Unpublished Figures"), QString::fromLatin1(PubCategory(3).RadioItem));
    const double y = titleBlock(doc, a.top() + 48, label, QString::fromLatin1(e.Description).mid(1), 22);
    const QRectF frame(a.left() + 20, y + 20, a.width() - 40, std::min(420.0, a.bottom() - y - 90));
    drawChart(p, frame, rng, ax.kind, QString::fromLatin1(ax.x), QString::fromLatin1(ax.y));
    caption(p, QRectF(frame.left(), frame.bottom() + 14, frame.width(), 30),
            QStringLiteral("Figure. %1. Compiled for the Varnia Geoscience CD-ROM; not published elsewhere.")
                .arg(QString::fromLatin1(e.Description).mid(1)));
    return doc.finish();
}

} // namespace

void writePublications(DiscWriter &disc)
{
    for (int c = 0; c < PubCategoryCount; ++c) {
        const QString folder = QString::fromLatin1(PubCategory(c).Folder);
        const auto entries = PubEntries(c);
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            const PubEntry &e = entries[static_cast<std::size_t>(i)];
            Rng rng(1000u * static_cast<unsigned>(c + 1) + static_cast<unsigned>(i));
            QByteArray pdf;
            switch (c) {
            case 0: pdf = paper(e, rng); break;
            case 1: pdf = map(e, rng, true); break;
            case 2: pdf = map(e, rng, false); break;
            default: pdf = figure(e, i, rng); break;
            }
            disc.write(folder + QString::fromLatin1(e.FileName), pdf);
        }
    }
}
