#pragma once

// A PDF under construction, in points (1/72 inch), with a simple text flow
// for documents of headings, paragraphs and bullets that break onto new pages.

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>

#include <memory>

QFont pdfFont(double points, int weight = QFont::Normal, bool italic = false);

class PdfDocument {
public:
    PdfDocument(const QString &title, QPageLayout::Orientation orientation = QPageLayout::Portrait);
    ~PdfDocument();

    QPainter &painter() { return painter_; }
    // The printable area of a page, inside the margins.
    QRectF area() const { return area_; }
    void newPage();

    // Ends the document; the bytes carry a fixed creation date so that the
    // same content gives the same file.
    QByteArray finish();

private:
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    QRectF area_;
};

// Flows text down the pages of a document.
class TextFlow {
public:
    explicit TextFlow(PdfDocument &doc) : doc_(doc), y_(doc.area().top()) {}

    void heading(const QString &text, double points = 16);
    void paragraph(const QString &text, double points = 10.5);
    void bullet(const QString &text, double points = 10.5);
    // A line of fixed-pitch text, e.g. a folder listing.
    void code(const QString &text, double points = 9);
    void space(double points) { y_ += points; }
    void pageBreak();
    double y() const { return y_; }
    // Makes room for `height` points, breaking the page if they do not fit.
    void reserve(double height);

private:
    void block(const QString &text, const QFont &font, double indent, double after);

    PdfDocument &doc_;
    double y_;
};
