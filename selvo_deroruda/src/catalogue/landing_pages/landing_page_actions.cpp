#include "selvo_deroruda/src/catalogue/landing_pages/landing_page_actions.h"

namespace selvo::ui {

ProductLandingPageCreate duplicateOf(const ProductLandingPage& page)
{
    return {.name = page.name + " (Copy)",
            .description = page.description,
            .templateId = page.templateId,
            .schema = page.schema,
            .defaults = page.defaults,
            .productId = page.productId,
            .storeId = page.storeId};
}

std::optional<QUrl> landingPagePreviewUrl(const QString& publicAddress, const QString& pageId)
{
    if (pageId.isEmpty())
        return std::nullopt;
    QString base = publicAddress;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + QStringLiteral("/plp/") + QString::fromLatin1(QUrl::toPercentEncoding(pageId)),
                   QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

}  // namespace selvo::ui
