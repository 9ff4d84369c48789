#include "selvo_deroruda/src/shared/resources/resource_saved_filters.h"

#include "selvo/core/errors.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcResourceFilters, "selvo.ui.resources")

enum class StoredRead { absent, read, unreadable };

template <typename E>
struct StoredList {
    StoredRead state = StoredRead::absent;
    std::vector<E> entries;
    QString error;
};

StoredList<SavedFilter> readStoredSaved(PreferencesStore& store)
{
    StoredList<SavedFilter> list;
    const std::optional<QString> text = store.getString(QString::fromLatin1(kResourceSavedFiltersKey));
    if (!text)
        return list;
    try {
        list.entries = savedFiltersFromText(text->toStdString());
        list.state = StoredRead::read;
    } catch (const std::exception& error) {
        list.state = StoredRead::unreadable;
        list.error = QString::fromUtf8(error.what());
    }
    return list;
}

std::optional<QString> pinnedText(const Json& value)
{
    if (!value.isString())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

StoredList<PinnedFilterRecord> readPinnedText(const std::optional<QString>& text, bool* oldForm)
{
    StoredList<PinnedFilterRecord> list;
    if (!text)
        return list;
    try {
        const Json array = Json::parse(text->toStdString());
        if (!array.isArray())
            throw JsonReadError("resource_pinned_filters: expected an array");
        if (!array->empty() && array->front().is_string()) {
            *oldForm = true;
            return list;
        }
        for (const auto& element : *array)
            list.entries.push_back(pinnedRecordFromJson(Json(element)));
        list.state = StoredRead::read;
    } catch (const std::exception& error) {
        list.state = StoredRead::unreadable;
        list.error = QString::fromUtf8(error.what());
    }
    return list;
}

StoredList<PinnedFilterRecord> readStoredPinned(PreferencesStore& store, bool* oldForm)
{
    return readPinnedText(store.getString(QString::fromLatin1(kResourcePinnedFiltersKey)), oldForm);
}

std::string pinnedListText(const std::vector<PinnedFilterRecord>& records)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const PinnedFilterRecord& record : records)
        array.push_back(*pinnedRecordToJson(record));
    return array.dump();
}

}  // namespace

Json pinnedRecordToJson(const PinnedFilterRecord& record)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = record.id.toStdString();
    json["label"] = record.label.toStdString();
    json["icon"] = record.icon ? nlohmann::ordered_json(record.icon->toStdString()) : nlohmann::ordered_json();
    json["value"] = record.value ? nlohmann::ordered_json(record.value->toStdString()) : nlohmann::ordered_json();
    if (record.values) {
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        for (const QString& value : *record.values)
            values.push_back(value.toStdString());
        json["values"] = values;
    } else {
        json["values"] = nullptr;
    }
    return Json(json);
}

PinnedFilterRecord pinnedRecordFromJson(const Json& json)
{
    if (!json.isObject())
        throw JsonReadError("pinned filter: expected an object");
    const auto& object = *json;
    auto text = [&](const char* key) -> std::optional<QString> {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    PinnedFilterRecord record;
    const auto id = text("id");
    const auto label = text("label");
    if (!id || !label)
        throw JsonReadError("pinned filter: expected text id and label");
    record.id = *id;
    record.label = *label;
    record.icon = text("icon");
    record.value = text("value");
    if (const auto it = object.find("values"); it != object.end() && it->is_array()) {
        QStringList values;
        for (const auto& value : *it)
            if (const auto shown = pinnedText(Json(value)))
                values.push_back(*shown);
        record.values = values;
    }
    return record;
}

std::vector<SavedFilter> loadResourceSavedFilters(PreferencesStore& store)
{
    StoredList<SavedFilter> list = readStoredSaved(store);
    if (list.state == StoredRead::unreadable)
        qCWarning(lcResourceFilters).noquote() << QStringLiteral("❌ Failed to load saved filters: ") + list.error;
    return list.entries;
}

std::vector<PinnedFilterRecord> loadResourcePinnedFilters(PreferencesStore& store)
{
    bool oldForm = false;
    StoredList<PinnedFilterRecord> list = readStoredPinned(store, &oldForm);
    if (oldForm) {
        try {
            store.remove(QString::fromLatin1(kResourcePinnedFiltersKey));
        } catch (const std::exception& error) {
            qCWarning(lcResourceFilters).noquote()
                << QStringLiteral("❌ Failed to save pinned filters: ") + QString::fromUtf8(error.what());
        }
        return {};
    }
    if (list.state == StoredRead::unreadable)
        qCWarning(lcResourceFilters).noquote() << QStringLiteral("❌ Failed to load pinned filters: ") + list.error;
    return list.entries;
}

std::optional<std::vector<SavedFilter>> storeResourceSavedFilters(PreferencesStore& store,
                                                                  const std::vector<SavedFilter>& before,
                                                                  const std::vector<SavedFilter>& after)
{
    return storeSavedFiltersChange(&store, kResourceSavedFiltersKey, before, after);
}

std::optional<std::vector<PinnedFilterRecord>> storeResourcePinnedFilters(
    PreferencesStore& store, const std::vector<PinnedFilterRecord>& before, const std::vector<PinnedFilterRecord>& after)
{
    std::vector<PinnedFilterRecord> merged;
    try {
        store.update(QString::fromLatin1(kResourcePinnedFiltersKey), [&](const std::optional<Json>& value) {
            bool oldForm = false;
            const std::optional<QString> text =
                value && value->isString() ? std::optional(QString::fromStdString(value->value().get<std::string>()))
                                           : std::nullopt;
            const StoredList<PinnedFilterRecord> stored = readPinnedText(text, &oldForm);
            if (stored.state == StoredRead::unreadable)
                throw JsonReadError("the stored value cannot be read: " + stored.error.toStdString());
            merged = mergeListChange(stored.entries, before, after, [](const PinnedFilterRecord& r) { return r.id; });
            return std::optional<Json>(Json(pinnedListText(merged)));
        });
    } catch (const std::exception& error) {
        qCWarning(lcResourceFilters).noquote()
            << QStringLiteral("❌ Failed to save pinned filters: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
    return merged;
}

}  // namespace selvo::ui
