#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/reference/country.h"

namespace selvo {

// The countries resource: create, list, update and delete.
class CountryRepository final
    : public ModelCreateMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<ModelRepository<Country, CountryCreate, CountryUpdate>>>>> {
public:
    explicit CountryRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("countries")) {}
};

}  // namespace selvo
