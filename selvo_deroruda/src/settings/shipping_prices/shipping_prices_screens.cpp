#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_screens.h"

#include "selvo_deroruda/src/settings/shipping_prices/shipping_price_create_view.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_settings_view.h"

namespace selvo::ui::shipping_prices_screens {

ScreenBuilder shippingRates(ShippingPricesCallsRef calls)
{
    return [calls = std::move(calls)](const RouterState& state, QWidget* parent) {
        return createShippingRatesRoute(state.param(QStringLiteral("storeId")), calls, parent);
    };
}

ScreenBuilder shippingSettings(ShippingPricesCallsRef calls)
{
    return [calls = std::move(calls)](const RouterState& state, QWidget* parent) {
        return createShippingSettingsRoute(state.param(QStringLiteral("storeId")), calls, parent);
    };
}

ScreenBuilder shippingPriceEditor(ShippingPricesCallsRef calls)
{
    return [calls = std::move(calls)](const RouterState& state, QWidget* parent) {
        const QString id = state.param(QStringLiteral("shippingPriceId"));
        return shipping_prices::createShippingPriceCreateView(state.param(QStringLiteral("storeId")),
                                                              id == QLatin1String("new") ? std::nullopt : std::optional(id),
                                                              calls, parent);
    };
}

}  // namespace selvo::ui::shipping_prices_screens
