#include "selvo/deposits/deposit.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Deposit Deposit::fromJson(simdjson::dom::element element) { return model::readModel<Deposit>(element); }
Json Deposit::toJson() const { return Json(model::writeModel(*this)); }
std::string Deposit::toString() const { return model::textForm(*this); }
std::size_t Deposit::hash() const { return model::hashModel(*this); }

}  // namespace selvo
