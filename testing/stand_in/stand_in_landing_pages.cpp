// Landing pages and their templates for the stand-in server: the lists honour
// `q`, `page`, `limit`, `store_id`, `product_id`, `braxo` (a query tree over
// the records' fields) and `with=lor`; the 8-day orders reports of a store, a
// product and a landing page count the demo orders of the last 8 UTC days.
#include "testing/stand_in/stand_in_server.h"
#include "testing/stand_in/stand_in_instant.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

std::string landingLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// snake_case field names of the query reach camelCase record keys.
const ordered_json* landingField(const ordered_json& item, const std::string& field)
{
    if (const auto it = item.find(field); it != item.end())
        return &*it;
    std::string camel;
    bool upper = false;
    for (const char c : field) {
        if (c == '_') {
            upper = true;
            continue;
        }
        camel += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    const auto it = item.find(camel);
    return it != item.end() ? &*it : nullptr;
}

// Dates compare as their text (ISO-8601, the zone designator left out).
std::string landingComparable(const ordered_json& value)
{
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (!text.empty() && text.back() == 'Z')
            text.pop_back();
        return text;
    }
    return value.dump();
}

bool landingCondition(const ordered_json& item, const ordered_json& filter)
{
    const std::string field = filter.value("field", "");
    const std::string op = filter.value("operation", "equals");
    const ordered_json* held = landingField(item, field);
    const ordered_json expected = filter.contains("value") ? filter["value"] : ordered_json();
    if (op == "isNull")
        return !held || held->is_null();
    if (op == "isNotNull")
        return held && !held->is_null();
    if (!held || held->is_null())
        return false;
    const std::string a = landingComparable(*held);
    const std::string b = landingComparable(expected);
    if (op == "equals")
        return a == b;
    if (op == "notEquals")
        return a != b;
    if (op == "greaterThan")
        return a > b;
    if (op == "greaterOrEqual")
        return a >= b;
    if (op == "lessThan")
        return a < b;
    if (op == "lessOrEqual")
        return a <= b;
    if (op == "contains" || op == "like" || op == "search")
        return landingLower(a).find(landingLower(b)) != std::string::npos;
    if (op == "startsWith")
        return a.rfind(b, 0) == 0;
    return true;  // operations the stand-in does not model let everything through
}

bool landingGroup(const ordered_json& item, const ordered_json& group)
{
    const bool any = group.value("condition", "and") == "or";
    bool seen = false;
    auto visit = [&](bool matched) {
        seen = true;
        return any ? matched : !matched;
    };
    for (const auto& filter : group.value("filters", ordered_json::array()))
        if (visit(landingCondition(item, filter)))
            return any;
    for (const auto& nested : group.value("groups", ordered_json::array()))
        if (visit(landingGroup(item, nested)))
            return any;
    return any ? !seen : true;
}

std::string landingUtcDate(std::time_t when)
{
    const std::tm parts = standInUtcFields(when);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

// The report of the orders that `counts` accepts: one row per UTC day, the
// eighth being today.
template <typename Pred>
ordered_json landingLor(const ordered_json& orders, Pred counts)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::vector<std::string> days;
    for (int back = 7; back >= 0; --back)
        days.push_back(landingUtcDate(now - back * 86400));
    ordered_json rows = ordered_json::array();
    std::vector<std::array<int, 3>> counted(8, {0, 0, 0});
    int total = 0;
    for (const auto& order : orders) {
        if (!counts(order))
            continue;
        const std::string day = order.value("createdAt", "").substr(0, 10);
        const auto at = std::find(days.begin(), days.end(), day);
        if (at == days.end())
            continue;
        const std::string status = order.value("status", "");
        const int part = status == "completed" ? 0 : status == "cancelled" ? 1 : 2;
        ++counted[std::size_t(at - days.begin())][std::size_t(part)];
        ++total;
    }
    for (const auto& row : counted)
        rows.push_back({row[0], row[1], row[2]});
    char stamp[32];
    const std::tm parts = standInUtcFields(now);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
    return {{"lastSync", stamp}, {"lastItemDate", days.back()}, {"totalOrders", total}, {"data", rows}};
}

bool landingOrderHasProduct(const ordered_json& order, const std::string& productId)
{
    for (const auto& item : order.value("items", ordered_json::array()))
        if (item.value("productId", "") == productId)
            return true;
    return false;
}

// Whether an order reached landing page `page` (`pages`: every landing page):
// it names the page, or it names none and is one of the product's orders
// spread over the product's pages. The pages are looked over once, not per order.
auto landingOrdersOf(const ordered_json& pages, const ordered_json& page)
{
    const std::string id = page.value("id", "");
    const std::string store = page.value("storeId", "");
    const std::string product = page.value("productId", "");
    std::vector<std::string> siblings;
    for (const auto& other : pages)
        if (other.value("productId", "") == product && other.value("storeId", "") == store)
            siblings.push_back(other.value("id", ""));
    return [id, store, product, siblings = std::move(siblings)](const ordered_json& order) {
        if (order.contains("landingPageId") && order["landingPageId"].is_string())
            return order["landingPageId"] == id;
        if (order.value("storeId", "") != store || !landingOrderHasProduct(order, product) || siblings.empty())
            return false;
        const std::size_t slot = std::hash<std::string>{}(order.value("id", "")) % siblings.size();
        return siblings[slot] == id;
    };
}

