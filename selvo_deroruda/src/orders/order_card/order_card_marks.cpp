#include "selvo_deroruda/src/orders/order_card/order_card_marks.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"

#include <QCache>
#include <QFile>
#include <QPainter>

namespace selvo::ui {

namespace {

QImage cardSilhouetteImage(const QString& resource, QSize pixels, const QColor& color)
{
    static QCache<QString, QImage> cache(64);
    const QString key = resource + QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') +
                        QString::number(pixels.height()) + QLatin1Char('|') + QString::number(color.rgba(), 16);
    if (const QImage* hit = cache.object(key))
        return *hit;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        QFile file(resource);
        if (file.open(QIODevice::ReadOnly))
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), pictureAtSize(file.readAll(), pixels));
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    cache.insert(key, new QImage(image));
    return image;
}

}  // namespace

Glyph orderStatusGlyph(OrderStatus status)
{
    switch (status) {
    case OrderStatus::draft: return icons::rounded("edit_note");
    case OrderStatus::pending: return icons::rounded("fiber_new");
    case OrderStatus::review: return icons::rounded("rate_review");
    case OrderStatus::accepted: return icons::rounded("check_circle");
    case OrderStatus::processing: return icons::rounded("local_shipping", true);
    case OrderStatus::completed: return icons::rounded("task_alt");
    case OrderStatus::cancelled: return icons::rounded("cancel");
    }
    return icons::rounded("circle");
}

void paintSilhouette(QPainter& painter, const QRectF& rect, const QString& resource, const QColor& color)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(qMax(1, qRound(rect.width() * ratio)), qMax(1, qRound(rect.height() * ratio)));
    painter.drawImage(rect, cardSilhouetteImage(resource, pixels, color));
}

void paintOrderCardMark(QPainter& painter, const QRectF& rect, const OrderCardMark& mark, OrderStatus status,
                        const QColor& color)
{
    if (!mark.picture.isEmpty()) {
        paintSilhouette(painter, rect.adjusted(1, 1, -1, -1), mark.picture, color);
        return;
    }
    if (!mark.text.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(qRound(rect.height() * 0.8));
        painter.save();
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(rect, Qt::AlignCenter, mark.text);
        painter.restore();
        return;
    }
    const Glyph glyph = mark.kind == OrderCardMark::Kind::customStatus ? icons::rounded("label") : orderStatusGlyph(status);
    paintGlyph(painter, rect, glyph, color, rect.height());
}

QString builtInTagMark(const std::string& name)
{
    if (name == "#meta")
        return QStringLiteral(":/selvo/order_card/meta.svg");
    if (name == "#instagram")
        return QStringLiteral(":/selvo/order_card/instagram.svg");
    if (name == "#tiktok")
        return QStringLiteral(":/selvo/order_card/tiktok.svg");
    if (name == "#direct")
        return QStringLiteral(":/selvo/order_card/direct.svg");
    return {};
}

}  // namespace selvo::ui
