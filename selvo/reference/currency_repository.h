#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/reference/currency.h"

namespace selvo {

// The currencies resource: create, list, update and delete.
class CurrencyRepository final
    : public ModelCreateMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<ModelRepository<Currency, CurrencyCreate, CurrencyUpdate>>>>> {
public:
    explicit CurrencyRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("currencies")) {}
};

}  // namespace selvo
