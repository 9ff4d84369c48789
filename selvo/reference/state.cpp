#include "selvo/reference/state.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

State State::fromJson(simdjson::dom::element element) { return model::readModel<State>(element); }
Json State::toJson() const { return Json(model::writeModel(*this)); }
std::string State::toString() const { return model::textForm(*this); }
std::size_t State::hash() const { return model::hashModel(*this); }

Json StateCreate::toJson() const { return Json(model::writeModel(*this)); }
Json StateUpdate::toJson() const { return Json(model::writeModel(*this)); }

}  // namespace selvo
