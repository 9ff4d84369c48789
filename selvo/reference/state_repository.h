#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/reference/state.h"

namespace selvo {

// The states resource: create, list, update and delete.
class StateRepository final
    : public ModelCreateMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<ModelRepository<State, StateCreate, StateUpdate>>>>> {
public:
    explicit StateRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("states")) {}
};

}  // namespace selvo
