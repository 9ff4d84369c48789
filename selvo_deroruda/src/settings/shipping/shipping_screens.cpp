#include "selvo_deroruda/src/settings/shipping/shipping_screens.h"

#include "selvo_deroruda/src/settings/shipping/shipping_methods_page.h"

namespace selvo::ui::shipping_screens {

ScreenBuilder shippingMethodsList(ShippingCallsRef calls)
{
    return [calls = std::move(calls)](const RouterState& state, QWidget* parent) {
        return createShippingMethodsListPage(state.param(QStringLiteral("storeId")), calls, parent);
    };
}

ScreenBuilder shippingMethodsFind()
{
    return [](const RouterState& state, QWidget* parent) {
        const QString id = state.param(QStringLiteral("shippingMethodId"));
        return createShippingMethodsFindPage(state.param(QStringLiteral("storeId")),
                                             id.isEmpty() ? std::nullopt : std::optional(id), parent);
    };
}

}  // namespace selvo::ui::shipping_screens
