#include "selvo/orders/shipping_type.h"

#include "selvo/core/ascii_text.h"

#include <simdjson.h>

#include <string>

namespace selvo {

ShippingType shippingTypeFromText(std::string_view text)
{
    // The wire strings themselves, as nearly every order sends them, without a copy.
    if (text == "home")
        return ShippingType::home;
    if (text == "pickup")
        return ShippingType::pickup;
    if (text == "store")
        return ShippingType::store;
    const std::string lower = lowerAscii(trimmedAscii(text));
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
