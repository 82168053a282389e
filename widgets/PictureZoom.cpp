#include "PictureZoom.h"

#include "FittedSize.h"

#include <algorithm>
#include <cmath>

void PictureZoom::Reset(QSize full, QSize area, qreal devicePixelRatio)
{
    m_full = full;
    m_area = area;
    m_dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize drawn = FittedSize(full, area);
    m_fitScale = full.width() > 0 && full.height() > 0
                     ? std::min(double(drawn.width()) / full.width(), double(drawn.height()) / full.height())
                     : 1.0;
    m_maxScale = 1.0 / m_dpr;
    Fit();
}

QRectF PictureZoom::PictureRect() const
{
    return {m_origin, QSizeF(m_full) * m_scale};
}

void PictureZoom::Fit()
{
    m_scale = m_fitScale;
    m_origin = QPointF(0, 0);
}

void PictureZoom::ZoomAbout(QPointF at, double factor)
{
    if (!CanZoom() || !(factor > 0))
        return;
    const double scale = std::clamp(m_scale * factor, m_fitScale, m_maxScale);
    if (scale <= m_fitScale) {
        Fit();
        return;
    }
    const QPointF picturePoint = (at - m_origin) / m_scale;
    m_scale = scale;
    m_origin = at - picturePoint * m_scale;
    Clamp();
}

void PictureZoom::Pan(QPointF delta)
{
    if (!Zoomed())
        return;
    m_origin += delta;
    Clamp();
}

void PictureZoom::Clamp()
{
    const QSizeF drawn = QSizeF(m_full) * m_scale;
    const auto side = [](double origin, double length, double area) {
        return length <= area ? 0.0 : std::clamp(origin, area - length, 0.0);
    };
    m_origin = {side(m_origin.x(), drawn.width(), m_area.width()), side(m_origin.y(), drawn.height(), m_area.height())};
    if (AtFullResolution()) {
        m_scale = m_maxScale;
        m_origin = QPointF(std::round(m_origin.x() * m_dpr), std::round(m_origin.y() * m_dpr)) / m_dpr;
        m_origin = {side(m_origin.x(), drawn.width(), m_area.width()), side(m_origin.y(), drawn.height(), m_area.height())};
    }
}
