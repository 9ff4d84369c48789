#include "selvo/users/embadded_wallet.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

EmbaddedWallet EmbaddedWallet::fromJson(simdjson::dom::element element)
{
    return model::readModel<EmbaddedWallet>(element);
}
Json EmbaddedWallet::toJson() const { return Json(model::writeModel(*this)); }
std::string EmbaddedWallet::toString() const { return model::textForm(*this); }
std::size_t EmbaddedWallet::hash() const { return model::hashModel(*this); }

}  // namespace selvo
