#include "selvo_deroruda/src/kit/widgets/filters/pinned_filters_service.h"

#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_model.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QLoggingCategory>

#include <stdexcept>
#include <string_view>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcFilterBar, "selvo.ui.filters")

namespace pinned_filters {

namespace {

// The set a stored text holds; throws when it is not a JSON list.
QStringList setOf(const QString& text)
{
    const Json list = Json::parse(text.toStdString());
    if (!list.isArray())
        throw std::runtime_error("the stored value is not a list");
    QStringList result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString item = QString::fromStdString(operandText(list.at(i)));
        if (!result.contains(item))
            result.append(item);
    }
    return result;
}

Json textOf(const QStringList& values)
{
    OrderedJson list = OrderedJson::array();
    for (const QString& value : values)
        list.push_back(value.toStdString());
    return Json(list.dump());
}

const char* whatOf(const char* key)
{
    return std::string_view(key) == filtersKey ? "pinned filters" : "pinned saved filters";
}

QStringList load(const PreferencesStore* store, const char* key, const char* what)
{
    try {
        if (!store)
            throw std::runtime_error("the preferences store is not available");
        const std::optional<QString> text = store->getString(QString::fromLatin1(key));
        if (!text)
            return {};
        return setOf(*text);
    } catch (const std::exception& error) {
        qCWarning(lcFilterBar).noquote() << QStringLiteral("❌ Failed to load %1: ").arg(QLatin1String(what))
                                    + QString::fromUtf8(error.what());
        return {};
    }
}

void save(PreferencesStore* store, const char* key, const char* what, const QStringList& values)
{
    try {
        if (!store)
            throw std::runtime_error("the preferences store is not available");
        store->setValue(QString::fromLatin1(key), textOf(values));
    } catch (const std::exception& error) {
        qCWarning(lcFilterBar).noquote() << QStringLiteral("❌ Failed to save %1: ").arg(QLatin1String(what))
                                    + QString::fromUtf8(error.what());
    }
}

}  // namespace

QStringList loadPinnedFilters(const PreferencesStore* store)
{
    return load(store, filtersKey, "pinned filters");
}

QStringList loadPinnedSavedFilters(const PreferencesStore* store)
{
    return load(store, savedFiltersKey, "pinned saved filters");
}

PinnedFilters loadAll(const PreferencesStore* store)
{
    PinnedFilters pinned;
    pinned.pinnedFilters = loadPinnedFilters(store);
    pinned.pinnedSavedFilters = loadPinnedSavedFilters(store);
    return pinned;
}

void savePinnedFilters(PreferencesStore* store, const QStringList& keys)
{
    save(store, filtersKey, "pinned filters", keys);
}

void savePinnedSavedFilters(PreferencesStore* store, const QStringList& ids)
{
    save(store, savedFiltersKey, "pinned saved filters", ids);
}

void saveAll(PreferencesStore* store, const PinnedFilters& pinned)
{
    savePinnedFilters(store, pinned.pinnedFilters);
    savePinnedSavedFilters(store, pinned.pinnedSavedFilters);
}

void toggle(QStringList& set, const QString& value)
{
    if (!set.removeAll(value))
        set.append(value);
}

PinnedFilters setPinned(PreferencesStore* store, PinnedFilters shown, const char* key, const QString& value, bool pin)
{
    const bool saved = std::string_view(key) == savedFiltersKey;
    QStringList& set = saved ? shown.pinnedSavedFilters : shown.pinnedFilters;
    const auto apply = [&](QStringList& values) {
        if (!pin)
            values.removeAll(value);
        else if (!values.contains(value))
            values.append(value);
    };
    try {
        if (!store)
            throw std::runtime_error("the preferences store is not available");
        QStringList stored;
        store->update(QString::fromLatin1(key), [&](const std::optional<Json>& now) {
            // An unreadable set gives way to this bar's, as a load reads it (empty).
            try {
                if (now && now->isString())
                    stored = setOf(QString::fromStdString(now->value().get<std::string>()));
            } catch (const std::exception&) {
                stored = set;
            }
            apply(stored);
            return std::optional<Json>(textOf(stored));
        });
        return loadAll(store);
    } catch (const std::exception& error) {
        qCWarning(lcFilterBar).noquote() << QStringLiteral("❌ Failed to save %1: ").arg(QLatin1String(whatOf(key)))
                                    + QString::fromUtf8(error.what());
        apply(set);
        return shown;
    }
}

}  // namespace pinned_filters
}  // namespace selvo::ui
