#include "selvo/orders/shipping_type.h"

#include <simdjson.h>

#include <string>

namespace selvo {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

ShippingType shippingTypeFromText(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower == "home")
        return ShippingType::home;
    for (std::string_view pickup : {"pickup", "desk", "stopdesk", "stop_desk", "relay", "pickup-point", "pickup_point"})
        if (lower == pickup)
            return ShippingType::pickup;
    for (std::string_view store : {"store", "in_store", "instore", "branch"})
        if (lower == store)
            return ShippingType::store;
    return ShippingType::home;
}

ShippingType shippingTypeFromJson(simdjson::dom::element value)
{
    // Only text can name a shipping type; numbers, booleans and the rest give home.
    std::string_view text;
    if (value.get_string().get(text))
        return ShippingType::home;
    return shippingTypeFromText(text);
}

}  // namespace selvo
