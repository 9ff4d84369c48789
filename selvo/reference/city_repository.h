#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/reference/city.h"

namespace selvo {

// The cities resource: create, list, update and delete.
class CityRepository final
    : public ModelCreateMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<ModelRepository<City, CityCreate, CityUpdate>>>>> {
public:
    explicit CityRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("cities")) {}
};

}  // namespace selvo
