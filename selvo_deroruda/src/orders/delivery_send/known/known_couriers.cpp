#include "selvo_deroruda/src/orders/delivery_send/known/known_couriers.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_courier.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/other_couriers.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_courier.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zr_maystro_mdm_couriers.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include <algorithm>

namespace selvo::ui {

namespace {

using Section = CourierCard::Section;

CourierDescriptor withCard(CourierDescriptor courier, integrations::CarrierCardLayout layout,
                           Section section = Section::shipping, bool onboarding = true)
{
    courier.card = {.section = section,
                    .onboarding = onboarding,
                    .make = [layout = std::move(layout)](QWidget* parent, const Store& store) {
                        return integrations::carrierCard(parent, layout, store);
                    }};
    return courier;
}

}  // namespace

std::vector<CourierDescriptor> knownCouriers(const DeliveryCallsRef& calls, const integrations::CarrierCallsRef& cards)
{
    using namespace integrations;
    // In the order of the hub's cards.
    return {withCard(ecotrackCourier(calls), ecotrackCardLayout(cards)),
            withCard(ecomanagerCourier(calls), ecomanagerCardLayout()),
            withCard(zimouCourier(), zimouCardLayout(cards)),
            withCard(zrexpressCourier(calls), zrexpressCardLayout(cards)),
            withCard(mdmExpressCourier(calls), mdmExpressCardLayout(cards), Section::shipping, false),
            withCard(maystroCourier(calls), maystroCardLayout(cards)),
            withCard(yalidineCourier(calls), yalidineCardLayout(cards)),
            withCard(procolisCourier(calls), procolisCardLayout(cards)),
            withCard(noestCourier(), noestCardLayout(cards)),
            withCard(orderdzCourier(), orderdzCardLayout(), Section::confirmation, false)};
}

std::vector<CourierDescriptor> knownCouriers()
{
    return knownCouriers(sdkDeliveryCalls(), integrations::sdkCarrierCalls());
}

CourierRegistry* installCourierRegistry(RootScope& scope, const DeliveryCallsRef& calls,
                                        const integrations::CarrierCallsRef& cards)
{
    auto* registry = scope.addHolder(new CourierRegistry);
    for (CourierDescriptor& courier : knownCouriers(calls, cards))
        registry->add(std::move(courier));
    return registry;
}

CourierRegistry* installCourierRegistry(RootScope& scope)
{
    return installCourierRegistry(scope, sdkDeliveryCalls(), integrations::sdkCarrierCalls());
}

CourierFilterChoices courierFilterChoices(const QObject* context)
{
    std::vector<const CourierDescriptor*> offered;
    if (const CourierRegistry* registry = CourierRegistry::of(context))
        for (const CourierDescriptor& courier : registry->all())
            if (courier.filter.place > 0)
                offered.push_back(&courier);
    std::stable_sort(offered.begin(), offered.end(), [](const CourierDescriptor* a, const CourierDescriptor* b) {
        return a->filter.place < b->filter.place;
    });
    CourierFilterChoices choices;
    for (const CourierDescriptor* courier : offered)
        choices.push_back({.service = {.key = courier->key, .ownMark = courier->filter.ownMark},
                           .name = courier->name,
                           .localName = courier->filter.localName,
                           .chip = courier->filter.chip});
    return choices;
}

}  // namespace selvo::ui
