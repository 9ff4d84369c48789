#pragma once

#include "selvo/stores/store_invite.h"
#include "selvo/stores/store_member.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace selvo {

class HttpClient;

// The invitations of a store and of the signed-in user; no streams, no tokens.
class StoreInvitesRepository final {
public:
    explicit StoreInvitesRepository(HttpClient& client) : m_client(&client) {}

    [[nodiscard]] const QString& resource() const { return m_resource; }

    // The pending invitations of a store.
    QCoro::Task<std::vector<StoreInvite>> list(QString storeId);
    QCoro::Task<StoreInvite> get(QString storeId, QString inviteId);
    QCoro::Task<StoreMember> accept(QString storeId, QString inviteId, QString token);
    QCoro::Task<> decline(QString storeId, QString inviteId);
    QCoro::Task<> revoke(QString storeId, QString inviteId);
    // Besides 422, a 4xx answer with an "errors" list or a "message" is a validation error.
    QCoro::Task<StoreInvite> create(QString storeId, QString email, StoreMemberRole role,
                                    std::optional<std::vector<QString>> scopes = {});
    QCoro::Task<std::vector<StoreInvite>> listPendingForMe();

private:
    [[nodiscard]] QString invitePath(const QString& storeId, const QString& inviteId = {}) const;

    HttpClient* m_client;
    QString m_resource = QStringLiteral("stores");
};

}  // namespace selvo
