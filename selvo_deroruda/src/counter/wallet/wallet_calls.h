#pragma once

// The server requests of the top-up wizard, handed in by its opener;
// `sdkWalletCalls` sends them through the SDK.

#include "selvo/core/http_types.h"
#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/deposits/deposit.h"
#include "selvo/deposits/deposit_create.h"
#include "selvo/deposits/satim_create_order_request.h"
#include "selvo/deposits/satim_create_order_response.h"
#include "selvo/users/user.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace selvo {
struct AppConfig;
}

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned.
struct WalletCalls final {
    // The API's address: the one origin besides https: a payment page may use.
    std::function<QString()> apiBase;
    std::function<std::optional<User>()> signedInUser;
    // The remote configuration as last loaded.
    std::function<std::shared_ptr<const AppConfig>()> cachedConfig;
    std::function<QCoro::Task<Deposit>(DepositCreate deposit)> sendDeposit;
    // The user's newest deposits (the first page).
    std::function<QCoro::Task<ListResponse<Deposit>>(std::string userId)> newestDeposits;
    std::function<QCoro::Task<SatimCreateOrderResponse>(SatimCreateOrderRequest request)> satimCreate;
    // A POST on the API (the gateways' checkout openers).
    std::function<QCoro::Task<HttpResponse>(QString path, Json body)> post;
};

using WalletCallsRef = std::shared_ptr<const WalletCalls>;

[[nodiscard]] WalletCallsRef sdkWalletCalls();

}  // namespace selvo::ui
