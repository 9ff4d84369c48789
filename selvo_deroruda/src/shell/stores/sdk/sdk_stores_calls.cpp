// The stores holder's and screens' requests through the SDK: the one place of
// the folder that reaches the SDK root.
#include "selvo_deroruda/src/shell/stores/stores_calls.h"

#include "selvo/config/config_repository.h"
#include "selvo/files/storage_service.h"
#include "selvo/selvo.h"
#include "selvo/shipping_methods/shipping_method_repository.h"
#include "selvo/stores/store_invites_repository.h"
#include "selvo/stores/store_repository.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

#include <type_traits>

namespace selvo::ui {

namespace {

// Runs `request` on a fresh invitations client that lives until the request
// has ended.
template <typename T, typename Request>
QCoro::Task<T> onInvites(Request request)
{
    StoreInvitesRepository invites = sv.stores.invites();
    auto task = request(invites);
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
    } else {
        T answer = co_await std::move(task);
        co_return answer;
    }
}

}  // namespace

std::optional<std::string> signedInUserId()
{
    if (!sv.users.isSet())
        return std::nullopt;
    const auto& session = sv.users->auth();
    if (!session)
        return std::nullopt;
    return session->user.id;
}

StoresCallsRef sdkStoresCalls()
{
    auto calls = std::make_shared<StoresCalls>();
    calls->signedInUserId = [] { return signedInUserId(); };
    calls->signedInEmail = []() -> std::optional<std::string> {
        if (!sv.users.isSet() || !sv.users->auth())
            return std::nullopt;
        return sv.users->auth()->user.email;
    };
    calls->featureActive = [](std::string_view feature) { return sv.configs.isFeatureActive(feature); };
    calls->cachedConfig = [] { return sv.configs.cached(); };
    calls->listStores = [](QString userId, Json params) { return sv.stores.list(std::move(userId), std::move(params)); };
    calls->findStore = [](QString id, Json params) { return sv.stores.find(std::move(id), std::move(params)); };
    calls->createStore = [](StoreCreate body) { return sv.stores.create(std::move(body)); };
    calls->updateStore = [](StoreUpdate update, QString id) { return sv.stores.update(std::move(update), std::move(id)); };
    calls->removeMember = [](QString userId, QString storeId) {
        return sv.stores.removeMember(std::move(userId), std::move(storeId));
    };
    calls->listShippingMethods = [](QString storeId) { return sv.shippingMethods.list(std::move(storeId)); };
    calls->uploadFile = [](std::optional<CancelToken> cancel, SelvoUploadFile file) {
        return sv.storage.upload(std::move(cancel), std::move(file));
    };
    calls->listInvitesForMe = [] {
        return onInvites<std::vector<StoreInvite>>([](StoreInvitesRepository& invites) { return invites.listPendingForMe(); });
    };
    calls->listInvites = [](QString storeId) {
        return onInvites<std::vector<StoreInvite>>(
            [storeId](StoreInvitesRepository& invites) { return invites.list(storeId); });
    };
    calls->findInvite = [](QString storeId, QString inviteId) {
        return onInvites<StoreInvite>(
            [storeId, inviteId](StoreInvitesRepository& invites) { return invites.get(storeId, inviteId); });
    };
    calls->inviteMember = [](QString storeId, QString email, StoreMemberRole role,
                             std::optional<std::vector<QString>> scopes) {
        return onInvites<StoreInvite>([storeId, email, role, scopes](StoreInvitesRepository& invites) {
            return invites.create(storeId, email, role, scopes);
        });
    };
    calls->acceptInvite = [](QString storeId, QString inviteId, QString token) {
        return onInvites<StoreMember>([storeId, inviteId, token](StoreInvitesRepository& invites) {
            return invites.accept(storeId, inviteId, token);
        });
    };
    calls->declineInvite = [](QString storeId, QString inviteId) {
        return onInvites<void>(
            [storeId, inviteId](StoreInvitesRepository& invites) { return invites.decline(storeId, inviteId); });
    };
    calls->revokeInvite = [](QString storeId, QString inviteId) {
        return onInvites<void>(
            [storeId, inviteId](StoreInvitesRepository& invites) { return invites.revoke(storeId, inviteId); });
    };
    calls->followCreated = [](std::function<void(const Store&)> created) {
        return sv.stores.modelCreateStream().listen(std::move(created));
    };
    calls->followFound = [](std::function<void(const Store&)> found) {
        return sv.stores.modelFindStream().listen(std::move(found));
    };
    calls->followDeleted = [](std::function<void(const QString&)> deleted) {
        return sv.stores.modelDeleteStream().listen(std::move(deleted));
    };
    return calls;
}

}  // namespace selvo::ui
