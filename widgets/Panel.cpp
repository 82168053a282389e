#include "Panel.h"

#include <QPainter>

TPanel::TPanel(QWidget *parent)
    : QFrame(parent)
{
    setAutoFillBackground(true);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect r = rect().adjusted(0, 0, -1, -1);
    auto bevel = [&](int kind) {
        if (kind == None)
            return;
        const QColor light = Qt::white, dark = QColor(128, 128, 128);
        painter.setPen(kind == Raised ? light : dark);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(kind == Raised ? dark : light);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    };
    bevel(m_outer);
    bevel(m_inner);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, m_caption);
}
