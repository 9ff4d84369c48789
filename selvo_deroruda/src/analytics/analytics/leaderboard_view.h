#pragma once

#include "selvo_deroruda/src/analytics/analytics/analytics_calls.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"

#include <QCoroTask>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace selvo::ui::analytics {

// The confirmers' ranking for a period: a podium of the first three and a
// card per member, in the server's order.
class LeaderboardView final : public QWidget {
    Q_OBJECT
public:
    LeaderboardView(QString storeId, AnalyticsCallsRef calls, QWidget* parent = nullptr);

    [[nodiscard]] LeaderboardPeriod period() const { return m_period; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<Wording>& error() const { return m_error; }
    [[nodiscard]] const std::vector<LeaderboardItem>& items() const { return m_items; }
    void choosePeriod(LeaderboardPeriod period);
    QCoro::Task<> load();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void render();

    QString m_storeId;
    AnalyticsCallsRef m_calls;
    bool m_built = false;
    bool m_loading = true;
    std::optional<Wording> m_error;
    std::vector<LeaderboardItem> m_items;
    std::optional<LeaderboardPeriod> m_itemsPeriod;  // the period `m_items` were read for
    LeaderboardPeriod m_period = LeaderboardPeriod::all;
    RequestScope m_fetching;
    QLabel* m_title = nullptr;
    QToolButton* m_refresh = nullptr;
    std::array<QPushButton*, 4> m_chips{};
    QVBoxLayout* m_content = nullptr;
};

}  // namespace selvo::ui::analytics
