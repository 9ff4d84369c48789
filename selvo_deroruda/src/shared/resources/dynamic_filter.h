#pragma once

#include "braxo/api_query.h"
#include "selvo_deroruda/src/kit/core/icons.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui {

// One entry of the Filters menu, and what a chip can do.
struct DynamicFilterAction final {
    QString label;
    std::optional<QString> icon;  // a name of the filter icon table
    std::optional<std::vector<DynamicFilterAction>> subActions;
    bool isDivider = false;
    bool removable = true;
    std::function<void()> onTap;
    std::function<void(const QString&)> onValueSelected;
    std::optional<QStringList> values;
    QString key;  // names the menu entry in every language; empty: the label does

    [[nodiscard]] static DynamicFilterAction divider() { return {.isDivider = true, .removable = false}; }
};

struct FilterActionFactory final {
    [[nodiscard]] static DynamicFilterAction createCustomAction(QString label, std::optional<QString> icon,
                                                                std::function<void()> onTap);
};

// One applied or pinned filter. The id's prefix tells its kind: "braxo_" + a
// field (field and picker filters: these make up the manager's query),
// "saved_" + a saved filter's id, "advanced_" + a number (builder filters).
struct DynamicFilter final {
    QString id;
    QString label;
    std::optional<QString> icon;
    std::optional<QString> value;       // shown on the chip
    std::optional<QStringList> values;  // first entry sent instead of value
    DynamicFilterAction action;
    bool isPinned = false;
    bool isActive = true;
    // A field filter that stands for more than one equality (a date range):
    // these conditions are sent in its place.
    std::optional<std::vector<braxo::ApiQueryFilter>> conditions;

    [[nodiscard]] bool isField() const { return id.startsWith(QLatin1String("braxo_")); }
    [[nodiscard]] QString fieldKey() const { return id.mid(6); }
    // value, else values joined with ", ", else empty.
    [[nodiscard]] QString valueText() const;
};

// The applied filters in the order they were added (a replaced filter keeps
// its place) and the one query that the field filters add up to: a flat AND,
// one field at a time.
class DynamicFilterManager final {
public:
    using FiltersChanged = std::function<void(const std::vector<DynamicFilter>&)>;
    using QueryChanged = std::function<void(const std::optional<braxo::ApiQuery>&)>;

    DynamicFilterManager(std::vector<DynamicFilterAction> actions, FiltersChanged onFiltersChanged,
                         QueryChanged onQueryChanged);

    [[nodiscard]] const std::vector<DynamicFilter>& filters() const { return m_filters; }
    [[nodiscard]] const std::vector<DynamicFilterAction>& availableActions() const { return m_actions; }
    void setAvailableActions(std::vector<DynamicFilterAction> actions) { m_actions = std::move(actions); }
    [[nodiscard]] const DynamicFilter* find(const QString& id) const;

    void addFilter(DynamicFilter filter);
    // Replaces the first filter with old's id; nothing when there is none.
    void updateFilter(const QString& oldId, DynamicFilter filter);
    // Adds, or replaces the filter with the same id in place.
    void upsertFilter(DynamicFilter filter);
    void removeFilter(const QString& id);
    void togglePin(const QString& id);
    void clearAllFilters();
    // The query of the field filters; none without any.
    [[nodiscard]] std::optional<braxo::ApiQuery> fieldQuery() const;

private:
    void updateBraxoQuery();

    std::vector<DynamicFilter> m_filters;
    std::vector<DynamicFilterAction> m_actions;
    FiltersChanged m_onFiltersChanged;
    QueryChanged m_onQueryChanged;
};

// The icon of a name of the filter icon table ("theme" palette, "filter"
// filter list, "date" date range, "time" access time, "location" location
// on, the others by their own name); anything else the filter-list icon.
[[nodiscard]] Glyph filterIconFor(const std::optional<QString>& name);

// A date preset's span in local time: [start, next period's start).
enum class DatePresetPeriod { today, week, month };
struct DateSpan final {
    QDateTime start;
    QDateTime end;  // exclusive
};
[[nodiscard]] DateSpan datePresetSpan(DatePresetPeriod period, const QDateTime& now);
// A picked day range: from its first day's midnight to the midnight after its last day.
[[nodiscard]] DateSpan dayRangeSpan(QDate first, QDate last);
// ISO-8601 local text without a zone, milliseconds always: 2025-03-10T00:00:00.000.
[[nodiscard]] QString localIsoText(const QDateTime& when);
// greaterOrEqual start, lessThan end on `field`.
[[nodiscard]] std::vector<braxo::ApiQueryFilter> dateSpanConditions(const QString& field, const DateSpan& span);

// A pinned filter as stored: {id, label, icon, value, values}.
struct PinnedFilterRecord final {
    QString id;
    QString label;
    std::optional<QString> icon;
    std::optional<QString> value;
    std::optional<QStringList> values;
    bool operator==(const PinnedFilterRecord&) const = default;
};

}  // namespace selvo::ui
