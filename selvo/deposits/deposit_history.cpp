#include "selvo/deposits/deposit_history.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

DepositHistory DepositHistory::fromJson(simdjson::dom::element element) { return model::readModel<DepositHistory>(element); }
Json DepositHistory::toJson() const { return Json(model::writeModel(*this)); }
std::string DepositHistory::toString() const { return model::textForm(*this); }
std::size_t DepositHistory::hash() const { return model::hashModel(*this); }

}  // namespace selvo
