#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/stores/store.h"
#include "selvo/orders/lite_orders_report.h"
#include "selvo/stores/store_create.h"
#include "selvo/stores/store_invites_repository.h"
#include "selvo/stores/store_member.h"
#include "selvo/stores/store_summary.h"
#include "selvo/stores/store_update.h"

namespace selvo {

// The stores resource with its standard operations. A store whose "integrations"
// arrives as a JSON array is read as a store without integrations.
class StoreRepository final
    : public ModelCreateMixin<ModelFindMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<
          ModelRepository<Store, StoreCreate, StoreUpdate>>>>>> {
public:
    explicit StoreRepository(HttpClient& client);

    [[nodiscard]] Store modelFromJson(simdjson::dom::element json) const override;

    // The stores of a user: user_id, then `params` over it.
    QCoro::Task<ListResponse<Store>> list(std::optional<QString> userId, Json params = {});
    // from and to travel in the plain date-time text form ("2024-03-05 14:30:00.000").
    QCoro::Task<StoreSummary> summary(QString storeId, std::optional<DateTime> from = {}, std::optional<DateTime> to = {});
    // Order counts per day, earliest first.
    QCoro::Task<std::vector<std::pair<DateTime, std::int64_t>>> chart(QString storeId);
    QCoro::Task<LiteOrdersReport> liteOrdersReport(QString storeId);
    // A new invitations client on every call.
    [[nodiscard]] StoreInvitesRepository invites() const { return StoreInvitesRepository(client()); }

    QCoro::Task<Json> getCustomDomainStatus(QString storeId);
    QCoro::Task<Json> addCustomDomain(QString domain, QString storeId);
    QCoro::Task<Json> removeCustomDomain(QString storeId);
    QCoro::Task<Json> verifyCustomDomain(QString storeId);
    // method is "A" or "CNAME".
    QCoro::Task<Json> checkDnsRecords(QString method, QString storeId);

    QCoro::Task<StoreMember> editMember(QString userId, std::optional<QString> name, StoreMemberRole role,
                                        std::optional<std::vector<QString>> scopes, QString storeId);
    QCoro::Task<> removeMember(QString userId, QString storeId);

    // The chart answer read into date order.
    [[nodiscard]] static std::vector<std::pair<DateTime, std::int64_t>> readChart(const QByteArray& body);
};

}  // namespace selvo