std::optional<Answer> landingList(const StandInServer& server, const std::string& resource, const LoggedRequest& request)
{
    auto first = [&](const char* key) -> std::optional<std::string> {
        const auto values = request.queryValues(key);
        return values.empty() ? std::nullopt : std::optional<std::string>(values.front());
    };
    ordered_json braxo;
    if (const auto text = first("braxo")) {
        braxo = ordered_json::parse(*text, nullptr, false);
        if (braxo.is_discarded() || !braxo.is_object())
            return Answer::json(400, {{"message", "braxo must be a JSON object"}});
    }
    const auto with = request.queryValues("with");
    const bool lor = std::find(with.begin(), with.end(), "lor") != with.end();
    // Read once for the whole list: the reports go over every order and page.
    const bool reports = lor && resource == "product_landing_pages";
    const ordered_json all = server.items(resource);
    const ordered_json orders = reports ? server.items("orders") : ordered_json();
    std::vector<ordered_json> kept;
    for (auto item : all) {
        if (const auto store = first("store_id"); store && item.value("storeId", "") != *store)
            continue;
        if (const auto product = first("product_id"); product && item.value("productId", "") != *product)
            continue;
        if (const auto q = first("q"); q && landingLower(item.value("name", "")).find(landingLower(*q)) == std::string::npos)
            continue;
        if (braxo.contains("filtering") && !landingGroup(item, braxo["filtering"]))
            continue;
        if (reports)
            item["lor"] = landingLor(orders, landingOrdersOf(all, item));
        kept.push_back(std::move(item));
    }
    // Landing pages newest first; templates in their stored order.
    if (resource == "product_landing_pages")
        std::stable_sort(kept.begin(), kept.end(), [](const ordered_json& a, const ordered_json& b) {
            return a.value("createdAt", "") > b.value("createdAt", "");
        });
    const int limit = std::max(1, std::stoi(first("limit").value_or("10")));
    const int page = std::max(1, std::stoi(first("page").value_or("1")));
    ordered_json data = ordered_json::array();
    for (std::size_t i = std::size_t((page - 1) * limit); i < kept.size() && i < std::size_t(page * limit); ++i)
        data.push_back(kept[i]);
    const int total = int(kept.size());
    return Answer::json(200, {{"data", data},
                              {"meta", {{"total", total}, {"perPage", limit}, {"currentPage", page},
                                        {"lastPage", std::max(1, (total + limit - 1) / limit)}}}});
}

}  // namespace

void installLandingPagesRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    for (const char* resource : {"product_landing_pages", "product_landing_page_templates"}) {
        const std::string name = resource;
        server.builtinRoute("GET", "/" + name, [s, name](const LoggedRequest& request) -> std::optional<Answer> {
            try {
                return landingList(*s, name, request);
            } catch (const std::exception&) {
                return Answer::json(400, {{"message", "Invalid list parameters"}});
            }
        });
    }
    // /stores/<store>/analytics/lor, …/products/<product>/analytics/lor and
    // …/product_landing_pages/<page>/analytics/lor.
    server.builtinRoute("GET", "/stores/[^/]+(/(products|product_landing_pages)/[^/]+)?/analytics/lor",
                        [s](const LoggedRequest& request) -> std::optional<Answer> {
        std::vector<std::string> parts;
        std::string part;
        for (const char c : request.path + "/") {
            if (c == '/') {
                if (!part.empty())
                    parts.push_back(part);
                part.clear();
            } else {
                part += c;
            }
        }
        const auto at = std::find(parts.begin(), parts.end(), "stores");
        if (at == parts.end() || at + 1 == parts.end())
            return std::nullopt;
        const std::string store = *(at + 1);
        const std::string kind = at + 2 != parts.end() ? *(at + 2) : std::string();
        const std::string id = at + 3 != parts.end() ? *(at + 3) : std::string();
        const ordered_json orders = s->items("orders");
        if (kind == "analytics")
            return Answer::json(200, landingLor(orders, [&](const ordered_json& order) { return order.value("storeId", "") == store; }));
        if (kind == "products")
            return Answer::json(200, landingLor(orders, [&](const ordered_json& order) {
                return order.value("storeId", "") == store && landingOrderHasProduct(order, id);
            }));
        const ordered_json pages = s->items("product_landing_pages");
        for (const auto& page : pages)
            if (page.value("id", "") == id && page.value("storeId", "") == store)
                return Answer::json(200, landingLor(orders, landingOrdersOf(pages, page)));
        return Answer::json(404, {{"message", "Landing page not found"}});
    });
}

}  // namespace selvo::testing
