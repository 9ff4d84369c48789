#include "selvo/transfers/transfer.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Transfer Transfer::fromJson(simdjson::dom::element element) { return model::readModel<Transfer>(element); }
Json Transfer::toJson() const { return Json(model::writeModel(*this)); }
std::string Transfer::toString() const { return model::textForm(*this); }
std::size_t Transfer::hash() const { return model::hashModel(*this); }

}  // namespace selvo
