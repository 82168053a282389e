#include "DiscPdf.h"

#include <QPageSize>
#include <QRegularExpression>

#include <stdexcept>

QFont pdfFont(double points, int weight, bool italic)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic);
    return f;
}

PdfDocument::PdfDocument(const QString &title, QPageLayout::Orientation orientation)
{
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setTitle(title);
    writer_->setCreator(QStringLiteral("Varnia Geoscience CD-ROM"));
    writer_->setResolution(72);
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                       QMarginsF(42, 42, 42, 42), QPageLayout::Point));
    if (!painter_.begin(writer_.get()))
        throw std::runtime_error("cannot start a PDF");
    painter_.setRenderHint(QPainter::Antialiasing);
    area_ = QRectF(QPointF(0, 0), writer_->pageLayout().paintRect(QPageLayout::Point).size());
}

PdfDocument::~PdfDocument()
{
    if (painter_.isActive())
        painter_.end();
}

void PdfDocument::newPage()
{
    if (!writer_->newPage())
        throw std::runtime_error("cannot add a PDF page");
}

QByteArray PdfDocument::finish()
{
    if (!painter_.end())
        throw std::runtime_error("cannot finish a PDF");
    QByteArray bytes = buffer_.data();
    // The writer stamps the current time; a date of the same length keeps
    // every offset of the cross-reference table valid.
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:(\\d{14})"));
    const auto m = date.match(QString::fromLatin1(bytes.left(4096)));
    if (m.hasMatch())
        bytes.replace(m.capturedStart(1), 14, "20030401120000");
    return bytes;
}

void TextFlow::pageBreak()
{
    doc_.newPage();
    y_ = doc_.area().top();
}

void TextFlow::reserve(double height)
{
    if (y_ + height > doc_.area().bottom())
        pageBreak();
}

void TextFlow::block(const QString &text, const QFont &font, double indent, double after)
{
    QPainter &p = doc_.painter();
    p.setFont(font);
    const QRectF area = doc_.area();
    const QRectF box(area.left() + indent, 0, area.width() - indent, area.height());
    const QRectF need = p.boundingRect(box, Qt::TextWordWrap, text);
    reserve(need.height());
    p.drawText(QRectF(box.left(), y_, box.width(), need.height() + 2), Qt::TextWordWrap, text);
    y_ += need.height() + after;
}

void TextFlow::heading(const QString &text, double points)
{
    reserve(points * 4); // keep a heading with the start of its text
    space(points * 0.4);
    doc_.painter().setPen(QColor(20, 60, 100));
    block(text, pdfFont(points, QFont::Bold), 0, points * 0.35);
    doc_.painter().setPen(Qt::black);
}

void TextFlow::paragraph(const QString &text, double points)
{
    block(text, pdfFont(points), 0, points * 0.6);
}

void TextFlow::bullet(const QString &text, double points)
{
    QPainter &p = doc_.painter();
    reserve(points * 1.4);
    p.setFont(pdfFont(points));
    p.drawText(QPointF(doc_.area().left() + 6, y_ + points), QString(QChar(0x2022)));
    block(text, pdfFont(points), 18, points * 0.35);
}

void TextFlow::code(const QString &text, double points)
{
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPointSizeF(points);
    block(text, f, 12, 0);
}
