#pragma once

// The server requests of the stores holder, the store write queue and the
// stores screens (home, app bar, create, invitations, leave), held by the
// stores holder; `sdkStoresCalls` sends them through the SDK.

#include "selvo/config/app_config.h"
#include "selvo/core/cancel_token.h"
#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/core/repository/mixins.h"
#include "selvo/core/stream.h"
#include "selvo/files/selvo_upload_file.h"
#include "selvo/shipping_methods/shipping_method.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_create.h"
#include "selvo/stores/store_invite.h"
#include "selvo/stores/store_member.h"
#include "selvo/stores/store_update.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned. The follow calls listen until the subscription ends.
struct StoresCalls final {
    // The signed-in user's id and e-mail; none when no one is signed in.
    std::function<std::optional<std::string>()> signedInUserId;
    std::function<std::optional<std::string>()> signedInEmail;
    // The remote configuration: a feature's switch and the copy last loaded.
    std::function<bool(std::string_view feature)> featureActive;
    std::function<std::shared_ptr<const AppConfig>()> cachedConfig;

    std::function<QCoro::Task<ListResponse<Store>>(QString userId, Json params)> listStores;
    std::function<QCoro::Task<Store>(QString id, Json params)> findStore;
    std::function<QCoro::Task<Store>(StoreCreate body)> createStore;
    std::function<QCoro::Task<Store>(StoreUpdate update, QString id)> updateStore;
    std::function<QCoro::Task<>(QString userId, QString storeId)> removeMember;
    std::function<QCoro::Task<ListResponse<ShippingMethod>>(QString storeId)> listShippingMethods;
    // Into the stores folder; answers the file's address.
    std::function<QCoro::Task<QString>(std::optional<CancelToken> cancel, SelvoUploadFile file)> uploadFile;

    // Invitations: those waiting for the signed-in user, those of a store.
    std::function<QCoro::Task<std::vector<StoreInvite>>()> listInvitesForMe;
    std::function<QCoro::Task<std::vector<StoreInvite>>(QString storeId)> listInvites;
    std::function<QCoro::Task<StoreInvite>(QString storeId, QString email, StoreMemberRole role,
                                           std::optional<std::vector<QString>> scopes)>
        inviteMember;
    std::function<QCoro::Task<>(QString storeId, QString inviteId)> revokeInvite;
    std::function<QCoro::Task<StoreInvite>(QString storeId, QString inviteId)> findInvite;
    std::function<QCoro::Task<StoreMember>(QString storeId, QString inviteId, QString token)> acceptInvite;
    std::function<QCoro::Task<>(QString storeId, QString inviteId)> declineInvite;

    // Stores created, found (a save's answer too) and deleted anywhere.
    std::function<StreamSubscription(std::function<void(const Store&)>)> followCreated;
    std::function<StreamSubscription(std::function<void(const Store&)>)> followFound;
    std::function<StreamSubscription(std::function<void(const QString& id)>)> followDeleted;
};

using StoresCallsRef = std::shared_ptr<const StoresCalls>;

[[nodiscard]] StoresCallsRef sdkStoresCalls();

}  // namespace selvo::ui
