#pragma once
// The view of a picture zoomed in its area: how many logical pixels one pixel of the
// picture at full resolution takes (from the fitted scale up to one device pixel), and
// where the picture's top-left corner lies in the area. A picture narrower or lower than
// the area keeps to its left or top edge, as the fitted picture does; a larger one always
// covers the area on that side. At full resolution the corner lies on a device pixel, so
// the picture's pixels are drawn as they are.

#include <QPointF>
#include <QRectF>
#include <QSize>

class PictureZoom
{
public:
    // A new picture of `full` pixels in an `area` of logical pixels on a screen of
    // `devicePixelRatio`, fitted.
    void Reset(QSize full, QSize area, qreal devicePixelRatio);

    // The picture has more pixels than its fitted size shows.
    bool CanZoom() const { return m_maxScale > m_fitScale; }
    bool Zoomed() const { return m_scale > m_fitScale; }
    // At one device pixel a picture pixel.
    bool AtFullResolution() const { return CanZoom() && m_scale >= m_maxScale; }

    double Scale() const { return m_scale; }
    QPointF Origin() const { return m_origin; }
    QSize FullSize() const { return m_full; }
    // Where the picture lies in the area, in logical pixels.
    QRectF PictureRect() const;
    // 100 at full resolution.
    double Percent() const { return m_scale * m_dpr * 100.0; }

    // Zooms by `factor`, within the fitted scale and full resolution, keeping the picture
    // point under `at` (logical pixels in the area) where it is.
    void ZoomAbout(QPointF at, double factor);
    // Moves the picture by `delta` logical pixels, as far as it covers the area.
    void Pan(QPointF delta);
    void Fit();

private:
    void Clamp();

    QSize m_full;
    QSize m_area;
    qreal m_dpr = 1.0;
    double m_fitScale = 1.0;
    double m_maxScale = 1.0;
    double m_scale = 1.0;
    QPointF m_origin;
};
