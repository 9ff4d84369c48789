// The partner portal's and the transfer's requests through the SDK: the one
// place of the folder that reaches the SDK root.
#include "selvo_deroruda/src/counter/partner/partner_calls.h"

#include "selvo/config/config_repository.h"
#include "selvo/deposits/deposit_repository.h"
#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo/transfers/transfer_repository.h"
#include "selvo/users/user_repository.h"

namespace selvo::ui::partner {

PartnerCallsRef sdkPartnerCalls()
{
    auto calls = std::make_shared<PartnerCalls>();
    calls->featureActive = [](std::string_view feature) { return sv.configs.isFeatureActive(feature); };
    calls->refreshMe = [] { return sv.users->me(); };
    calls->searchUser = [](QString key, QString value) { return sv.users->searchUser(std::move(key), std::move(value)); };
    calls->findStore = [](QString storeId) { return sv.stores.find(std::move(storeId)); };
    calls->findUser = [](QString userId) { return sv.users->find(std::move(userId)); };
    calls->transferMoney = [](double amount, std::optional<QString> note, std::optional<QString> recipientId,
                              std::optional<QString> recipientEmail, std::optional<QString> recipientPhone) {
        return sv.users->transferMoney(amount, std::move(note), std::move(recipientId), std::move(recipientEmail),
                                       std::move(recipientPhone));
    };
    calls->listTransfers = [](int page, QString accountId) { return sv.transfers.list(page, std::move(accountId)); };
    calls->listDeposits = [](int page, std::string userId) {
        return sv.deposits.list(page, 15, Json::object().with("userId", Json(std::move(userId))));
    };
    calls->wallet = sdkWalletCalls();
    return calls;
}

}  // namespace selvo::ui::partner
