// The order form's calls of the stand-in server: POST /orders/calculate priced
// from the body (each line's price × quantity, the add-ons at no cost, a flat
// shipping price by shipping type once a state is given), and POST /orders
// priced the same way and filled as the platform fills a create (an id when the
// body carries none, the line's product name, the statuses): a create sent again
// with a stored id answers the stored order instead of making a second one; no
// list of lines, a line without a stored product, or no stored store refuse the order
// (422, one error per field).
// PUT /orders/<id> that names what prices an order (lines, destination,
// shipping, final amount) prices the order as it then stands, its shipping
// price kept unless the destination or the shipping type changed; other
// updates leave its totals to the generic update.
#include "testing/stand_in/stand_in_server.h"
#include "testing/stand_in/stand_in_instant.h"

#include <nlohmann/json.hpp>

#include <algorithm>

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

// Fills the totals the order does not carry (null or absent) from its lines and
// shipping: subtotal, shippingPrice, calculatedTotal, and total (the final
// amount when one is set); a missing discount reads 0.
void priceOrder(ordered_json& order)
{
    const ordered_json pricing = pricingOfOrderBody(order);
    for (const char* key : {"subtotal", "shippingPrice"})
        if (order[key].is_null())
            order[key] = pricing[key];
    // The order's own shipping price counts, not only the flat one.
    if (order["calculatedTotal"].is_null()) {
        const double subtotal = order["subtotal"].is_number() ? order["subtotal"].get<double>() : 0;
        const double shipping = order["shippingPrice"].is_number() ? order["shippingPrice"].get<double>() : 0;
        order["calculatedTotal"] = orderFormAmount(subtotal + shipping);
    }
    if (order["total"].is_null())
        order["total"] = order["manualTotal"].is_number() ? order["manualTotal"] : order["calculatedTotal"];
    if (order["discount"].is_null())
        order["discount"] = 0;
}

ordered_json orderFormError(const std::string& message, const char* rule, const std::string& field)
{
    return {{"message", message}, {"rule", rule}, {"field", field}};
}

// The refusal of a create the platform does not take: no list of lines (a draft
// without any is taken), a line without
// a product or naming one the store does not hold (deleted meanwhile), no store
// or one that is not stored; one error per fault.
std::optional<Answer> createRefusalOf(const StandInServer& server, const ordered_json& body)
{
    ordered_json errors = ordered_json::array();
    const auto items = body.find("items");
    if (items == body.end() || !items->is_array())
        errors.push_back(orderFormError("The items field must be a list", "required", "items"));
    else
        for (std::size_t i = 0; i < items->size(); ++i) {
            const ordered_json& line = (*items)[i];
            const std::string id = line.is_object() ? orderFormText(line, "productId") : std::string();
            const std::string field = "items." + std::to_string(i) + ".productId";
            if (id.empty())
                errors.push_back(orderFormError("The productId field must be defined", "required", field));
            else if (!server.find("products", id))
                errors.push_back(orderFormError("The selected product does not exist", "exists", field));
        }
    const std::string store = orderFormText(body, "storeId");
    if (store.empty())
        errors.push_back(orderFormError("The storeId field must be defined", "required", "storeId"));
    else if (!server.find("stores", store))
        errors.push_back(orderFormError("The selected store does not exist", "exists", "storeId"));
    if (errors.empty())
        return std::nullopt;
    return Answer::json(422, {{"errors", errors}});
}

// What the platform writes on an order it creates: the id when none was sent,
// each line's product name, the totals, the statuses and the open maps.
ordered_json createdOrder(StandInServer& server, const ordered_json& body)
{
    ordered_json order = body;
    if (!order["id"].is_string())
        order["id"] = server.freshId("orders");
    for (auto& line : order["items"])
        if (orderFormText(line, "productName").empty())
            line["productName"] = orderFormText(server.item("products", orderFormText(line, "productId")), "name");
    priceOrder(order);
    const std::pair<const char*, ordered_json> defaults[] = {
        {"status", "pending"},           {"paymentStatus", "unpaid"},    {"deliveryStatus", "pending"},
        {"shippingType", "home"},        {"metadata", ordered_json::object()}, {"customFields", ordered_json::object()},
        {"tags", ordered_json::array()}, {"references", ordered_json::array()}};
    for (const auto& [key, value] : defaults)
        if (order[key].is_null())
            order[key] = value;
    const std::string now = standInNowIso();
    order["createdAt"] = now;
    order["updatedAt"] = now;
    return order;
}

// The members of an update that change an order's price.
bool repricesOrder(const ordered_json& body)
{
    for (const char* key : {"items", "shippingState", "shippingType", "shippingPrice", "manualTotal"})
        if (body.contains(key))
            return true;
    return false;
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
            // not JSON: refused as a body of no members
        }
        if (!body.is_object())
            return createRefusalOf(*s, ordered_json::object());  // no member to read: each one it needs is missing
        if (body.contains("id") && body["id"].is_string())
            if (auto stored = s->find("orders", body["id"].get<std::string>()))
                return Answer::json(200, *stored);
        if (auto refusal = createRefusalOf(*s, body))
            return refusal;
        const ordered_json order = createdOrder(*s, body);
        s->put("orders", order);
        return Answer::json(200, order);
    });
    server.builtinRoute("PUT", "/orders/[^/]+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const ordered_json body = request.json();
        if (!body.is_object() || !repricesOrder(body))
            return std::nullopt;
        const std::string id = request.path.substr(request.path.rfind('/') + 1);
        bool listed = true;  // the items as they would stand are a list
        const auto saved = s->writeStamped("orders", id, [&](ordered_json& stored) {
            if (!stored.is_object())
                return false;
            ordered_json order = stored;
            bool moved = false;  // another destination or shipping type than the stored one
            for (const char* key : {"shippingState", "shippingType"})
                moved = moved || (body.contains(key) && body[key] != order[key]);
            for (auto it = body.begin(); it != body.end(); ++it)
                order[it.key()] = it.value();
            listed = order["items"].is_array();
            if (!listed)
                return false;
            // The stored totals follow the order as it now stands; a shipping price
            // sent with the update is kept, a new destination prices it afresh.
            for (const char* key : {"subtotal", "calculatedTotal", "total"})
                if (!body.contains(key))
                    order[key] = nullptr;
            if (!body.contains("shippingPrice") && moved)
                order["shippingPrice"] = nullptr;
            priceOrder(order);
            stored = std::move(order);
            return true;
        });
        if (!listed)
            return Answer::json(422, {{"errors", ordered_json::array({{{"message", "The items field must be a list"}, {"field", "items"}}})}});
        if (!saved)
            return std::nullopt;
        return Answer::json(200, *saved);
    });
}

}  // namespace selvo::testing
