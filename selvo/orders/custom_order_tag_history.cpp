#include "selvo/orders/custom_order_tag_history.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

CustomOrderTagHistory CustomOrderTagHistory::fromJson(simdjson::dom::element element)
{
    return model::readModel<CustomOrderTagHistory>(element);
}
Json CustomOrderTagHistory::toJson() const { return Json(model::writeModel(*this)); }
std::string CustomOrderTagHistory::toString() const { return model::textForm(*this); }
std::size_t CustomOrderTagHistory::hash() const { return model::hashModel(*this); }

}  // namespace selvo
