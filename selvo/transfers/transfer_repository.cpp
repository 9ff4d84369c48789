#include "selvo/transfers/transfer_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::Transfer, selvo::NoPayload, selvo::NoPayload>;

namespace selvo {

QCoro::Task<ListResponse<Transfer>> TransferRepository::list(int page, std::optional<QString> accountId)
{
    Json params = Json::object().with("accountId", accountId ? Json(accountId->toStdString()) : Json());
    co_return co_await ModelListMixin::list(page, 15, std::move(params));
}

}  // namespace selvo
