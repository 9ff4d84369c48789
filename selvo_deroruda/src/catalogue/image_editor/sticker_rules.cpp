#include "selvo_deroruda/src/catalogue/image_editor/sticker_rules.h"

#include <algorithm>
#include <random>

namespace selvo::ui::image_editor {

std::vector<StickerCategory> buildDemoCategories(const QString& baseUrl)
{
    static const char* const names[] = {"Recent", "Favorites", "Shapes", "Funny", "Boring", "Frog", "Snow", "More"};
    std::minstd_rand generator(7);
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    std::vector<StickerCategory> categories;
    for (int i = 0; i < 8; ++i) {
        StickerCategory category{QStringLiteral("category-%1").arg(i), QString::fromLatin1(names[i]), {}};
        for (int k = 0; k < 12; ++k) {
            const int n = 20 + int(generator() % 200);
            category.urls << QStringLiteral("%1/id/%2/800/800").arg(base).arg(n);
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

int stickerColumns(std::optional<double> availableWidth)
{
    const double w = std::clamp(availableWidth.value_or(800.0), 0.0, 800.0);
    return w >= 560 ? 3 : w >= 360 ? 2 : 1;
}

std::optional<QString> normalizeStickerUrl(const std::optional<QString>& url)
{
    if (!url)
        return std::nullopt;
    const QString trimmed = url->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void registerRecentSticker(QStringList& recent, const std::optional<QString>& url)
{
    const auto normal = normalizeStickerUrl(url);
    if (!normal)
        return;
    recent.removeAll(*normal);
    recent.prepend(*normal);
    while (recent.size() > 10)
        recent.removeLast();
}

std::vector<QuickAccessAction> quickAccessItems(const std::optional<QString>& photoUrl,
                                                const std::optional<QString>& logoUrl,
                                                const std::optional<QString>& iconUrl)
{
    std::vector<QuickAccessAction> items{
        {QuickAccessKind::browse, std::nullopt}};
    const auto photo = normalizeStickerUrl(photoUrl);
    const auto logo = normalizeStickerUrl(logoUrl);
    const auto icon = normalizeStickerUrl(iconUrl);
    if (photo)
        items.push_back({QuickAccessKind::photo, photo});
    if (logo)
        items.push_back({QuickAccessKind::logo, logo});
    if (icon && icon != logo)
        items.push_back({QuickAccessKind::icon, icon});
    return items;
}

}  // namespace selvo::ui::image_editor
