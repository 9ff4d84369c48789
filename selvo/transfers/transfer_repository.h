#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/transfers/transfer.h"

namespace selvo {

// The transfers resource: read-only, list only.
class TransferRepository final : public ModelListMixin<ModelRepository<Transfer>> {
public:
    explicit TransferRepository(HttpClient& client) : ModelListMixin(client, QStringLiteral("transfers")) {}

    // Pages of 15; accountId is always part of the query, null when not given.
    QCoro::Task<ListResponse<Transfer>> list(int page, std::optional<QString> accountId = {});
};

}  // namespace selvo
