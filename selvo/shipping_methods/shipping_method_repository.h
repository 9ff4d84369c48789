#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/shipping_methods/shipping_method.h"
#include "selvo/shipping_methods/shipping_method_create.h"
#include "selvo/shipping_methods/shipping_method_update.h"

namespace selvo {

// The legacy shipping methods of the stores: create, find, list, update and delete.
class ShippingMethodRepository final
    : public ModelCreateMixin<ModelFindMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<
          ModelRepository<ShippingMethod, ShippingMethodCreate, ShippingMethodUpdate>>>>>> {
public:
    explicit ShippingMethodRepository(HttpClient& client);

    // The methods of one store; store_id is always sent.
    QCoro::Task<ListResponse<ShippingMethod>> list(QString storeId);
};

}  // namespace selvo
