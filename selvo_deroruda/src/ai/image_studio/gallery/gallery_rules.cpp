#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_rules.h"

#include "selvo_deroruda/src/ai/image_studio/studio_tasks.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo::ui {

namespace {

QString trimmedText(const Json& object, const char* key)
{
    const Json value = object[key];
    return value.isString() ? QString::fromStdString(value->get<std::string>()).trimmed() : QString();
}

}  // namespace

QString galleryPromptFor(const Json& item)
{
    if (const Json configs = item["configs"]; configs.isObject())
        if (QString prompt = trimmedText(configs, "prompt"); !prompt.isEmpty())
            return prompt;
    const Json generations = item["generations"];
    if (generations.isArray() && generations.size() > 0) {
        const Json last = generations.at(generations.size() - 1);
        if (const Json configs = last["configs"]; last.isObject() && configs.isObject())
            return trimmedText(configs, "prompt");
    }
    return {};
}

GalleryItem galleryItemFrom(const Json& item)
{
    const Json user = item["user"].isObject() ? item["user"] : Json::object();
    return {.id = jsonMemberText(item, "id").value_or(QString()),
            .imageUrl = jsonMemberText(item, "generatedImageUrl").value_or(QString()),
            .prompt = galleryPromptFor(item),
            .userName = trimmedText(user, "name"),
            .userPhoto = trimmedText(user, "photoUrl")};
}

QString galleryShownName(const GalleryItem& item)
{
    return item.userName.isEmpty() ? QStringLiteral("User") : item.userName;
}

int galleryColumnsFor(int width)
{
    if (width < 420)
        return 2;
    if (width < 520)
        return 3;
    if (width < 900)
        return 4;
    if (width < 1200)
        return 5;
    return 6;
}

std::vector<int> filterGallery(const std::vector<GalleryItem>& items, const QString& query)
{
    const QString q = query.trimmed().toLower();
    std::vector<int> shown;
    for (int i = 0; i < int(items.size()); ++i)
        if (q.isEmpty() || items[std::size_t(i)].prompt.toLower().contains(q)
            || items[std::size_t(i)].userName.toLower().contains(q))
            shown.push_back(i);
    return shown;
}

bool galleryWantsNextPage(bool hasMore, bool loading, bool loadingMore, int maxScroll, int offset)
{
    return hasMore && !loading && !loadingMore && std::max(0, maxScroll - offset) < kGalleryPrefetchDistance;
}

ScopedRequest GalleryPaging::beginReset()
{
    m_page = 1;
    m_hasMore = true;
    m_loading = true;
    m_loadingMore = false;
    return m_loads.start();
}

ScopedRequest GalleryPaging::beginNext()
{
    m_loadingMore = true;
    return m_loads.start();
}

bool GalleryPaging::accept(const ScopedRequest& load, bool hasMore)
{
    if (!load)
        return false;
    m_hasMore = hasMore;
    ++m_page;
    return true;
}

void GalleryPaging::finish(const ScopedRequest& load)
{
    if (!load)
        return;
    m_loading = false;
    m_loadingMore = false;
}

}  // namespace selvo::ui
