#include "ImageAspect.h"

#include "FittedSize.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TImageAspect::TImageAspect(QWidget *parent)
    : QWidget(parent)
{
}

QSize TImageAspect::DrawnSize(QSize picture, QSize area)
{
    return FittedSize(picture, area);
}

void TImageAspect::SetPicture(const QImage &picture, QSize proportions)
{
    m_picture = picture;
    m_proportions = proportions.isEmpty() ? picture.size() : proportions;
    m_scaled = QPixmap();
    m_message.clear();
    update();
}

void TImageAspect::SetMessage(const QString &text)
{
    SetPicture(QImage());
    m_message = text;
    update();
}

void TImageAspect::resizeEvent(QResizeEvent *event)
{
    m_scaled = QPixmap();
    QWidget::resizeEvent(event);
}

void TImageAspect::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull()) {
        if (!m_message.isEmpty()) {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_message);
        }
        return;
    }
    const QSize drawn = DrawnSize(m_proportions, size());
    if (drawn.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    if (m_scaled.isNull()) {
        m_scaled = QPixmap::fromImage(m_picture.scaled(drawn * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(dpr);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_scaled);
    if (hasFocus()) {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = QRect(QPoint(0, 0), drawn).adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
}

void TImageAspect::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_picture.isNull())
        emit Activated();
    else
        QWidget::mouseDoubleClickEvent(event);
}

void TImageAspect::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_picture.isNull())
        emit Activated();
    else
        QWidget::keyPressEvent(event);
}
