#include "selvo/apps/app.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

App App::fromJson(simdjson::dom::element element) { return model::readModel<App>(element); }
Json App::toJson() const { return Json(model::writeModel(*this)); }
std::string App::toString() const { return model::textForm(*this); }
std::size_t App::hash() const { return model::hashModel(*this); }

Json AppCreate::toJson() const { return Json(model::writeModel(*this)); }
Json AppUpdate::toJson() const { return Json(model::writeModel(*this)); }

}  // namespace selvo
