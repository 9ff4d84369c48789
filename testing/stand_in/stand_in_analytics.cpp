// Store analytics of the stand-in server, all computed from the demo orders so
// every screen agrees: GET /stores/<id>/summary (from / to), /chart,
// /leaderboard (period), /stores/<s>/products/<p>/report and the three
// POST /actions/analytics/… (storeId, from, to and the productId, status,
// tags and confirmerId filters). Revenue is an order's subtotal, cost its
// items' quantity × the product's cost; cancelled and draft orders earn
// nothing. Dates compare as UTC instants.
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <regex>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

constexpr const char* kStatuses[] = {"draft", "pending", "review", "accepted", "processing", "completed", "cancelled"};
constexpr long long kDayMs = 86'400'000;

std::string analyticsText(const ordered_json& item, const char* key)
{
    const auto it = item.find(key);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double analyticsNumber(const ordered_json& item, const char* key)
{
    const auto it = item.find(key);
    return it != item.end() && it->is_number() ? it->get<double>() : 0.0;
}

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A bound as sent (ISO-8601 or the plain form with a blank).
std::optional<long long> boundOf(std::string text)
{
    if (const auto blank = text.find(' '); blank != std::string::npos)
        text[blank] = 'T';
    return standInInstant(text);
}

std::string dayOf(long long ms)
{
    const std::time_t seconds = std::time_t(ms / 1000);
    const std::tm tm = standInUtcFields(seconds);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &tm);
    return buffer;
}

std::string lastTag(const ordered_json& order)
{
    const auto meta = order.find("metadata");
    if (meta == order.end() || !meta->is_object())
        return {};
    const auto tags = meta->find("customOrderTagHistories");
    if (tags == meta->end() || !tags->is_array() || tags->empty())
        return {};
    return analyticsText(tags->back().value("tag", ordered_json::object()), "name");
}

bool hasProduct(const ordered_json& order, const std::string& productId)
{
    for (const auto& item : order.value("items", ordered_json::array()))
        if (analyticsText(item, "productId") == productId)
            return true;
    return false;
}

struct Selection {
    std::string storeId;
    std::optional<long long> from;
    std::optional<long long> to;
    std::string productId, status, tags, confirmerId;
};

std::vector<ordered_json> selectOrders(const StandInServer& server, const Selection& s)
{
    std::vector<ordered_json> kept;
    for (const auto& order : server.items("orders")) {
        if (analyticsText(order, "storeId") != s.storeId)
            continue;
        const auto created = standInInstant(analyticsText(order, "createdAt"));
        if (!created || (s.from && *created < *s.from) || (s.to && *created > *s.to))
            continue;
        if ((!s.productId.empty() && !hasProduct(order, s.productId))
            || (!s.status.empty() && analyticsText(order, "status") != s.status)
            || (!s.tags.empty() && lastTag(order) != s.tags)
            || (!s.confirmerId.empty() && analyticsText(order, "confirmerId") != s.confirmerId))
            continue;
        kept.push_back(order);
    }
    return kept;
}

Selection selectionOfBody(const ordered_json& body)
{
    Selection s{.storeId = body.value("storeId", "")};
    if (body.contains("from") && body["from"].is_string())
        s.from = boundOf(body["from"].get<std::string>());
    if (body.contains("to") && body["to"].is_string())
        s.to = boundOf(body["to"].get<std::string>());
    s.productId = body.value("productId", "");
    s.status = body.value("status", "");
    s.tags = body.value("tags", "");
    s.confirmerId = body.value("confirmerId", "");
    return s;
}

std::map<std::string, double> productCosts(const StandInServer& server)
{
    std::map<std::string, double> costs;
    for (const auto& product : server.items("products"))
        costs[analyticsText(product, "id")] = analyticsNumber(product, "cost");
    return costs;
}

bool earns(const ordered_json& order)
{
    const std::string status = analyticsText(order, "status");
    return status != "cancelled" && status != "draft";
}

