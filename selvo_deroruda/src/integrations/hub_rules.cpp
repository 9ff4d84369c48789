#include "selvo_deroruda/src/integrations/hub_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace selvo::ui::integrations {

int hubColumnsForWidth(int windowWidth)
{
    if (windowWidth < 500)
        return 1;
    if (windowWidth < 960)
        return 2;
    if (windowWidth < 1280)
        return 3;
    return 4;
}

QString sectionCountText(int count)
{
    return QStringLiteral("%1").arg(std::max(count, 0), 2, 10, QLatin1Char('0'));
}

int hubContentWidth(int viewportWidth)
{
    return std::clamp(viewportWidth - 40, 0, 1200);
}

bool isSafeMeasurementId(const QString& id)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]*$"));
    return allowed.match(id.trimmed()).hasMatch();
}

ServiceState aiState(const StoreIntegrations& record)
{
    return {record.ai.has_value(), record.ai && record.ai->active};
}

ServiceState customFieldsState(const StoreIntegrations& record)
{
    return {record.customFields.has_value(), record.customFields && record.customFields->active};
}

ServiceState paymentState(const StoreIntegrations& record)
{
    return {record.payment.has_value(), record.payment && record.payment->active};
}

ServiceState googleAnalyticsState(const StoreIntegrations& record)
{
    return {record.googleAnalytics.has_value(), record.googleAnalytics.has_value()};
}

ServiceState metaPixelState(const StoreIntegrations& record)
{
    const auto& meta = record.metaPixel;
    return {meta.has_value(), meta && meta->active, meta && !meta->pixels.empty()};
}

ServiceState tiktokPixelState(const StoreIntegrations& record)
{
    const auto& tiktok = record.tiktokPixel;
    return {tiktok.has_value(), tiktok && tiktok->active, tiktok && !tiktok->pixels.empty()};
}

}  // namespace selvo::ui::integrations
