#include "selvo_deroruda/src/shared/resources/dynamic_filter.h"

#include <algorithm>
#include <map>

namespace selvo::ui {

DynamicFilterAction FilterActionFactory::createCustomAction(QString label, std::optional<QString> icon,
                                                            std::function<void()> onTap)
{
    return {.label = std::move(label), .icon = std::move(icon), .onTap = std::move(onTap)};
}

QString DynamicFilter::valueText() const
{
    if (value)
        return *value;
    if (values)
        return values->join(QStringLiteral(", "));
    return {};
}

DynamicFilterManager::DynamicFilterManager(std::vector<DynamicFilterAction> actions, FiltersChanged onFiltersChanged,
                                           QueryChanged onQueryChanged)
    : m_actions(std::move(actions))
    , m_onFiltersChanged(std::move(onFiltersChanged))
    , m_onQueryChanged(std::move(onQueryChanged))
{
}

const DynamicFilter* DynamicFilterManager::find(const QString& id) const
{
    const auto it = std::find_if(m_filters.begin(), m_filters.end(), [&](const DynamicFilter& f) { return f.id == id; });
    return it == m_filters.end() ? nullptr : &*it;
}

void DynamicFilterManager::addFilter(DynamicFilter filter)
{
    const bool field = filter.isField();
    m_filters.push_back(std::move(filter));
    if (m_onFiltersChanged)
        m_onFiltersChanged(m_filters);
    if (field)
        updateBraxoQuery();
}

void DynamicFilterManager::updateFilter(const QString& oldId, DynamicFilter filter)
{
    const auto it = std::find_if(m_filters.begin(), m_filters.end(), [&](const DynamicFilter& f) { return f.id == oldId; });
    if (it == m_filters.end())
        return;
    const bool field = filter.isField();
    *it = std::move(filter);
    if (m_onFiltersChanged)
        m_onFiltersChanged(m_filters);
    if (field)
        updateBraxoQuery();
}

void DynamicFilterManager::upsertFilter(DynamicFilter filter)
{
    const QString id = filter.id;
    if (find(id))
        updateFilter(id, std::move(filter));
    else
        addFilter(std::move(filter));
}

void DynamicFilterManager::removeFilter(const QString& id)
{
    const auto it = std::find_if(m_filters.begin(), m_filters.end(), [&](const DynamicFilter& f) { return f.id == id; });
    if (it == m_filters.end())
        return;
    m_filters.erase(it);
    if (m_onFiltersChanged)
        m_onFiltersChanged(m_filters);
    if (id.startsWith(QLatin1String("braxo_"))) {
        updateBraxoQuery();
    } else if (id.startsWith(QLatin1String("advanced_")) || id.startsWith(QLatin1String("saved_"))) {
        if (m_onQueryChanged)
            m_onQueryChanged(std::nullopt);
        updateBraxoQuery();
    }
}

void DynamicFilterManager::togglePin(const QString& id)
{
    const auto it = std::find_if(m_filters.begin(), m_filters.end(), [&](const DynamicFilter& f) { return f.id == id; });
    if (it == m_filters.end())
        return;
    it->isPinned = !it->isPinned;
    if (m_onFiltersChanged)
        m_onFiltersChanged(m_filters);
}

void DynamicFilterManager::clearAllFilters()
{
    m_filters.clear();
    if (m_onFiltersChanged)
        m_onFiltersChanged(m_filters);
    if (m_onQueryChanged)
        m_onQueryChanged(std::nullopt);
}

std::optional<braxo::ApiQuery> DynamicFilterManager::fieldQuery() const
{
    std::vector<braxo::ApiQueryFilter> conditions;
    for (const DynamicFilter& filter : m_filters) {
        if (!filter.isField())
            continue;
        if (filter.conditions) {
            conditions.insert(conditions.end(), filter.conditions->begin(), filter.conditions->end());
            continue;
        }
        std::optional<QString> sent = filter.value;
        if (filter.values && !filter.values->isEmpty())
            sent = filter.values->front();
        if (!sent)
            continue;
        conditions.push_back({.field = filter.fieldKey().toStdString(),
                              .operation = braxo::QueryOperation::Equals,
                              .value = Json(sent->toStdString())});
    }
    if (conditions.empty())
        return std::nullopt;
    return braxo::ApiQuery{.filtering = braxo::and_(std::move(conditions))};
}

void DynamicFilterManager::updateBraxoQuery()
{
    const bool anyField = std::any_of(m_filters.begin(), m_filters.end(), [](const DynamicFilter& f) { return f.isField(); });
    if (!anyField) {
        if (m_onQueryChanged)
            m_onQueryChanged(std::nullopt);
        return;
    }
    // Field filters without a value to send leave the query as it was.
    if (const auto query = fieldQuery(); query && m_onQueryChanged)
        m_onQueryChanged(query);
}

Glyph filterIconFor(const std::optional<QString>& name)
{
    static const std::map<QString, QString> renamed = {
        {QStringLiteral("theme"), QStringLiteral("palette")},
        {QStringLiteral("filter"), QStringLiteral("filter_list")},
        {QStringLiteral("date"), QStringLiteral("date_range")},
        {QStringLiteral("time"), QStringLiteral("access_time")},
        {QStringLiteral("location"), QStringLiteral("location_on")},
    };
    static const QStringList known = {
        QStringLiteral("light_mode"), QStringLiteral("dark_mode"), QStringLiteral("theme"), QStringLiteral("filter"),
        QStringLiteral("sort"), QStringLiteral("search"), QStringLiteral("settings"), QStringLiteral("star"),
        QStringLiteral("favorite"), QStringLiteral("bookmark"), QStringLiteral("label"), QStringLiteral("tag"),
        QStringLiteral("category"), QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("person"),
        QStringLiteral("group"), QStringLiteral("email"), QStringLiteral("phone"), QStringLiteral("location"),
        QStringLiteral("home"), QStringLiteral("work"), QStringLiteral("school"), QStringLiteral("shopping_cart"),
        QStringLiteral("payment"), QStringLiteral("credit_card"), QStringLiteral("account_balance"),
        QStringLiteral("attach_money"), QStringLiteral("trending_up"), QStringLiteral("trending_down"),
        QStringLiteral("show_chart"), QStringLiteral("pie_chart"), QStringLiteral("bar_chart"),
        QStringLiteral("dashboard"), QStringLiteral("analytics"), QStringLiteral("assessment"),
        QStringLiteral("insights"), QStringLiteral("visibility"), QStringLiteral("visibility_off"),
        QStringLiteral("lock"), QStringLiteral("lock_open"), QStringLiteral("security"), QStringLiteral("privacy_tip"),
        QStringLiteral("notifications"), QStringLiteral("notification_important"), QStringLiteral("alarm"),
        QStringLiteral("schedule"), QStringLiteral("event"), QStringLiteral("today"), QStringLiteral("calendar_today"),
        QStringLiteral("calendar_month"),
    };
    if (!name || !known.contains(*name))
        return icons::rounded("filter_list");
    const auto it = renamed.find(*name);
    const QByteArray ligature = (it == renamed.end() ? *name : it->second).toLatin1();
    return icons::rounded(ligature.constData());
}

DateSpan datePresetSpan(DatePresetPeriod period, const QDateTime& now)
{
    const QDate today = now.date();
    switch (period) {
    case DatePresetPeriod::today:
        return dayRangeSpan(today, today);
    case DatePresetPeriod::week: {
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return dayRangeSpan(monday, monday.addDays(6));
    }
    case DatePresetPeriod::month: {
        const QDate first(today.year(), today.month(), 1);
        return dayRangeSpan(first, first.addMonths(1).addDays(-1));
    }
    }
    return {};
}

DateSpan dayRangeSpan(QDate first, QDate last)
{
    return {.start = QDateTime(first, QTime(0, 0)), .end = QDateTime(last.addDays(1), QTime(0, 0))};
}

QString localIsoText(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::vector<braxo::ApiQueryFilter> dateSpanConditions(const QString& field, const DateSpan& span)
{
    const std::string key = field.toStdString();
    std::vector<braxo::ApiQueryFilter> conditions;
    conditions.push_back({.field = key, .operation = braxo::QueryOperation::GreaterOrEqual,
                          .value = Json(localIsoText(span.start).toStdString())});
    conditions.push_back({.field = key, .operation = braxo::QueryOperation::LessThan,
                          .value = Json(localIsoText(span.end).toStdString())});
    return conditions;
}

}  // namespace selvo::ui
