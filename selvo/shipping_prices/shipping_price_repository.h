#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/shipping_prices/shipping_price.h"

namespace selvo {

// The shipping price tables of the stores: create, list, update and delete, and
// a find of its own that publishes nothing.
class ShippingPriceRepository final
    : public ModelCreateMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<
          ModelRepository<ShippingPrice, ShippingPriceCreate, ShippingPriceUpdate>>>>> {
public:
    explicit ShippingPriceRepository(HttpClient& client);

    QCoro::Task<ShippingPrice> find(QString id);
    // The tables of one store; store_id is always sent, then `params` over it.
    QCoro::Task<ListResponse<ShippingPrice>> list(QString storeId, Json params = {});
};

}  // namespace selvo
