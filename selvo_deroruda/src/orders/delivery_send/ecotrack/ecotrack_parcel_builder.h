#pragma once

#include "selvo/delivery/parcel_create.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvo {
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// A JSON number in decimal: whole numbers without a fraction.
[[nodiscard]] std::string deliveryJsonNumberText(const Json& value);

// The country of an order's parcel: its shipping country, else the store's
// selected country, in upper case; "DZ" when neither is set.
[[nodiscard]] std::string parcelCountryCode(const Order& order, const Store& store);

// The note Ecotrack receives: "@" + the user tag + " \n" + the note; nothing
// for an absent or empty note. The tag is the whole user id up to 7
// characters, else its first 7.
[[nodiscard]] std::optional<std::string> ecotrackTaggedNote(const std::optional<std::string>& note,
                                                            const std::string& userId);

// The API's commune names per (country, wilaya) for the parcels of one
// selection, so a bulk build asks each wilaya once. A failed list is kept as
// empty for the rest of the selection.
class CommuneLabelCache final {
public:
    [[nodiscard]] const std::vector<std::string>* find(const std::string& country, const std::string& state) const
    {
        const auto it = m_names.find({country, state});
        return it == m_names.end() ? nullptr : &it->second;
    }
    void put(const std::string& country, const std::string& state, std::vector<std::string> names)
    {
        m_names[{country, state}] = std::move(names);
    }

private:
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> m_names;
};

// The parcel the Ecotrack screens start from for one order. Asks the API's city
// list only when the built-in commune list cannot name the commune; a failed
// list leaves the commune label empty. Never fails.
QCoro::Task<ParcelCreate> buildDefaultParcelCreateRequest(Order order, Store store, DeliveryCallsRef calls,
                                                          CommuneLabelCache* cache = nullptr);

}  // namespace selvo::ui
