#include "selvo/products/payment_method_data.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

PaymentMethodData PaymentMethodData::fromJson(simdjson::dom::element element)
{
    return model::readModel<PaymentMethodData>(element);
}
Json PaymentMethodData::toJson() const { return Json(model::writeModel(*this)); }
std::string PaymentMethodData::toString() const { return model::textForm(*this); }
std::size_t PaymentMethodData::hash() const { return model::hashModel(*this); }

}  // namespace selvo
