// The orders list of the stand-in server: GET /orders honours what the app
// sends. orderBy[column] / orderBy[direction] sort (never filter), newest
// first without them;
// created_after / created_before bound the creation time; q searches the
// customer and the id; status, tags, confirmer, products, shippingState,
// shippingCity, deliveryService, deliveryStatus, paymentStatus, source and
// customStatus match the order, its tag histories, history, items and
// delivery data; braxo (a query tree over the order's fields) narrows them
// as the query tree reads a record. Paged with page and limit (20 by default).
#include "braxo/query_match.h"
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <set>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

std::string ordersLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string textOfMember(const ordered_json& object, const std::string& key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool inList(const std::vector<std::string>& values, const std::string& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

const ordered_json& metadataOf(const ordered_json& order)
{
    static const ordered_json empty = ordered_json::object();
    const auto it = order.find("metadata");
    return it != order.end() && it->is_object() ? *it : empty;
}

bool hasTag(const ordered_json& order, const std::vector<std::string>& tags)
{
    const auto& metadata = metadataOf(order);
    const auto histories = metadata.find("customOrderTagHistories");
    if (histories == metadata.end() || !histories->is_array())
        return false;
    for (const auto& entry : *histories)
        if (entry.is_object() && entry.contains("tag") && entry["tag"].is_object()
            && inList(tags, textOfMember(entry["tag"], "name")))
            return true;
    return false;
}

bool confirmedBy(const ordered_json& order, const std::string& userId)
{
    if (textOfMember(order, "confirmerId") == userId)
        return true;
    const auto& metadata = metadataOf(order);
    const auto history = metadata.find("history");
    if (history == metadata.end() || !history->is_array())
        return false;
    return std::any_of(history->begin(), history->end(),
                       [&](const ordered_json& event) { return event.is_object() && textOfMember(event, "userId") == userId; });
}

bool hasProduct(const ordered_json& order, const std::vector<std::string>& products)
{
    const auto items = order.find("items");
    if (items == order.end() || !items->is_array())
        return false;
    return std::any_of(items->begin(), items->end(),
                       [&](const ordered_json& item) { return item.is_object() && inList(products, textOfMember(item, "productId")); });
}

bool handedTo(const ordered_json& order, const std::string& service)
{
    const auto& metadata = metadataOf(order);
    if (service == "orderdz")
        return metadata.contains("orderdz");
    const auto delivery = metadata.find("delivery");
    return delivery != metadata.end() && delivery->is_object() && textOfMember(*delivery, "service") == service;
}

bool searched(const ordered_json& order, const std::string& needle)
{
    for (const char* key : {"id", "customerName", "customerPhone", "customerEmail", "shippingAddress", "customerNote"})
        if (ordersLower(textOfMember(order, key)).find(needle) != std::string::npos)
            return true;
    return false;
}

// "created_at" -> "createdAt".
std::string camelKey(const std::string& key)
{
    std::string out;
    bool upper = false;
    for (char c : key) {
        if (c == '_') {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

// Orders by one member; orders without it go last, ties keep their order.
void sortOrders(std::vector<ordered_json>& orders, const std::string& column, bool descending)
{
    const std::string key = camelKey(column);
    const auto rank = [&](const ordered_json& order) -> std::optional<ordered_json> {
        const auto it = order.find(key);
        if (it == order.end() || it->is_null())
            return std::nullopt;
        if (it->is_string()) {
            if (auto instant = standInInstant(it->get<std::string>()))
                return ordered_json(*instant);
        }
        return *it;
    };
    std::stable_sort(orders.begin(), orders.end(), [&](const ordered_json& a, const ordered_json& b) {
        const auto ra = rank(a);
        const auto rb = rank(b);
        if (!ra || !rb)
            return ra.has_value() && !rb.has_value();
        return descending ? *rb < *ra : *ra < *rb;
    });
}

}  // namespace

void installOrdersRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    server.builtinRoute("GET", "/orders", [s](const LoggedRequest& request) -> std::optional<Answer> {
        std::map<std::string, std::vector<std::string>> q;
        for (const auto& [key, value] : request.query)
            q[key].push_back(value);
        const auto one = [&](const char* key) -> std::optional<std::string> {
            const auto it = q.find(key);
            return it == q.end() || it->second.empty() ? std::nullopt : std::optional<std::string>(it->second.front());
        };
        const auto many = [&](const char* key) {
            const auto it = q.find(key);
            return it == q.end() ? std::vector<std::string>{} : it->second;
        };
        const int page = std::max(1, std::atoi(one("page").value_or("1").c_str()));
        const int limit = std::max(0, std::atoi(one("limit").value_or("0").c_str()));
        const auto after = one("created_after") ? standInInstant(*one("created_after")) : std::nullopt;
        const auto before = one("created_before") ? standInInstant(*one("created_before")) : std::nullopt;
        const std::optional<std::string> needle = one("q") ? std::optional<std::string>(ordersLower(*one("q"))) : std::nullopt;
        std::optional<braxo::ApiQuery> tree;
        if (const auto text = one("braxo")) {
            try {
                tree = braxo::ApiQuery::fromJson(Json::parse(*text));
            } catch (const std::exception& e) {
                return Answer::json(400, {{"message", std::string("braxo: ") + e.what()}});
            }
        }

        const auto matchesText = [&](const ordered_json& order, const char* key, const char* member) {
            const auto wanted = many(key);
            return wanted.empty() || inList(wanted, textOfMember(order, member));
        };
        std::vector<ordered_json> matched;
        for (const auto& order : s->items("orders")) {
            if (!order.is_object())
                continue;
            if (!matchesText(order, "store_id", "storeId") || !matchesText(order, "status", "status")
                || !matchesText(order, "shippingState", "shippingState") || !matchesText(order, "shippingCity", "shippingCity")
                || !matchesText(order, "deliveryStatus", "deliveryStatus")
                || !matchesText(order, "paymentStatus", "paymentStatus") || !matchesText(order, "source", "source")
                || !matchesText(order, "customStatus", "customStatus"))
                continue;
            const auto created = standInInstant(textOfMember(order, "createdAt"));
            if ((after && (!created || *created < *after)) || (before && (!created || *created > *before)))
                continue;
            if (needle && !needle->empty() && !searched(order, *needle))
                continue;
            if (const auto tags = many("tags"); !tags.empty() && !hasTag(order, tags))
                continue;
            if (const auto confirmer = one("confirmer"); confirmer && !confirmedBy(order, *confirmer))
                continue;
            if (const auto products = many("products"); !products.empty() && !hasProduct(order, products))
                continue;
            if (const auto service = one("deliveryService"); service && !handedTo(order, *service))
                continue;
            if (tree && !braxo::matches(Json(order), *tree))
                continue;
            matched.push_back(order);
        }
        if (const auto column = one("orderBy[column]")) {
            sortOrders(matched, *column, ordersLower(one("orderBy[direction]").value_or("asc")) == "desc");
        } else {
            // The platform's own order: newest first, later additions first among equal times.
            std::reverse(matched.begin(), matched.end());
            sortOrders(matched, "createdAt", true);
        }

        const int perPage = limit > 0 ? limit : 20;
        ordered_json data = ordered_json::array();
        const std::size_t from = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(perPage);
        for (std::size_t i = from; i < matched.size() && i < from + static_cast<std::size_t>(perPage); ++i)
            data.push_back(matched[i]);
        const std::size_t lastPage = std::max<std::size_t>(1, (matched.size() + perPage - 1) / perPage);
        return Answer::json(200, {{"data", data},
                                  {"meta",
                                   {{"total", matched.size()},
                                    {"perPage", perPage},
                                    {"currentPage", page},
                                    {"lastPage", lastPage}}}});
    });
}

}  // namespace selvo::testing
