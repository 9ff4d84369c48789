#include "selvo_deroruda/src/kit/core/cached_blur.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

// Qt's own blur, the one its blur effect draws with.
void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality, bool alphaOnly, int transposed);

namespace selvo::ui {

void CachedBlurEffect::draw(QPainter* painter)
{
    if (blurRadius() <= 1) {  // as Qt's blur filter: drawn sharp
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    // As Qt's blur filter scales it: 2.5 times the radius, in the painter's units.
    qreal radius = 2.5 * blurRadius();
    const QTransform transform = painter->transform();
    if (transform.type() <= QTransform::TxScale && transform.m11() == transform.m22() && transform.m11() > 0)
        radius /= transform.m11();
    QImage picture = source.toImage();
    if (m_blurred.isNull() || radius != m_radius || picture != m_source) {
        QImage image = picture;
        const int width = image.width();
        qt_blurImage(nullptr, image, radius, blurHints() & QGraphicsBlurEffect::QualityHint, false, 0);
        m_halved = image.width() < width;  // blurred at half size, drawn at twice it
        m_blurred = std::move(image);
        m_source = std::move(picture);
        m_radius = radius;
        ++m_runs;
    }
    painter->save();
    painter->translate(offset);
    if (m_halved)
        painter->scale(2, 2);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRect(QPoint(0, 0), m_blurred.deviceIndependentSize().toSize()), m_blurred);
    painter->restore();
}

bool isUnderCachedBlur(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const CachedBlurEffect*>(w->graphicsEffect()))
            return true;
    return false;
}

}  // namespace selvo::ui
