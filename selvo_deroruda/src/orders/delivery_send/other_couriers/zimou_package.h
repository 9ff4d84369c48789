#pragma once

// What the Zimou Express dialogs send, built from an order: the single form's
// starting values and body and the bulk package (the calls and the `zimou` mark
// are the SDK's, `selvo/delivery/zimou/zimou_service.h`).

#include "selvo/core/json.h"
#include "selvo/delivery/zimou/zimou_location.h"
#include "selvo/delivery/zimou/zimou_service.h"
#include "selvo/orders/order.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo::ui {

// Texts that depend on the interface language.
struct ZimouTexts final {
    QString customer;        // the name of a customer without one
    QString orderFromStore;  // the description of an order without items
};

struct ZimouNames final {
    std::string first;
    std::string last;
};
// Split at every single space, untrimmed; an absent name gives the fallback twice.
[[nodiscard]] ZimouNames zimouNames(const std::optional<std::string>& name, const QString& customer);
// Name (first 20 characters + "..." when longer), " ", variant, " ", "(offer)".
[[nodiscard]] std::string zimouItemSummary(const OrderItem& item);
[[nodiscard]] std::string zimouObservation(const Order& order, const QString& orderFromStore);
// The items' whole quantities summed, clamped to 1..10000.
[[nodiscard]] std::int64_t zimouQuantity(const Order& order);
// The wilaya number of a state text ("07" gives 7); nothing when it is not a whole number.
[[nodiscard]] std::optional<std::int64_t> zimouWilayaNumber(const std::optional<std::string>& state);

// The form of one order.
struct ZimouForm final {
    int deliveryType = 2;  // 2 express, 3 pickup point, 11 flexible
    std::string firstName;
    std::string lastName;
    std::string phone;
    std::string phone2;
    std::string address;
    std::int64_t wilayaId = 16;
    std::optional<std::int64_t> communeId;
    std::string observation;
    std::int64_t quantity = 1;
    std::int64_t price = 0;
    bool freeDelivery = false;
    bool canBeOpened = false;
    std::int64_t weight = 1;
    std::int64_t length = 10;
    std::int64_t width = 10;
    std::int64_t height = 10;
};
[[nodiscard]] ZimouForm zimouInitialForm(const Order& order, const ZimouTexts& texts);
[[nodiscard]] std::string zimouDeliveryTypeWire(int type);
// The body of `POST …/zimou/send` for the chosen wilaya and commune names.
[[nodiscard]] Json zimouSendBody(const Order& order, const ZimouForm& form, const std::string& wilaya,
                                 const std::string& commune);

// The courier's commune of the order's own city, for the order's own wilaya: the
// city read as its position in the wilaya's list (or as a name), then found among
// `cities` by name (accents and case aside, else nearly the same spelling).
// Nothing when the wilaya is another, the city is unknown or no name is close.
[[nodiscard]] std::optional<std::int64_t> zimouCommuneOf(const Order& order, std::int64_t wilaya,
                                                         const std::vector<ZimouCity>& cities);

// The loaded wilaya of an order's state; nothing when the state is absent, not a
// number or not among the loaded wilayas.
[[nodiscard]] std::optional<ZimouState> zimouWilayaOf(const std::vector<ZimouState>& states,
                                                      const std::optional<std::string>& state);
// The package of one order in a bulk send; nothing when its wilaya is not known
// (it is refused rather than sent to a guessed wilaya).
[[nodiscard]] std::optional<Json> buildZimouPackage(const Order& order, const std::vector<ZimouState>& states,
                                                    const ZimouTexts& texts);

}  // namespace selvo::ui
