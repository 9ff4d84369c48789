// The generated members of the courier request models.
#include "selvo/delivery/ecotrack/ecotrack_order_create_request.h"
#include "selvo/delivery/maystro/maystro_models.h"
#include "selvo/delivery/noest/noest_order_create_request.h"
#include "selvo/delivery/yalidine/yalidine_order_create_request.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

#define SELVO_COURIER_MODEL_MEMBERS(M)                                        \
    Json M::toJson() const { return Json(model::writeModel(*this)); }         \
    std::string M::toString() const { return model::textForm(*this); }        \
    std::size_t M::hash() const { return model::hashModel(*this); }

SELVO_COURIER_MODEL_MEMBERS(EcotrackOrderCreateRequest)
SELVO_COURIER_MODEL_MEMBERS(YalidineOrderCreateRequest)
SELVO_COURIER_MODEL_MEMBERS(NoestOrderCreateRequest)
SELVO_COURIER_MODEL_MEMBERS(MaystroCustomer)
SELVO_COURIER_MODEL_MEMBERS(MaystroDeliveryAddress)
SELVO_COURIER_MODEL_MEMBERS(MaystroOrderedProduct)
SELVO_COURIER_MODEL_MEMBERS(MaystroCreateOrderRequest)

#undef SELVO_COURIER_MODEL_MEMBERS

}  // namespace selvo
