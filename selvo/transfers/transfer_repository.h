#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/transfers/transfer.h"

namespace selvo {

// The transfers resource: read-only, list only.
class TransferRepository final : public ModelListMixin<ModelRepository<Transfer>> {
public:
    explicit TransferRepository(HttpClient& client) : ModelListMixin(client, QStringLiteral("transfers")) {}
};

}  // namespace selvo
