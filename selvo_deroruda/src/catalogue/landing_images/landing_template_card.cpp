#include "selvo_deroruda/src/catalogue/landing_images/landing_template_card.h"

#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QPixmap>

namespace selvo::ui {

LandingPageTemplateCard* landingTemplateCard(const QString& name, const QString& preview, bool selected,
                                             std::function<void()> onTap, const QObject* context)
{
    auto* card = new LandingPageTemplateCard({.name = name, .previewImageUrl = preview, .selected = selected,
                                              .onTap = std::move(onTap), .aspectRatio = 0.5625});
    ImageCache* cache = ImageCache::of(context);
    if (preview.isEmpty() || !cache)
        return card;
    const QSize size(240, 426);
    if (auto picture = cache->image(preview, size)) {
        card->setPreview(QPixmap::fromImage(*picture));
        return card;
    }
    QObject::connect(cache, &ImageCache::loaded, card, [card, cache, preview, size](const QString& url) {
        if (url != preview)
            return;
        if (auto picture = cache->image(preview, size))
            card->setPreview(QPixmap::fromImage(*picture));
    });
    cache->load(preview);
    return card;
}

}  // namespace selvo::ui
