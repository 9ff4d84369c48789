#include "selvo/stores/store_create.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

Json StoreCreate::toJson() const
{
    OrderedJson out = model::writeModel(*this);
    out["integrations"] = integrations.toStoreJson().value();
    return Json(std::move(out));
}

std::string StoreCreate::toString() const { return model::textForm(*this); }
std::size_t StoreCreate::hash() const { return model::hashModel(*this); }

}  // namespace selvo
