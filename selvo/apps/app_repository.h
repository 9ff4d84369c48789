#pragma once

#include "selvo/apps/app.h"
#include "selvo/core/repository/mixins.h"

namespace selvo {

// The apps resource: create, find, list, update and delete.
class AppRepository final
    : public ModelCreateMixin<ModelFindMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<
          ModelRepository<App, AppCreate, AppUpdate>>>>>> {
public:
    explicit AppRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("apps")) {}
};

}  // namespace selvo