// Revenue and cost of an order, for one product or all.
std::pair<double, double> moneyOf(const ordered_json& order, const std::map<std::string, double>& costs,
                                  const std::string& productId = {})
{
    double revenue = 0, cost = 0;
    for (const auto& item : order.value("items", ordered_json::array())) {
        const std::string id = analyticsText(item, "productId");
        if (!productId.empty() && id != productId)
            continue;
        const double quantity = analyticsNumber(item, "quantity");
        revenue += analyticsNumber(item, "price") * quantity;
        if (const auto it = costs.find(id); it != costs.end())
            cost += it->second * quantity;
    }
    return {revenue, cost};
}

std::string bodyText(const ordered_json& body, const char* key)
{
    return body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : std::string();
}

std::optional<Answer> ordersTimeline(const StandInServer& server, const LoggedRequest& request)
{
    const ordered_json body = request.json();
    const auto orders = selectOrders(server, selectionOfBody(body));
    ordered_json timeline = ordered_json::object();
    ordered_json statusCounts = ordered_json::object();
    for (const char* status : kStatuses)
        statusCounts[status] = 0;
    for (const auto& order : orders) {
        const std::string day = analyticsText(order, "createdAt").substr(0, 10);
        const std::string status = analyticsText(order, "status");
        if (!timeline.contains(day))
            timeline[day] = ordered_json::object();
        timeline[day][status] = timeline[day].value(status, 0) + 1;
        statusCounts[status] = statusCounts.value(status, 0) + 1;
    }
    return Answer::json(200, {{"timeline", timeline}, {"statusCounts", statusCounts},
                              {"totalOrders", int(orders.size())}, {"from", bodyText(body, "from")},
                              {"to", bodyText(body, "to")}, {"storeId", bodyText(body, "storeId")},
                              {"groupBy", body.value("groupBy", "status")}, {"step", body.value("step", 86400)}});
}

std::optional<Answer> financialTimeline(const StandInServer& server, const LoggedRequest& request)
{
    const ordered_json body = request.json();
    const Selection s = selectionOfBody(body);
    const auto costs = productCosts(server);
    std::map<std::string, std::array<double, 3>> days;
    std::map<std::string, long long> counts;
    // Every day of the range has an entry, so the chart shows quiet days too.
    if (s.from && s.to && *s.to - *s.from < 400 * kDayMs)
        for (long long at = *s.from; at <= *s.to; at += kDayMs)
            days[dayOf(at)] = {0, 0, 0};
    double revenues = 0, spent = 0;
    long long orders = 0;
    for (const auto& order : selectOrders(server, s)) {
        if (!earns(order))
            continue;
        const auto [revenue, cost] = moneyOf(order, costs, s.productId);
        auto& day = days[analyticsText(order, "createdAt").substr(0, 10)];
        day[0] += revenue;
        day[1] += cost;
        day[2] += revenue - cost;
        ++counts[analyticsText(order, "createdAt").substr(0, 10)];
        revenues += revenue;
        spent += cost;
        ++orders;
    }
    ordered_json r = ordered_json::object(), c = ordered_json::object(), p = ordered_json::object(),
                 o = ordered_json::object();
    for (const auto& [day, values] : days) {
        r[day] = values[0];
        c[day] = values[1];
        p[day] = values[2];
        o[day] = counts[day];
    }
    return Answer::json(200, {{"revenues", r}, {"costs", c}, {"profits", p}, {"orders", o},
                              {"totals", {{"revenues", revenues}, {"costs", spent}, {"profits", revenues - spent},
                                          {"orders", orders}}},
                              {"from", bodyText(body, "from")}, {"to", bodyText(body, "to")},
                              {"storeId", bodyText(body, "storeId")}, {"step", body.value("step", 86400)}});
}

std::optional<Answer> countByField(const StandInServer& server, const LoggedRequest& request)
{
    const ordered_json body = request.json();
    const auto orders = selectOrders(server, selectionOfBody(body));
    std::map<std::string, long long> counts;
    for (const auto& order : orders)
        if (const std::string state = analyticsText(order, "shippingState"); !state.empty())
            ++counts[state];
    ordered_json answer = {{"counts", ordered_json::object()}, {"total", int(orders.size())},
                           {"field", body.value("field", "shipping_state")}, {"storeId", bodyText(body, "storeId")}};
    for (const auto& [key, count] : counts)
        answer["counts"][key] = count;
    if (body.contains("from"))
        answer["from"] = body["from"];
    if (body.contains("to"))
        answer["to"] = body["to"];
    answer["limit"] = body.value("limit", 60);
    answer["truncated"] = false;
    return Answer::json(200, answer);
}

