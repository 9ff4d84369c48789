#pragma once

// The server requests of the store settings screens (categories, currencies
// and countries, the custom domain, members and invitations), handed in by
// their route; `sdkStoreSettingsCalls` sends them through the SDK. Store
// writes go through the store write queue, not these.

#include "selvo/categories/category.h"
#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/reference/country.h"
#include "selvo/reference/currency.h"
#include "selvo/stores/store_invite.h"
#include "selvo/stores/store_member.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace selvo::ui::store_settings {

// Each returns the request's task; the function object is not needed once
// it has returned.
struct StoreSettingsCalls final {
    std::function<QCoro::Task<ListResponse<Country>>()> listCountries;
    std::function<QCoro::Task<ListResponse<Currency>>()> listCurrencies;

    std::function<QCoro::Task<ListResponse<Category>>(QString storeId)> listCategories;
    std::function<QCoro::Task<Category>(CategoryCreate body)> createCategory;
    std::function<QCoro::Task<Category>(CategoryUpdate body, QString id)> updateCategory;
    std::function<QCoro::Task<>(QString id)> removeCategory;

    // The custom domain of a store; each answers the server's JSON.
    std::function<QCoro::Task<Json>(QString storeId)> customDomainStatus;
    std::function<QCoro::Task<Json>(QString domain, QString storeId)> addCustomDomain;
    // `method` is "A" or "CNAME".
    std::function<QCoro::Task<Json>(QString method, QString storeId)> checkDnsRecords;
    std::function<QCoro::Task<Json>(QString storeId)> verifyCustomDomain;
    std::function<QCoro::Task<Json>(QString storeId)> removeCustomDomain;

    std::function<QCoro::Task<std::vector<StoreInvite>>(QString storeId)> listInvites;
    std::function<QCoro::Task<StoreInvite>(QString storeId, QString email, StoreMemberRole role,
                                           std::optional<std::vector<QString>> scopes)>
        inviteMember;
    std::function<QCoro::Task<>(QString storeId, QString inviteId)> revokeInvite;
    std::function<QCoro::Task<StoreMember>(QString userId, std::optional<QString> name, StoreMemberRole role,
                                           std::optional<std::vector<QString>> scopes, QString storeId)>
        editMember;
};

using StoreSettingsCallsRef = std::shared_ptr<const StoreSettingsCalls>;

[[nodiscard]] StoreSettingsCallsRef sdkStoreSettingsCalls();

}  // namespace selvo::ui::store_settings
