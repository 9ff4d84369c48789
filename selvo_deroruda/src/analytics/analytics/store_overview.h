#pragma once

#include "selvo_deroruda/src/analytics/analytics/analytics_calls.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"

#include "selvo/stores/store_summary.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QMenu;
class QScrollArea;
class QStackedWidget;
class QPushButton;
class QLabel;
class QVBoxLayout;

namespace selvo::ui {
class ReraviriStoresBloc;
class AuthBloc;
}  // namespace selvo::ui

namespace selvo::ui::analytics {

class OrdersDistributionMap;
class StatusPieView;

// The store overview: the summary of the chosen period is loaded here and
// handed to the stores holder, which the pie reads back; an answer that comes
// before its store is current waits for it (a switch), and orders written
// elsewhere load it again.
class StoreOverview final : public QWidget {
    Q_OBJECT
public:
    StoreOverview(QString storeId, AnalyticsCallsRef calls, WallClock now, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<DateTime> periodStart() const { return m_start; }
    [[nodiscard]] std::optional<DateTime> periodEnd() const { return m_end; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] const QString& storeId() const { return m_storeId; }
    [[nodiscard]] StatusPieView* pie() const { return m_pie; }
    [[nodiscard]] OrdersDistributionMap* map() const { return m_map; }
    // A summary answered before its store became current, held until it is.
    [[nodiscard]] bool holdsWaitingSummary() const { return m_waiting.has_value(); }
    // Applies a fixed preset (as the period menu does).
    void choosePeriod(OverviewPeriod period);
    void applyPickedDays(QDate first, QDate last);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void buildCards();
    void render();
    void renderTexts();
    QCoro::Task<> load();
    QCoro::Task<> pickCustom();
    void goTo(const QString& suffix, const QString& status = {});

    QString m_storeId;
    AnalyticsCallsRef m_calls;
    WallClock m_now;
    bool m_built = false;
    bool m_wide = false;
    std::optional<DateTime> m_start;
    std::optional<DateTime> m_end;
    RequestScope m_fetching;
    QPointer<ReraviriStoresBloc> m_stores;
    QPointer<AuthBloc> m_auth;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_greeting = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_period = nullptr;
    QVBoxLayout* m_cardsHost = nullptr;
    QWidget* m_cards = nullptr;
    std::optional<std::string> m_cardsStore;  // the current store the cards were made for
    std::optional<StoreSummary> m_waiting;    // loaded before its store became current
    QStackedWidget* m_summary = nullptr;
    StatusPieView* m_pie = nullptr;
    OrdersDistributionMap* m_map = nullptr;
    ChangeFollow m_changes;
};

}  // namespace selvo::ui::analytics
