#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/deposits/deposit.h"
#include "selvo/deposits/deposit_create.h"
#include "selvo/deposits/deposit_update.h"
#include "selvo/deposits/satim_create_order_request.h"
#include "selvo/deposits/satim_create_order_response.h"

namespace selvo {

// The deposits resource: create, list, update and delete, plus the wallet top-ups.
class DepositRepository final
    : public ModelCreateMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<ModelRepository<Deposit, DepositCreate, DepositUpdate>>>>> {
public:
    explicit DepositRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("deposits")) {}

    // Records a top-up the merchant declares (a manual transfer with its proof).
    QCoro::Task<Deposit> send(DepositCreate deposit);
    // Opens a SATIM card-payment order for a deposit.
    QCoro::Task<SatimCreateOrderResponse> satimCreate(SatimCreateOrderRequest request);
};

}  // namespace selvo
