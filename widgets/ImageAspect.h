#pragma once
// A picture area that draws its picture scaled by the smaller of the two ratios, so the
// picture keeps its proportions, anchored at the top-left corner, smoothly scaled. With
// no picture it draws nothing, or the words it was given in place of a picture (why a
// picture cannot be shown), wrapped to its width. A double click on the picture, or Enter while the area
// has the keyboard, asks for it to be opened (Activated); with the keyboard it shows a
// focus frame.
//
// Closer: the wheel zooms about the pointer, and with the keyboard Ctrl+plus and
// Ctrl+minus about the middle, up to the picture's full resolution (one picture pixel a
// device pixel); dragging or the arrow keys move the zoomed picture; Ctrl+0 or Escape
// fits it again. The picture shown is drawn larger until its full-resolution detail is
// given (SetDetail), which the owner decodes when ZoomChanged says the picture is zoomed.

#include "PictureZoom.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

class TImageAspect : public QWidget
{
    Q_OBJECT
public:
    explicit TImageAspect(QWidget *parent = nullptr);

    // `proportions` is the size the drawn size is fitted from: the picture's own by
    // default, or, for a picture already scaled to its drawn size in device pixels, the
    // size it was scaled from (so that it is drawn as it is, not scaled a second time).
    // `fullSize` is the picture's size at full resolution, which zooming goes up to; by
    // default `proportions`. A new picture is shown fitted.
    void SetPicture(const QImage &picture, QSize proportions = {}, QSize fullSize = {});
    void ClearPicture() { SetPicture(QImage()); }
    const QImage &Picture() const { return m_picture; }

    // No picture, and `text` in its place.
    void SetMessage(const QString &text);
    const QString &Message() const { return m_message; }

    // The picture at full resolution, for the zoomed view; ignored unless it has the
    // full size given with the picture.
    void SetDetail(const QImage &detail);
    bool HasDetail() const { return !m_detail.isNull(); }
    const PictureZoom &Zoom() const { return m_zoom; }
    // Zooms by `factor` about `at` (the middle when not given); Fit() shows it whole again.
    void ZoomBy(double factor, std::optional<QPointF> at = std::nullopt);
    void Fit();

    // The size the picture is drawn at in a `area` box: both sides times the smaller
    // ratio, truncated, so that one side equals the area's (FittedSize).
    static QSize DrawnSize(QSize picture, QSize area);

signals:
    void Activated();
    // The picture was zoomed, or fitted again.
    void ZoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void PaintZoomed(QPainter &painter);
    void DrawFocusFrame(QPainter &painter, const QRect &around);
    void ZoomUpdated();

    QImage m_picture;
    QSize m_proportions;
    QPixmap m_scaled; // the picture at its drawn size, made once per size
    QString m_message;
    QImage m_detail;
    PictureZoom m_zoom;
    std::optional<QPointF> m_dragFrom;
};