std::optional<Answer> storeSummary(const StandInServer& server, const LoggedRequest& request, const std::string& storeId)
{
    Selection s{.storeId = storeId};
    if (const std::string from = request.queryValue("from"); !from.empty())
        s.from = boundOf(from);
    if (const std::string to = request.queryValue("to"); !to.empty())
        s.to = boundOf(to);
    ordered_json counts = {{"total", 0}};
    for (const char* status : kStatuses)
        counts[status] = 0;
    for (const auto& order : selectOrders(server, s)) {
        counts["total"] = counts["total"].get<int>() + 1;
        const std::string status = analyticsText(order, "status");
        if (counts.contains(status))
            counts[status] = counts[status].get<int>() + 1;
    }
    return Answer::json(200, {{"orders", counts}});
}

std::optional<Answer> storeChart(const StandInServer& server, const std::string& storeId)
{
    // Orders per day over the last 30 days that had any.
    const Selection s{.storeId = storeId, .from = nowMs() - 30 * kDayMs};
    std::map<std::string, long long> days;
    for (const auto& order : selectOrders(server, s))
        ++days[analyticsText(order, "createdAt").substr(0, 10)];
    ordered_json orders = ordered_json::object();
    for (const auto& [day, count] : days)
        orders[day] = count;
    return Answer::json(200, {{"orders", orders}});
}

std::optional<Answer> leaderboard(const StandInServer& server, const LoggedRequest& request, const std::string& storeId)
{
    const std::string period = request.queryValue("period");
    Selection s{.storeId = storeId};
    if (period == "today")
        s.from = nowMs() / kDayMs * kDayMs;
    else if (period == "week")
        s.from = nowMs() - 7 * kDayMs;
    else if (period == "month")
        s.from = nowMs() - 30 * kDayMs;
    struct Tally {
        long long assigned = 0, inReview = 0, inDelivery = 0, success = 0, failed = 0;
    };
    std::map<std::string, Tally> tallies;
    for (const auto& order : selectOrders(server, s)) {
        const std::string confirmer = analyticsText(order, "confirmerId");
        if (confirmer.empty())
            continue;
        Tally& t = tallies[confirmer];
        ++t.assigned;
        const std::string status = analyticsText(order, "status");
        if (status == "completed")
            ++t.success;
        else if (status == "cancelled")
            ++t.failed;
        else if (status == "review")
            ++t.inReview;
        else if (status == "processing" || status == "accepted")
            ++t.inDelivery;
    }
    std::vector<ordered_json> items;
    for (const auto& [id, t] : tallies) {
        const auto user = server.find("users", id);
        const long long done = t.success + t.failed;
        items.push_back({{"id", id}, {"name", user ? analyticsText(*user, "name") : id},
                         {"avatar", user && user->contains("photoUrl") ? (*user)["photoUrl"] : ordered_json()},
                         {"assigned", t.assigned}, {"inReview", t.inReview}, {"inDelivery", t.inDelivery},
                         {"success", t.success}, {"failed", t.failed}, {"totalCompleted", done},
                         {"successRate", done ? double(t.success) / double(done) : 0.0},
                         {"xp", t.success * 10 + t.inDelivery * 3 + t.inReview}});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const ordered_json& a, const ordered_json& b) { return a["xp"].get<long long>() > b["xp"].get<long long>(); });
    ordered_json answer = ordered_json::array();
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]["rank"] = int(i + 1);
        answer.push_back(items[i]);
    }
    return Answer::json(200, answer);
}

