#include "selvo/delivery/parcel_send_request.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

#define SELVO_DELIVERY_MODEL_MEMBERS(M)                                       \
    Json M::toJson() const { return Json(model::writeModel(*this)); }         \
    std::string M::toString() const { return model::textForm(*this); }        \
    std::size_t M::hash() const { return model::hashModel(*this); }

SELVO_DELIVERY_MODEL_MEMBERS(ParcelSendPhone)
SELVO_DELIVERY_MODEL_MEMBERS(ParcelSendCustomer)
SELVO_DELIVERY_MODEL_MEMBERS(ParcelSendDeliveryAddress)
SELVO_DELIVERY_MODEL_MEMBERS(ParcelSendOrderedProduct)
SELVO_DELIVERY_MODEL_MEMBERS(ParcelSendRequest)

#undef SELVO_DELIVERY_MODEL_MEMBERS

}  // namespace selvo
