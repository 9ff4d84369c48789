#pragma once

#include "selvo/core/json.h"
#include "selvo/integrations/ecotrack_delivery_integration.h"
#include "selvo/integrations/procolis_delivery_integration.h"
#include "selvo/integrations/yalidine_delivery_integration.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvo {

class HttpClient;

// A fee table: row i is the destination wilaya i + 1; a Yalidine row may be absent.
using FeeRow = std::vector<std::optional<double>>;
using FeeTable = std::vector<std::optional<FeeRow>>;

struct EcotrackWilayaData final {
    std::int64_t wilayaId = 0;
    std::int64_t total = 0;
    std::int64_t retours = 0;
    std::int64_t livred = 0;
    std::string wilayaName;
    bool operator==(const EcotrackWilayaData&) const = default;
};

struct EcotrackTodayActivity final {
    std::int64_t expedie = 0;
    std::int64_t delivered = 0;
    std::int64_t returned = 0;
    std::int64_t suspended = 0;
    bool operator==(const EcotrackTodayActivity&) const = default;
};

struct EcotrackGlobalStats final {
    std::int64_t enTraitement = 0;
    std::int64_t livred = 0;
    std::int64_t retours = 0;
    std::int64_t total = 0;
    bool operator==(const EcotrackGlobalStats&) const = default;
};

struct EcotrackStatisticsData final {
    std::vector<EcotrackWilayaData> topWilaya;
    EcotrackTodayActivity todayAct;
    EcotrackGlobalStats global;

    [[nodiscard]] static EcotrackStatisticsData fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    bool operator==(const EcotrackStatisticsData&) const = default;
};

struct EcotrackFinanceData final {
    bool success = false;
    double amountsNotEncaissed = 0;
    double feesNotEncaissed = 0;
    double notEncaissed = 0;
    double amountsEncaissed = 0;
    double feesEncaissed = 0;
    double encaissed = 0;
    double amountsPaymentReady = 0;
    double feesPaymentReady = 0;
    double paymentReady = 0;

    [[nodiscard]] static EcotrackFinanceData fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    bool operator==(const EcotrackFinanceData&) const = default;
};

struct EcotrackSyncResult final {
    bool success = false;
    std::string message;
    std::optional<std::string> syncId;
    std::optional<std::int64_t> totalFetched;
    std::optional<std::int64_t> totalUpdated;
    std::optional<std::int64_t> totalSkipped;
    std::optional<std::string> syncedAt;
    std::optional<std::vector<std::string>> errors;

    [[nodiscard]] static EcotrackSyncResult fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    bool operator==(const EcotrackSyncResult&) const = default;
};

// The store's Ecotrack account as a whole. A 422 answer is a SelvoValidationException.
class EcotrackDeliveryIntegrationApi final {
public:
    EcotrackDeliveryIntegrationApi(EcotrackDeliveryIntegration integration, std::string storeId, HttpClient& client);

    QCoro::Task<EcotrackStatisticsData> getStatistics();
    QCoro::Task<EcotrackFinanceData> getFinancialData();
    QCoro::Task<FeeTable> getDeliveryFees();
    // Collects at most 2000 Ecotrack orders of the period, page after page, and hands
    // their statuses to the platform; answers the map it sent (key -> status).
    QCoro::Task<std::vector<std::pair<std::string, std::string>>> syncOrders(QDateTime start, QDateTime end);
    QCoro::Task<EcotrackSyncResult> triggerSync();

    static constexpr std::size_t kMaxSyncedOrders = 2000;

private:
    EcotrackDeliveryIntegration m_integration;
    std::string m_storeId;
    HttpClient& m_client;
};

class ProcolisDeliveryIntegrationApi final {
public:
    ProcolisDeliveryIntegrationApi(ProcolisDeliveryIntegration integration, std::string storeId, HttpClient& client);
    QCoro::Task<FeeTable> getDeliveryFees();

private:
    ProcolisDeliveryIntegration m_integration;
    std::string m_storeId;
    HttpClient& m_client;
};

// Loads a fee summary's text.
using FeeSummaryLoader = std::function<QCoro::Task<QByteArray>()>;

// Loaders of the summaries bundled with the SDK (Qt resources).
[[nodiscard]] FeeSummaryLoader bundledYalidineSummary();
[[nodiscard]] FeeSummaryLoader bundledGuepexSummary();

// The 58-wilaya Yalidine (or GuepEX) fee table from a bundled summary.
class YalidineDeliveryIntegrationApi final {
public:
    YalidineDeliveryIntegrationApi(YalidineDeliveryIntegration integration,
                                   FeeSummaryLoader yalidine = bundledYalidineSummary(),
                                   FeeSummaryLoader guepex = bundledGuepexSummary());
    // std::out_of_range when the departure wilaya is outside the summary.
    QCoro::Task<FeeTable> getDeliveryFees();

private:
    YalidineDeliveryIntegration m_integration;
    FeeSummaryLoader m_yalidine;
    FeeSummaryLoader m_guepex;
};

// The rows of the newer wilayas filled from their parent's; the table grows to 58.
void fillNewerWilayas(FeeTable& table);
// Accented Latin letters replaced by their plain letters ("Livré" -> "Livre").
[[nodiscard]] std::string removeAccents(const std::string& text);

}  // namespace selvo
