#include "selvo/deposits/satim_create_order_request.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json SatimCreateOrderRequest::toJson() const { return Json(model::writeModel(*this)); }
std::string SatimCreateOrderRequest::toString() const { return model::textForm(*this); }
std::size_t SatimCreateOrderRequest::hash() const { return model::hashModel(*this); }

}  // namespace selvo
