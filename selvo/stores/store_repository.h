#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_create.h"
#include "selvo/stores/store_update.h"

namespace selvo {

// The stores resource with its standard operations. A store whose "integrations"
// arrives as a JSON array is read as a store without integrations.
class StoreRepository final
    : public ModelCreateMixin<ModelFindMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<
          ModelRepository<Store, StoreCreate, StoreUpdate>>>>>> {
public:
    explicit StoreRepository(HttpClient& client);

    [[nodiscard]] Store modelFromJson(simdjson::dom::element json) const override;
};

}  // namespace selvo
