#include "selvo_deroruda/src/shipping_prices/shipping_prices_screens.h"

#include "selvo_deroruda/src/shipping_prices/shipping_settings_view.h"

namespace selvo::ui::shipping_prices_screens {

ScreenBuilder shippingRates()
{
    return [](const RouterState& state, QWidget* parent) {
        return createShippingRatesRoute(state.param(QStringLiteral("storeId")), parent);
    };
}

ScreenBuilder shippingSettings()
{
    return [](const RouterState& state, QWidget* parent) {
        return createShippingSettingsRoute(state.param(QStringLiteral("storeId")), parent);
    };
}

}  // namespace selvo::ui::shipping_prices_screens