std::optional<Answer> productReport(const StandInServer& server, const std::string& storeId, const std::string& productId)
{
    const auto product = server.find("products", productId);
    if (!product || analyticsText(*product, "storeId") != storeId)
        return Answer::json(404, {{"message", "Product not found"}});
    const auto costs = productCosts(server);
    const long long now = nowMs();
    const long long midnight = now / kDayMs * kDayMs;
    const std::array<std::pair<const char*, std::pair<long long, long long>>, 4> frames{{
        {"today", {midnight, now}},
        {"yesterday", {midnight - kDayMs, midnight - 1}},
        {"week", {now - 7 * kDayMs, now}},
        {"month", {now - 30 * kDayMs, now}},
    }};
    const ordered_json views = product->value("reportViews", ordered_json::object());
    ordered_json answer = ordered_json::object();
    ordered_json totals = {{"views", ordered_json::object()}, {"sales", ordered_json::object()},
                           {"revenue", ordered_json::object()}, {"profit", ordered_json::object()},
                           {"states", ordered_json::object()}};
    for (const auto& [name, range] : frames) {
        const Selection s{.storeId = storeId, .from = range.first, .to = range.second, .productId = productId};
        long long sales = 0;
        double revenue = 0, profit = 0;
        ordered_json states = ordered_json::object();
        ordered_json daily = {{"sales", ordered_json::object()}, {"revenue", ordered_json::object()},
                              {"profit", ordered_json::object()}, {"views", ordered_json::object()},
                              {"states", ordered_json::object()}};
        for (const auto& order : selectOrders(server, s)) {
            if (!earns(order))
                continue;
            const auto [r, c] = moneyOf(order, costs, productId);
            const std::string day = analyticsText(order, "createdAt").substr(0, 10);
            ++sales;
            revenue += r;
            profit += r - c;
            daily["sales"][day] = daily["sales"].value(day, 0) + 1;
            daily["revenue"][day] = daily["revenue"].value(day, 0LL) + (long long)r;
            daily["profit"][day] = daily["profit"].value(day, 0LL) + (long long)(r - c);
            if (const std::string state = analyticsText(order, "shippingState"); !state.empty()) {
                states[state] = states.value(state, 0) + 1;
                if (!daily["states"].contains(state))
                    daily["states"][state] = ordered_json::object();
                daily["states"][state][day] = daily["states"][state].value(day, 0) + 1;
            }
        }
        answer[name] = daily;
        totals["views"][name] = views.value(name, 0);
        totals["sales"][name] = sales;
        totals["revenue"][name] = (long long)revenue;
        totals["profit"][name] = (long long)profit;
        totals["states"][name] = states;
    }
    answer["totals"] = totals;
    return Answer::json(200, answer);
}

}  // namespace

void installAnalyticsRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    server.builtinRoute("POST", "/actions/analytics/getOrdersTimeline",
                        [s](const LoggedRequest& request) { return ordersTimeline(*s, request); });
    server.builtinRoute("POST", "/actions/analytics/getFinancialTimeline",
                        [s](const LoggedRequest& request) { return financialTimeline(*s, request); });
    server.builtinRoute("POST", "/actions/analytics/getOrdersCountByField",
                        [s](const LoggedRequest& request) { return countByField(*s, request); });
    server.builtinRoute("GET", "/stores/[^/]+/(summary|chart|leaderboard)", [s](const LoggedRequest& request) -> std::optional<Answer> {
        static const std::regex pattern("/stores/([^/]+)/(summary|chart|leaderboard)");
        std::smatch match;
        if (!std::regex_search(request.path, match, pattern))
            return std::nullopt;
        const std::string store = match[1];
        if (match[2] == "summary")
            return storeSummary(*s, request, store);
        if (match[2] == "chart")
            return storeChart(*s, store);
        return leaderboard(*s, request, store);
    });
    server.builtinRoute("GET", "/stores/[^/]+/products/[^/]+/report", [s](const LoggedRequest& request) -> std::optional<Answer> {
        static const std::regex pattern("/stores/([^/]+)/products/([^/]+)/report");
        std::smatch match;
        if (!std::regex_search(request.path, match, pattern))
            return std::nullopt;
        return productReport(*s, match[1], match[2]);
    });
}

}  // namespace selvo::testing
