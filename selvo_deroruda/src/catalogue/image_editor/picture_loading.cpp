#include "selvo_deroruda/src/catalogue/image_editor/picture_loading.h"

#include "selvo_deroruda/src/kit/core/platform/image_cache.h"

#include <QCoroSignal>
#include <QPointer>

#include <stdexcept>

namespace selvo::ui::image_editor {

QCoro::Task<QImage> loadNetworkPicture(const QObject* context, QString url)
{
    QPointer<ImageCache> cache = ImageCache::of(context);
    if (auto image = cache->image(url))
        co_return *image;
    if (!cache->hasFailed(url)) {
        cache->load(url);
        while (cache && !cache->hasFailed(url) && !cache->image(url)) {
            const QString loaded = co_await qCoro(cache.data(), &ImageCache::loaded);
            if (loaded == url)
                break;
        }
    }
    if (cache)
        if (auto image = cache->image(url))
            co_return *image;
    throw std::runtime_error("The picture could not be loaded: " + url.toStdString());
}

}  // namespace selvo::ui::image_editor
