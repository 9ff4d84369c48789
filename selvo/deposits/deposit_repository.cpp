#include "selvo/deposits/deposit_repository.h"

#include "selvo/core/parsed_json.h"
#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::Deposit, selvo::DepositCreate, selvo::DepositUpdate>;

namespace selvo {

QCoro::Task<Deposit> DepositRepository::send(DepositCreate deposit)
{
    Json body = deposit.toJson();
    QString path = QStringLiteral("/deposits/send");
    const HttpResponse response = co_await client().post(std::move(path), std::move(body));
    co_return modelFromBytes(response.body);
}

QCoro::Task<SatimCreateOrderResponse> DepositRepository::satimCreate(SatimCreateOrderRequest request)
{
    Json body = request.toJson();
    QString path = QStringLiteral("/deposits/satim/create");
    const HttpResponse response = co_await client().post(std::move(path), std::move(body));
    co_return withParsedJson(response.body, [](simdjson::dom::element root) {
        if (!root.is_object())
            throw JsonReadError("SatimCreateOrderResponse: expected an object");
        return SatimCreateOrderResponse::fromJson(root);
    });
}

}  // namespace selvo
