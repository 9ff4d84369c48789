#pragma once

#include "selvo/delivery/yalidine/yalidine_order_create_request.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_matching.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui {

struct CenterEntry final {
    QString centerId;
    QString id;
    QString name;
    bool operator==(const CenterEntry&) const = default;
};

// The send panel and the edit dialog differ in two points: the edit dialog also
// asks the wilaya's record for centres, the send panel clears the chosen centre
// when a commune has none.
enum class YalidineLoaderMode { send, edit };

// The wilaya shown at opening: the request's state code when it names a wilaya,
// else the order's wilaya text (its digits, else its Latin name), else "09".
[[nodiscard]] QString preselectYalidineState(const YalidineOrderCreateRequest& request, const Order& order);

// The destination of one open form: the working request, the chosen wilaya, its
// communes and the chosen commune's pickup centres, with the loaders and change
// handlers behind the pickers. A load whose answer arrives after a newer one
// started (or after the form closed) changes nothing.
class YalidineDestination final : public QObject {
    Q_OBJECT
public:
    YalidineDestination(YalidineLoaderMode mode, Order order, Store store, YalidineOrderCreateRequest request,
                        DeliveryCallsRef calls, std::function<QString(const QString&)> centerName,
                        QObject* parent = nullptr);

    [[nodiscard]] const YalidineOrderCreateRequest& request() const { return m_request; }
    [[nodiscard]] const QString& selectedStateCode() const { return m_selectedStateCode; }
    [[nodiscard]] const std::optional<QString>& rememberedCommuneName() const { return m_remembered; }
    [[nodiscard]] const std::vector<CommuneEntry>& communes() const { return m_communes; }
    [[nodiscard]] const std::vector<CenterEntry>& centers() const { return m_centers; }
    [[nodiscard]] bool loadingCommunes() const { return m_loadingCommunes; }
    [[nodiscard]] bool loadingCenters() const { return m_loadingCenters; }
    [[nodiscard]] bool communesLoaded() const { return m_communesLoaded; }
    [[nodiscard]] bool initialLoadStarted() const { return m_initialStarted; }
    [[nodiscard]] const CommuneEntry* communeNamed(const std::string& name) const;

    // Any other field: a copy with the change.
    void update(const std::function<void(YalidineOrderCreateRequest&)>& change);

    // Once: the chosen wilaya's communes, then the chosen commune's centres.
    QCoro::Task<> initialLoad();
    QCoro::Task<> loadCommunesForState(QString stateCode);
    QCoro::Task<> loadCentersForCity(CommuneEntry commune);
    void chooseState(const QString& code);
    QCoro::Task<> chooseCommune(CommuneEntry commune);
    QCoro::Task<> setPickup(bool on);
    void chooseCenter(std::optional<QString> centerId);

signals:
    void changed();

private:
    QString logPrefix() const;

    YalidineLoaderMode m_mode;
    Order m_order;
    Store m_store;
    YalidineOrderCreateRequest m_request;
    DeliveryCallsRef m_calls;
    std::function<QString(const QString&)> m_centerName;
    QString m_selectedStateCode;
    std::optional<QString> m_remembered;
    std::vector<CommuneEntry> m_communes;
    std::vector<CenterEntry> m_centers;
    bool m_loadingCommunes = false;
    bool m_loadingCenters = false;
    bool m_communesLoaded = false;
    bool m_initialStarted = false;
    RequestScope m_communeLoads;  // the latest wilaya's communes
    RequestScope m_centerLoads;   // the latest commune's stop desks
};

}  // namespace selvo::ui
