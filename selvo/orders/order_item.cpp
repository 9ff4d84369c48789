#include "selvo/orders/order_item.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

OrderItem OrderItem::fromJson(simdjson::dom::element element) { return model::readModel<OrderItem>(element); }
Json OrderItem::toJson() const { return Json(model::writeModel(*this)); }
std::string OrderItem::toString() const { return model::textForm(*this); }
std::size_t OrderItem::hash() const { return model::hashModel(*this); }

}  // namespace selvo
