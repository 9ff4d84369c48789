#include "selvo_deroruda/src/order_delivery_menus/known_couriers.h"

#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_courier.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/other_couriers.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_courier.h"
#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/zr_maystro_mdm_couriers.h"

namespace selvo::ui {

std::vector<CourierDescriptor> knownCouriers()
{
    return {yalidineCourier(), ecotrackCourier(),  procolisCourier(),  noestCourier(),   orderdzCourier(),
            zimouCourier(),    ecomanagerCourier(), zrexpressCourier(), mdmExpressCourier(), maystroCourier()};
}

CourierRegistry* installCourierRegistry(RootScope& scope)
{
    auto* registry = scope.addHolder(new CourierRegistry);
    for (CourierDescriptor& courier : knownCouriers())
        registry->add(std::move(courier));
    return registry;
}

}  // namespace selvo::ui
