#include "selvo/orders/order_history_event.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

OrderHistoryEvent OrderHistoryEvent::fromJson(simdjson::dom::element element)
{
    return model::readModel<OrderHistoryEvent>(element);
}
Json OrderHistoryEvent::toJson() const { return Json(model::writeModel(*this)); }
std::string OrderHistoryEvent::toString() const { return model::textForm(*this); }
std::size_t OrderHistoryEvent::hash() const { return model::hashModel(*this); }

}  // namespace selvo
