#pragma once

// The server requests of the partner portal and the wallet's money transfer,
// handed in by their host; `sdkPartnerCalls` sends them through the SDK.

#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/deposits/deposit.h"
#include "selvo/stores/store.h"
#include "selvo/transfers/transfer.h"
#include "selvo/users/user.h"
#include "selvo_deroruda/src/counter/wallet/wallet_calls.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace selvo::ui::partner {

// Each request returns its task; the function object is not needed once it
// has returned.
struct PartnerCalls final {
    // Whether the cached remote configuration turns `feature` on.
    std::function<bool(std::string_view feature)> featureActive;
    // Reads the signed-in user again (the session follows).
    std::function<QCoro::Task<User>()> refreshMe;
    // One query pair: id, email or phone.
    std::function<QCoro::Task<std::optional<User>>(QString key, QString value)> searchUser;
    std::function<QCoro::Task<Store>(QString storeId)> findStore;
    std::function<QCoro::Task<User>(QString userId)> findUser;
    std::function<QCoro::Task<Json>(double amount, std::optional<QString> note, std::optional<QString> recipientId,
                                    std::optional<QString> recipientEmail, std::optional<QString> recipientPhone)>
        transferMoney;
    std::function<QCoro::Task<ListResponse<Transfer>>(int page, QString accountId)> listTransfers;
    // 15 a page.
    std::function<QCoro::Task<ListResponse<Deposit>>(int page, std::string userId)> listDeposits;
    WalletCallsRef wallet;  // the top-up wizard's
};

using PartnerCallsRef = std::shared_ptr<const PartnerCalls>;

[[nodiscard]] PartnerCallsRef sdkPartnerCalls();

}  // namespace selvo::ui::partner
