#include "selvo_deroruda/src/kit/widgets/filters/pinned_filters_service.h"

#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_model.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QLoggingCategory>

#include <stdexcept>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcFilterBar, "selvo.ui.filters")

namespace pinned_filters {

namespace {

QStringList load(const PreferencesStore* store, const char* key, const char* what)
{
    try {
        if (!store)
            throw std::runtime_error("the preferences store is not available");
        const std::optional<QString> text = store->getString(QString::fromLatin1(key));
        if (!text)
            return {};
        const Json list = Json::parse(text->toStdString());
        if (!list.isArray())
            throw std::runtime_error("the stored value is not a list");
        QStringList result;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const QString item = QString::fromStdString(operandText(list.at(i)));
            if (!result.contains(item))
                result.append(item);
        }
        return result;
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
        OrderedJson list = OrderedJson::array();
        for (const QString& value : values)
            list.push_back(value.toStdString());
        store->setString(QString::fromLatin1(key), QString::fromStdString(list.dump()));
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

}  // namespace pinned_filters
}  // namespace selvo::ui
