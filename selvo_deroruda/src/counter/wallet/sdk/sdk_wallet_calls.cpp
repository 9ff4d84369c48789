// The top-up wizard's requests through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/counter/wallet/wallet_calls.h"

#include "selvo/config/config_repository.h"
#include "selvo/core/http_client.h"
#include "selvo/deposits/deposit_repository.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"

namespace selvo::ui {

WalletCallsRef sdkWalletCalls()
{
    auto calls = std::make_shared<WalletCalls>();
    calls->apiBase = [] { return sv.client.baseUrl(); };
    calls->signedInUser = []() -> std::optional<User> {
        const auto& auth = sv.users->auth();
        if (!auth)
            return std::nullopt;
        return auth->user;
    };
    calls->cachedConfig = [] { return sv.configs.cached(); };
    calls->sendDeposit = [](DepositCreate deposit) { return sv.deposits.send(std::move(deposit)); };
    calls->newestDeposits = [](std::string userId) {
        return sv.deposits.list(1, 15, Json::object().with("userId", Json(std::move(userId))));
    };
    calls->satimCreate = [](SatimCreateOrderRequest request) { return sv.deposits.satimCreate(std::move(request)); };
    calls->post = [](QString path, Json body) { return sv.client.post(std::move(path), std::move(body)); };
    return calls;
}

}  // namespace selvo::ui
