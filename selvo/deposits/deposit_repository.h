#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/deposits/deposit.h"
#include "selvo/deposits/deposit_create.h"
#include "selvo/deposits/deposit_update.h"

namespace selvo {

// The deposits resource: create, list, update and delete.
class DepositRepository final
    : public ModelCreateMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<ModelRepository<Deposit, DepositCreate, DepositUpdate>>>>> {
public:
    explicit DepositRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("deposits")) {}
};

}  // namespace selvo
