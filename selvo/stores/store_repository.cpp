#include "selvo/stores/store_repository.h"

#include "selvo/core/model/parse.h"
#include "selvo/core/repository/model_repository_impl.h"

#include <nlohmann/json.hpp>

namespace selvo {

template class ModelRepository<Store, StoreCreate, StoreUpdate>;

StoreRepository::StoreRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("stores")) {}

Store StoreRepository::modelFromJson(simdjson::dom::element json) const
{
    simdjson::dom::element integrations;
    if (json.is_object() && json["integrations"].get(integrations) == simdjson::SUCCESS && integrations.is_array()) {
        // Rare: copy the answer once to drop the member.
        OrderedJson store = Json::fromElement(json).value();
        store.erase("integrations");
        return selvo::modelFromJson<Store>(Json(std::move(store)));
    }
    return ModelRepository<Store, StoreCreate, StoreUpdate>::modelFromJson(json);
}

}  // namespace selvo
