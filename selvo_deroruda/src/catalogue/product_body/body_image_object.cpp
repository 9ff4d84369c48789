#include "selvo_deroruda/src/catalogue/product_body/body_image_object.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_body/text_document_mapping.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_rules.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextEdit>

namespace selvo::ui {
namespace {

constexpr double kMinHeight = 200;
constexpr double kRadius = 14;
constexpr double kButton = 32;

double availableWidth(QTextDocument* doc)
{
    const double w = doc->textWidth() > 0 ? doc->textWidth() : doc->pageSize().width();
    return std::max(120.0, w - 2 * doc->documentMargin() - 4);
}

}  // namespace

BodyImageObject::BodyImageObject(QTextEdit* edit) : QObject(edit), m_edit(edit)
{
    if (ImageCache* cache = ImageCache::of(edit)) {
        connect(cache, &ImageCache::loaded, this, [this] {
            QTextDocument* doc = m_edit->document();
            doc->markContentsDirty(0, doc->characterCount());
            m_edit->viewport()->update();
        });
    }
}

QSizeF BodyImageObject::intrinsicSize(QTextDocument* doc, int, const QTextFormat& format)
{
    const double width = availableWidth(doc);
    const QString url = format.stringProperty(body::kImageUrlProperty);
    ImageCache* cache = ImageCache::of(m_edit);
    if (cache && product_editor::isAllowedMediaUrl(url)) {
        if (auto image = cache->image(url); image && !image->isNull()) {
            const double h = width * image->height() / std::max(1, image->width());
            return {width, std::max(kMinHeight, h)};
        }
    }
    const int w = format.intProperty(body::kImageWidthProperty);
    const int h = format.intProperty(body::kImageHeightProperty);
    if (w > 0 && h > 0)
        return {width, std::max(kMinHeight, width * h / w)};
    return {width, kMinHeight};
}

void BodyImageObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format)
{
    const Theme& theme = RootScope::themeOf(m_edit);
    const QString url = format.stringProperty(body::kImageUrlProperty);
    const QString id = format.stringProperty(body::kImageIdProperty);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(rect.adjusted(1, 1, -1, -1), kRadius, kRadius);
    painter->fillPath(card, theme.colors.surfaceContainerLow);
    painter->setPen(QPen(theme.colors.outlineVariant, 1));
    painter->drawPath(card);
    painter->setClipPath(card);

    ImageCache* cache = ImageCache::of(m_edit);
    std::optional<QImage> image;
    const bool allowed = product_editor::isAllowedMediaUrl(url);
    if (cache && allowed) {
        image = cache->image(url);
        if (!image && !cache->hasFailed(url))
            cache->load(url);
    }
    if (image && !image->isNull()) {
        QSizeF size = QSizeF(image->size()).scaled(rect.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(rect.center());
        painter->drawImage(target, *image);
    } else if (!allowed || !cache || cache->hasFailed(url)) {
        painter->setPen(theme.colors.error);
        painter->drawText(rect, Qt::AlignCenter, editorTexts(m_edit).merchantStoreProductsCreateView().productBody().imageFailedToLoad());
    }
    painter->setClipping(false);

    // Edit and delete in the top end corner.
    const QRectF bar(0, 0, kButton * 2 + 12, kButton + 8);
    QRectF barRect = bar.translated(rect.right() - 16 - bar.width(), rect.top() + 16);
    if (m_edit->layoutDirection() == Qt::RightToLeft)
        barRect.moveLeft(rect.left() + 16);
    QColor barColor = theme.colors.surface;
    barColor.setAlpha(100);
    QPainterPath barPath;
    barPath.addRoundedRect(barRect, kRadius, kRadius);
    painter->fillPath(barPath, barColor);
    const QRectF edit(barRect.left() + 4, barRect.top() + 4, kButton, kButton);
    const QRectF remove(edit.right() + 4, edit.top(), kButton, kButton);
    const bool rtl = m_edit->layoutDirection() == Qt::RightToLeft;
    const QRectF editRect = rtl ? remove : edit;
    const QRectF removeRect = rtl ? edit : remove;
    QPainterPath tonal;
    tonal.addEllipse(removeRect);
    painter->fillPath(tonal, theme.colors.errorContainer);
    paintGlyph(*painter, editRect, icons::rounded("edit"), theme.colors.onSurface, 20);
    paintGlyph(*painter, removeRect, icons::rounded("delete"), theme.colors.error, 20);
    m_buttons.insert(id, {editRect, removeRect});
    painter->restore();
}

BodyImageObject::Hit BodyImageObject::hitTest(QPointF point) const
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (it->edit.contains(point))
            return {Button::edit, it.key()};
        if (it->remove.contains(point))
            return {Button::remove, it.key()};
    }
    return {};
}

}  // namespace selvo::ui
