#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"

#include "selvo/core/errors.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/widgets/filters/pinned_filters_service.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace selvo::ui {

namespace {

constexpr std::size_t kCuidLength = 24;

std::string savedFilterText(const Json& json, const char* key)
{
    const Json value = json[key];
    if (!value.isString())
        throw JsonReadError(std::string("SavedFilter.") + key + ": expected a text");
    return value->get<std::string>();
}

// Big-endian bytes in base 36.
std::string base36(const QByteArray& bytes)
{
    std::vector<unsigned> number(bytes.begin(), bytes.end());
    for (unsigned& b : number)
        b &= 0xff;
    std::string out;
    while (!number.empty()) {
        unsigned remainder = 0;
        std::vector<unsigned> quotient;
        for (unsigned digit : number) {
            const unsigned value = remainder * 256 + digit;
            const unsigned q = value / 36;
            remainder = value % 36;
            if (!quotient.empty() || q != 0)
                quotient.push_back(q);
        }
        out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[remainder]);
        number = std::move(quotient);
    }
    return out;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(QRandomGenerator::system()->generate() & 0xff);
    return bytes;
}

}  // namespace

std::size_t SavedFilter::hash() const
{
    return toJson().hash();
}

std::string SavedFilter::toString() const
{
    return "SavedFilter(id: " + id + ", name: " + name + ", queryJson: " + queryJson.dump() + ")";
}

SavedFilter SavedFilter::fromJson(const Json& json)
{
    if (!json.isObject())
        throw JsonReadError("SavedFilter: expected an object");
    const Json query = json["queryJson"];
    if (!query.isObject())
        throw JsonReadError("SavedFilter.queryJson: expected an object");
    return SavedFilter{savedFilterText(json, "id"), savedFilterText(json, "name"), query};
}

Json SavedFilter::toJson() const
{
    return Json::object({{"id", id}, {"name", name}, {"queryJson", queryJson}});
}

SavedFilter SavedFilter::fromApiQuery(std::string name, const braxo::ApiQuery& query, std::optional<std::string> id)
{
    return SavedFilter{id ? std::move(*id) : createCuid2(), std::move(name),
                       Json::object({{"filtering", filteringToJson(query.filtering)}})};
}

Json filteringToJson(const braxo::ApiQueryFilteringGroup& group)
{
    OrderedJson out = OrderedJson::object();
    out["condition"] = std::string(braxo::wireName(group.condition));
    if (!group.filters.empty()) {
        OrderedJson filters = OrderedJson::array();
        for (const auto& filter : group.filters) {
            OrderedJson entry = OrderedJson::object();
            entry["field"] = filter.field;
            entry["operation"] = std::string(braxo::wireName(filter.operation));
            if (filter.value)
                entry["value"] = filter.value->value();
            if (filter.values && !filter.values->empty()) {
                OrderedJson values = OrderedJson::array();
                for (const auto& value : *filter.values)
                    values.push_back(value.value());
                entry["values"] = std::move(values);
            }
            filters.push_back(std::move(entry));
        }
        out["filters"] = std::move(filters);
    }
    if (!group.groups.empty()) {
        OrderedJson groups = OrderedJson::array();
        for (const auto& child : group.groups)
            groups.push_back(filteringToJson(child).value());
        out["groups"] = std::move(groups);
    }
    return Json(std::move(out));
}

std::string createCuid2(std::size_t length)
{
    length = std::clamp<std::size_t>(length, 2, 64);
    static std::atomic<std::uint64_t> counter{QRandomGenerator::system()->generate64()};
    const char first = "abcdefghijklmnopqrstuvwxyz"[QRandomGenerator::system()->bounded(26)];
    QByteArray input = QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36);
    input += randomBytes(32);
    input += QByteArray::number(static_cast<qulonglong>(counter++), 36);
    input += randomBytes(16);  // stands in for a host fingerprint, never derived from the host
    const QByteArray digest = QCryptographicHash::hash(input, QCryptographicHash::Sha3_512);
    std::string body = base36(digest);
    // The first digit of a big number is biased; drop it.
    body = body.substr(1, length - 1);
    while (body.size() < length - 1)
        body.insert(body.begin(), '0');
    return first + body;
}

bool isCuid2(std::string_view id)
{
    if (id.size() != kCuidLength || id[0] < 'a' || id[0] > 'z')
        return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::vector<SavedFilter> savedFiltersFromText(std::string_view text)
{
    const Json list = Json::parse(text);
    if (!list.isArray())
        throw JsonReadError("Saved filters: expected an array");
    std::vector<SavedFilter> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(SavedFilter::fromJson(list.at(i)));
    return out;
}

std::string savedFiltersToText(const std::vector<SavedFilter>& filters)
{
    OrderedJson list = OrderedJson::array();
    for (const auto& filter : filters)
        list.push_back(filter.toJson().value());
    return list.dump();
}

std::optional<std::vector<SavedFilter>> storeSavedFiltersChange(PreferencesStore* store, const char* key,
                                                                const std::vector<SavedFilter>& before,
                                                                const std::vector<SavedFilter>& after)
{
    if (!store)
        return std::nullopt;
    try {
        std::vector<SavedFilter> merged;
        store->update(QString::fromLatin1(key), [&](const std::optional<Json>& stored) {
            std::vector<SavedFilter> now;
            if (stored) {
                if (!stored->isString())
                    throw JsonReadError("the stored value is not a text");
                try {
                    now = savedFiltersFromText(stored->value().get<std::string>());
                } catch (const std::exception& error) {
                    throw JsonReadError(std::string("the stored value cannot be read: ") + error.what());
                }
            }
            merged = mergeListChange(now, before, after, [](const SavedFilter& f) { return f.id; });
            return std::optional<Json>(Json(savedFiltersToText(merged)));
        });
        return merged;
    } catch (const std::exception& error) {
        qCWarning(lcFilterBar).noquote() << QStringLiteral("❌ Failed to save saved filters: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

}  // namespace selvo::ui
