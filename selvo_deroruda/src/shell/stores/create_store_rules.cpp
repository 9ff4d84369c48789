#include "selvo_deroruda/src/shell/stores/create_store_rules.h"

namespace selvo::ui {

QString applySlugInputRule(const QString& text)
{
    QString slug = text;
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    slug.replace(QLatin1Char('_'), QLatin1Char('-'));
    slug.replace(QStringLiteral("--"), QStringLiteral("-"));
    slug = slug.toLower();
    if (!slug.isEmpty() && (slug.front() == QLatin1Char('-') || (slug.front() >= QLatin1Char('0') && slug.front() <= QLatin1Char('9'))))
        slug.remove(0, 1);
    return slug;
}

QString slugToSend(const QString& slug)
{
    return slug.endsWith(QLatin1Char('-')) ? slug.chopped(1) : slug;
}

StoreCreate newStorePayload(const QString& name, const QString& slug, QRgb color,
                            const std::optional<QString>& logoUrl, const NewStoreTexts& texts,
                            const QString& communityChatUrl)
{
    StoreCreate store;
    store.name = name.toStdString();
    store.slug = slugToSend(slug).toStdString();
    store.title = std::string();
    if (logoUrl)
        store.logoUrl = logoUrl->toStdString();
    store.description = texts.description.toStdString();
    store.banner = StoreBanner{.title = texts.bannerTitle.toStdString(), .url = std::nullopt, .enabled = false};
    store.decoration = StoreDecoration{.primary = ArgbColor(color),
                                       .onPrimary = 0xFFFFFFFF,
                                       .primaryDark = 0xFF69F0AE,
                                       .onPrimaryDark = 0xFF000000,
                                       .secondary = 0xFFFF9800,
                                       .onSecondary = 0xFFFFFFFF,
                                       .secondaryDark = 0xFFFFAB40,
                                       .onSecondaryDark = 0xFF000000,
                                       .useLogoDarkFilter = true};
    store.contacts = List<EmbaddedContact>{EmbaddedContact{.name = std::string("selvo chat"),
                                                           .type = EmbaddedContactType::telegram,
                                                           .value = communityChatUrl.toStdString()}};
    std::vector<std::optional<List<std::optional<Number>>>> rates;
    for (int i = 0; i < 58; ++i)
        rates.emplace_back(List<std::optional<Number>>{Number(0), Number(0)});
    store.defaultShippingRates = ShippingRatesTable(std::move(rates));
    return store;
}

}  // namespace selvo::ui
