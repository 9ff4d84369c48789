#include "selvo/deposits/satim_create_order_response.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

SatimCreateOrderResponse SatimCreateOrderResponse::fromJson(simdjson::dom::element element)
{
    return model::readModel<SatimCreateOrderResponse>(element);
}
Json SatimCreateOrderResponse::toJson() const { return Json(model::writeModel(*this)); }
std::string SatimCreateOrderResponse::toString() const { return model::textForm(*this); }
std::size_t SatimCreateOrderResponse::hash() const { return model::hashModel(*this); }

}  // namespace selvo
