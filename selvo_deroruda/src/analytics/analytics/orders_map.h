#pragma once

#include "selvo_deroruda/src/analytics/analytics/analytics_calls.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"

#include <QCoroTask>
#include <QWidget>

#include <map>
#include <optional>

class QBoxLayout;

namespace selvo::ui {
class LoadingBox;
class RenderAlgeriaMap;
struct AlgeriaStateModel;
}  // namespace selvo::ui

namespace selvo::ui::analytics {

// The per-wilaya list: one tile per entry with the wilaya's name, a bar and
// the count. The product report's form names the wilaya as such, writes the
// count compact as a number of orders and ignores taps.
class StateStatsSection final : public QWidget {
    Q_OBJECT
public:
    enum class Form { map, report };
    StateStatsSection(std::vector<WilayaCount> entries, double minimum, double maximum, Form form,
                      std::function<void(const QString&)> onTap, QWidget* parent = nullptr);
    [[nodiscard]] const std::vector<WilayaCount>& entries() const { return m_entries; }

private:
    std::vector<WilayaCount> m_entries;
};

// The orders-per-wilaya card: the map shaded by count beside (from 500 px) or
// above the ranked list. It asks for the counts itself and again when the
// store, period or filter it is given changes; the newest answer wins.
class OrdersDistributionMap final : public QWidget {
    Q_OBJECT
public:
    struct Input {
        QString storeId;
        std::optional<DateTime> periodStart;
        std::optional<DateTime> periodEnd;
        std::optional<OrderAnalyticsFilter> filter;
        bool operator==(const Input&) const = default;
    };
    OrdersDistributionMap(Input input, AnalyticsCallsRef calls, WallClock now, QWidget* parent = nullptr);

    void setInput(Input input);
    [[nodiscard]] const std::map<QString, std::int64_t>& counts() const { return m_counts; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool hasAnswer() const { return m_hasAnswer; }
    [[nodiscard]] RenderAlgeriaMap* map() const { return m_map; }
    [[nodiscard]] StateStatsSection* list() const { return m_list; }
    // Flies the map to the wilaya of a list key.
    void animateToState(const QString& code);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> fetch();
    void render();

    Input m_input;
    AnalyticsCallsRef m_calls;
    WallClock m_now;
    RequestScope m_fetching;
    std::map<QString, std::int64_t> m_counts;
    std::vector<WilayaCount> m_ordered;
    bool m_hasAnswer = false;
    bool m_loading = false;
    bool m_wide = false;
    LoadingBox* m_box = nullptr;
    QBoxLayout* m_layout = nullptr;
    RenderAlgeriaMap* m_map = nullptr;
    QWidget* m_side = nullptr;
    StateStatsSection* m_list = nullptr;
};

}  // namespace selvo::ui::analytics
