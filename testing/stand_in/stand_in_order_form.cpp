// The order form's calls of the stand-in server: POST /orders/calculate priced
// from the body (each line's price × quantity, the add-ons at no cost, a flat
// shipping price by shipping type once a state is given), and POST /orders
// priced the same way and keeping the id the body carries: a create sent again
// with a stored id answers the stored order instead of making a second one.
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

double orderFormNumber(const ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

std::string orderFormText(const ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Whole amounts are written as integers.
ordered_json orderFormAmount(double value)
{
    if (value == static_cast<double>(static_cast<long long>(value)))
        return static_cast<long long>(value);
    return value;
}

ordered_json pricingOfOrderBody(const ordered_json& body)
{
    double subtotal = 0;
    for (const auto& line : body["items"])
        if (line.is_object())
            subtotal += orderFormNumber(line, "price") * orderFormNumber(line, "quantity");
    const std::string type = orderFormText(body, "shippingType");
    ordered_json shipping = nullptr;
    if (!orderFormText(body, "shippingState").empty())
        shipping = type == "pickup" ? 400 : type == "store" ? 0 : 600;
    const double total = subtotal + (shipping.is_number() ? shipping.get<double>() : 0);
    return {{"subtotal", orderFormAmount(subtotal)}, {"shippingPrice", shipping}, {"calculatedTotal", orderFormAmount(total)}};
}

std::string orderFormNowIso()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
    return buffer;
}

}  // namespace

void installOrderFormRoutes(StandInServer& server)
{
    server.builtinRoute("POST", "/orders/calculate", [](const LoggedRequest& request) -> std::optional<Answer> {
        ordered_json body;
        try {
            body = request.json();
        } catch (const std::exception&) {
            return Answer::json(422, {{"errors", ordered_json::array({{{"message", "The body is not JSON"}}})}});
        }
        if (!body.is_object() || !body.contains("items") || !body["items"].is_array())
            return Answer::json(422, {{"errors", ordered_json::array({{{"message", "The items field is required"}, {"field", "items"}}})}});
        return Answer::json(200, {{"pricing", pricingOfOrderBody(body)}});
    });
    StandInServer* s = &server;
    // The shipping tables of a store, narrowed to the ids listed under "in".
    server.builtinRoute("GET", "/shipping_prices", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const auto ids = request.queryValues("in");
        if (ids.empty())
            return std::nullopt;
        const auto stores = request.queryValues("store_id");
        ordered_json data = ordered_json::array();
        for (const auto& item : s->items("shipping_prices")) {
            const std::string id = orderFormText(item, "id");
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                continue;
            if (!stores.empty() && orderFormText(item, "storeId") != stores.front())
                continue;
            data.push_back(item);
        }
        const auto count = data.size();
        return Answer::json(200, {{"data", std::move(data)},
                                  {"meta", {{"total", count}, {"perPage", 20}, {"currentPage", 1}, {"lastPage", 1}}}});
    });
    server.builtinRoute("POST", "/orders", [s](const LoggedRequest& request) -> std::optional<Answer> {
        ordered_json body;
        try {
            body = request.json();
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (!body.is_object() || !body.contains("items") || !body["items"].is_array())
            return std::nullopt;
        if (body.contains("id") && body["id"].is_string())
            if (auto stored = s->find("orders", body["id"].get<std::string>()))
                return Answer::json(200, *stored);
        if (!body.contains("id") || !body["id"].is_string())
            return std::nullopt;
        const ordered_json pricing = pricingOfOrderBody(body);
        ordered_json order = body;
        for (const char* key : {"subtotal", "calculatedTotal"})
            if (order[key].is_null())
                order[key] = pricing[key];
        if (order["shippingPrice"].is_null())
            order["shippingPrice"] = pricing["shippingPrice"];
        if (order["total"].is_null())
            order["total"] = order["manualTotal"].is_number() ? order["manualTotal"] : pricing["calculatedTotal"];
        if (order["discount"].is_null())
            order["discount"] = 0;
        const std::string now = orderFormNowIso();
        order["createdAt"] = now;
        order["updatedAt"] = now;
        s->put("orders", order);
        return Answer::json(200, order);
    });
}

}  // namespace selvo::testing
