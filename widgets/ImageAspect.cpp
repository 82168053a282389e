#include "ImageAspect.h"

#include "FittedSize.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// How much one wheel notch or one Ctrl+plus zooms.
constexpr double kZoomStep = 1.25;
} // namespace

TImageAspect::TImageAspect(QWidget *parent)
    : QWidget(parent)
{
}

QSize TImageAspect::DrawnSize(QSize picture, QSize area)
{
    return FittedSize(picture, area);
}

void TImageAspect::SetPicture(const QImage &picture, QSize proportions, QSize fullSize)
{
    const bool wasZoomed = m_zoom.Zoomed();
    m_picture = picture;
    m_proportions = proportions.isEmpty() ? picture.size() : proportions;
    m_scaled = QPixmap();
    m_message.clear();
    m_detail = QImage();
    m_dragFrom.reset();
    m_zoom.Reset(fullSize.isEmpty() ? m_proportions : fullSize, size(), devicePixelRatioF());
    unsetCursor();
    update();
    if (wasZoomed)
        emit ZoomChanged();
}

void TImageAspect::SetDetail(const QImage &detail)
{
    if (detail.size() != m_zoom.FullSize() || m_picture.isNull())
        return;
    m_detail = detail;
    update();
}

void TImageAspect::ZoomBy(double factor, std::optional<QPointF> at)
{
    if (m_picture.isNull())
        return;
    m_zoom.ZoomAbout(at.value_or(QRectF(rect()).center()), factor);
    ZoomUpdated();
}

void TImageAspect::Fit()
{
    if (!m_zoom.Zoomed())
        return;
    m_zoom.Fit();
    ZoomUpdated();
}

void TImageAspect::ZoomUpdated()
{
    if (m_zoom.Zoomed())
        setCursor(m_dragFrom ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    else
        unsetCursor();
    update();
    emit ZoomChanged();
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
    const bool wasZoomed = m_zoom.Zoomed();
    m_zoom.Reset(m_zoom.FullSize(), size(), devicePixelRatioF());
    if (wasZoomed)
        emit ZoomChanged();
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
    if (m_zoom.Zoomed()) {
        QPainter painter(this);
        PaintZoomed(painter);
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
    if (hasFocus())
        DrawFocusFrame(painter, QRect(QPoint(0, 0), drawn));
}

void TImageAspect::PaintZoomed(QPainter &painter)
{
    // The part of the picture in view, from the full-resolution detail when it is there,
    // else from the picture shown, drawn larger.
    const QImage &source = m_detail.isNull() ? m_picture : m_detail;
    const QRectF picture = m_zoom.PictureRect();
    const QRectF target = picture & QRectF(rect());
    if (target.isEmpty())
        return;
    const double pixelsPerFull = double(source.width()) / m_zoom.FullSize().width();
    const double scale = m_zoom.Scale() / pixelsPerFull; // logical pixels a source pixel
    const QRectF from((target.topLeft() - picture.topLeft()) / scale, target.size() / scale);
    // At full resolution the detail's pixels are drawn as they are.
    const bool exact = !m_detail.isNull() && m_zoom.AtFullResolution();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    painter.drawImage(target, source, from);
    if (hasFocus())
        DrawFocusFrame(painter, target.toAlignedRect());
}

void TImageAspect::DrawFocusFrame(QPainter &painter, const QRect &around)
{
    // A dotted line inside the edge, in the text colour over the picture's own colours:
    // the style's frame tints the whole area on some styles.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(around.adjusted(1, 1, -2, -2));
    painter.restore();
}

void TImageAspect::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y();
    if (m_picture.isNull() || !m_zoom.CanZoom() || steps == 0) {
        event->ignore();
        return;
    }
    // A picture that takes the keyboard with the wheel takes it here too (also for a
    // wheel event that did not come from the window system).
    if ((focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        setFocus(Qt::MouseFocusReason);
    ZoomBy(std::pow(kZoomStep, steps / 120.0), event->position());
    event->accept();
}

void TImageAspect::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_zoom.Zoomed()) {
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TImageAspect::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragFrom && (event->buttons() & Qt::LeftButton)) {
        m_zoom.Pan(event->position() - *m_dragFrom);
        m_dragFrom = event->position();
        update();
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TImageAspect::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragFrom && event->button() == Qt::LeftButton) {
        m_dragFrom.reset();
        if (m_zoom.Zoomed())
            setCursor(Qt::OpenHandCursor);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TImageAspect::mouseDoubleClickEvent(QMouseEvent *event)
{
    // On a zoomed picture a quick second press is part of dragging it about.
    if (event->button() == Qt::LeftButton && !m_picture.isNull() && !m_zoom.Zoomed())
        emit Activated();
    else
        QWidget::mouseDoubleClickEvent(event);
}

void TImageAspect::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_picture.isNull()) {
        emit Activated();
    } else if (control && (key == Qt::Key_Plus || key == Qt::Key_Equal) && m_zoom.CanZoom()) {
        ZoomBy(kZoomStep);
    } else if (control && key == Qt::Key_Minus && m_zoom.Zoomed()) {
        ZoomBy(1.0 / kZoomStep);
    } else if ((control && key == Qt::Key_0) || (key == Qt::Key_Escape && m_zoom.Zoomed())) {
        Fit(); // Escape on a fitted picture is the window's (it closes it)
    } else if (m_zoom.Zoomed() && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        const QPointF step(width() / 8.0, height() / 8.0);
        m_zoom.Pan({key == Qt::Key_Left ? step.x() : key == Qt::Key_Right ? -step.x() : 0.0,
                    key == Qt::Key_Up ? step.y() : key == Qt::Key_Down ? -step.y() : 0.0});
        update();
    } else {
        QWidget::keyPressEvent(event);
    }
}
