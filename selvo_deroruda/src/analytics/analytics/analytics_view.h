#pragma once

#include "selvo_deroruda/src/analytics/analytics/analytics_calls.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace selvo::ui {
class ReraviriStoresBloc;
class SelvoAnimatedLogo;
class FlowLayout;
}  // namespace selvo::ui

namespace selvo::ui::analytics {

class AnalyticsSummaryPie;
struct CardInput;
class FinancialAnalyticsCard;
class OrdersDistributionMap;

// The analytics screen: filter chips, the screen's three requests, and the
// cards fed with the filter fixed at the last chip change or refresh.
class AnalyticsView final : public QWidget {
    Q_OBJECT
public:
    AnalyticsView(QString storeId, AnalyticsCallsRef calls, WallClock now, QWidget* parent = nullptr);
    ~AnalyticsView() override;

    [[nodiscard]] const std::vector<AppliedFilter>& chips() const { return m_chips; }
    [[nodiscard]] const OrderAnalyticsFilter& currentFilter() const { return m_filter; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<Wording>& error() const { return m_error; }

    void applyDateFilter(AnalyticsDateFilter preset);
    void applyCustomRange(QDate first, QDate last);
    void applyStatusFilter(const QString& status);
    void applyProductFilter(const QString& id, const QString& name);
    void applyTagFilter(const QString& name, QColor color);
    void applyConfirmerFilter(const QString& userId, const QString& name);
    void removeFilter(const QString& key);
    QCoro::Task<> addFilter(FilterType kind);
    QCoro::Task<> loadData();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void makeCards(const CardInput& input);
    void render();
    void renderChips();
    void addChip(AppliedFilter chip);
    QCoro::Task<> selectCustomDateRange();
    QCoro::Task<> showProductFilter();

    QString m_storeId;
    AnalyticsCallsRef m_calls;
    WallClock m_now;
    bool m_built = false;
    std::vector<AppliedFilter> m_chips;
    std::optional<DateTime> m_customStart;
    std::optional<DateTime> m_customEnd;
    OrderAnalyticsFilter m_filter;
    struct Held;
    std::unique_ptr<Held> m_held;
    bool m_loading = false;
    bool m_waitingForStore = false;
    std::optional<Wording> m_error;
    RequestScope m_fetching;
    RequestScope m_productList;  // the product filter's choices: the latest pick wins
    QPointer<ReraviriStoresBloc> m_stores;

    QWidget* m_chipsBox = nullptr;
    FlowLayout* m_chipsFlow = nullptr;
    SelvoAnimatedLogo* m_busy = nullptr;
    QWidget* m_errorCard = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_cards = nullptr;
    QVBoxLayout* m_cardsLayout = nullptr;
    FinancialAnalyticsCard* m_financial = nullptr;
    AnalyticsSummaryPie* m_statusPie = nullptr;
    QWidget* m_summary = nullptr;
    QVBoxLayout* m_summaryBody = nullptr;
    OrdersDistributionMap* m_map = nullptr;
};

}  // namespace selvo::ui::analytics
