#pragma once

#include "selvo/core/json.h"
#include "selvo/core/model/model.h"
#include "selvo/core/validation_exception.h"
#include "selvo/integrations/custom_field.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_create.h"
#include "selvo/orders/order_update.h"

#include <QString>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace selvo {
struct Product;
struct Store;
}  // namespace selvo

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The values the order form edits, as the merchant typed them.
struct OrderFormValues final {
    QString customerName;
    QString customerPhone;
    QString customerEmail;
    QString customerNote;
    QString shippingAddress;
    QString shippingCity;
    QString shippingState;
    QString shippingCountry;
    QString shippingNote;
    QString internalNote;
    QString manualTotal;
    OrderStatus orderStatus = OrderStatus::draft;
    PaymentStatus paymentStatus = PaymentStatus::unpaid;
    DeliveryStatus deliveryStatus = DeliveryStatus::pending;
    ShippingType shippingType = ShippingType::home;
    std::vector<OrderItem> items;
    Json customFields = Json::object();  // field id -> value

    bool operator==(const OrderFormValues&) const = default;
};

// The note the form shows: the metadata entry "note" when it is text, else a
// non-empty internalNote of older orders, else nothing.
[[nodiscard]] QString savedInternalNote(const Order& order);
// 2500 for a whole number, 2500.5 otherwise; empty for none.
[[nodiscard]] QString plainDecimalText(const std::optional<Number>& number);
// The values of an order; a new order gets the defaults.
[[nodiscard]] OrderFormValues valuesOf(const std::optional<Order>& order);
// The values of `order` over `current`: the name, notes and address texts the
// order leaves out keep the current ones, every other field is the order's.
[[nodiscard]] OrderFormValues valuesOver(const Order& order, OrderFormValues current);

// The final amount as typed: nothing, a number, or text that is not one.
struct ManualTotal final {
    enum class Kind { empty, number, invalid } kind = Kind::empty;
    Number value;
};
[[nodiscard]] ManualTotal readManualTotal(const QString& text);

[[nodiscard]] OrderCreate buildOrderCreate(const OrderFormValues& values, const std::string& id, const QString& storeId);
// An update from three views of the order: `loaded`, the values the form took
// (when it opened or last saved), `values`, the form's now, and `fresh`, the
// order as the server holds it now. Only the fields that differ between
// `loaded` and `values` are sent, so what others changed meanwhile stays; a key
// is cleared only when the form cleared it. The note goes into (or out of)
// `fresh`'s metadata, so entries written meanwhile survive. Throws
// model::EntryGone when a line changed in `values` is gone from `fresh`.
[[nodiscard]] OrderUpdate buildOrderUpdate(const OrderFormValues& loaded, const OrderFormValues& values,
                                           const Order& fresh, const QString& storeId);
// The values after a save's answer or a fresh copy of the order: `answered`,
// with each field typed since `sent` (what was saved, or the form's base)
// kept as typed; the lines and custom fields changed since are laid over
// `answered`'s one by one, a line changed here that `answered` removed kept
// for the save to refuse.
[[nodiscard]] OrderFormValues typedOverAnswer(const OrderFormValues& answered, const OrderFormValues& sent,
                                              const OrderFormValues& now);
// The base of the next update then: `answered`, with the lines and custom
// fields changed in `now` since `sent` as `sent` had them, so that update
// sends those changes (and refuses a kept line `answered` removed).
[[nodiscard]] OrderFormValues baseOverAnswer(const OrderFormValues& answered, const OrderFormValues& sent,
                                             const OrderFormValues& now);

// The single-valued fields ("customerPhone", "orderStatus"...) that `mine` and
// `theirs` both changed from `base`, to different values, and those of `heard`
// (found so against an earlier base) where `mine` and `theirs` still differ;
// the lines and custom fields merge entry by entry.
[[nodiscard]] std::set<std::string> changedOnBothSides(const OrderFormValues& base, const OrderFormValues& mine,
                                                       const OrderFormValues& theirs,
                                                       const std::set<std::string>& heard = {});
// `base`'s lines with each field of a line (a price, a quantity...) that
// `mine` and `theirs` both changed, to different values, as `theirs` has it;
// none when no line was so changed. Lines are matched by product, variant and
// offer.
[[nodiscard]] std::optional<std::vector<OrderItem>> linesToldOver(const std::vector<OrderItem>& base,
                                                                  const std::vector<OrderItem>& mine,
                                                                  const std::vector<OrderItem>& theirs);
// "Changed elsewhere while you were editing: Customer Phone (0555…)…" with
// each field as `theirs` holds it (a note by its label alone).
[[nodiscard]] QString changedMeanwhileText(const std::set<std::string>& fields, const OrderFormValues& theirs,
                                           const i18n::Translations& t);

// Where the line a dialog opened on (`opened`, at `index` then) is among `lines`
// now that a teammate's copy may have come in: still at its index when that
// line is the same product, variant and offer, else the first such line;
// none when it is gone.
[[nodiscard]] std::optional<std::size_t> lineAsItIsNow(const std::vector<OrderItem>& lines, const OrderItem& opened,
                                                       int index);

// The server's message for a form key (see the form's error lookup).
[[nodiscard]] std::optional<std::string> fieldMessageOf(const SelvoValidationException& error, const std::string& key);
// The violations left once those of custom field `id` are dropped; nothing
// when none belonged to it.
[[nodiscard]] std::optional<std::vector<SelvoViolation>> withoutCustomFieldViolations(
    const SelvoValidationException& error, const std::string& id);
// "customerPhone: Bad phone, null: Unauthenticated"
[[nodiscard]] std::string violationsText(const SelvoViolation* first, std::size_t count);

// Field checks of the customer section.
[[nodiscard]] bool isNumericText(const QString& text);  // trimmed; sign, digits, decimals
[[nodiscard]] bool isEmailShape(const QString& text);  // tested in lower case

// Summaries of the collapsed sections (plain text; empty for "no information").
[[nodiscard]] QString joinedSummary(const QStringList& parts);
[[nodiscard]] QString customerSummaryText(const OrderFormValues& values);
// The three statuses as the merchant reads them, then the note's word when there is one.
[[nodiscard]] QString controlSummaryText(const OrderFormValues& values, const i18n::Translations& t);

// Whole quantity and price × quantity of the lines.
struct ItemsTotals final {
    std::int64_t count = 0;
    double amount = 0;
};
[[nodiscard]] ItemsTotals itemsTotals(const std::vector<OrderItem>& items);
// An addon quantity as its stepper holds it: whole, from 0 up to the addon's most
// and the int range, whatever the order or the product sent (NaN gives 0).
[[nodiscard]] int heldAddonQuantity(double wanted, std::optional<double> most);
[[nodiscard]] QString twoDecimals(double value);

// The age of a moment, as "<n> days" and so on; the words come from the caller.
struct TimeAgoWords final {
    QString days, hours, minutes, now;  // " days", " hours", " minutes", "Now"
};
[[nodiscard]] QString formatTimeAgo(std::int64_t nowMicros, std::int64_t atMicros, const TimeAgoWords& words);

// The shipping table to load after the lines changed.
[[nodiscard]] std::optional<QString> chooseShippingPriceId(const std::vector<QString>& ids,
                                                           const std::optional<QString>& selected,
                                                           const std::optional<QString>& storeDefault);

// The custom fields in force: those of the first cached product that uses its
// own, else the store's.
[[nodiscard]] std::vector<CustomField> customFieldsInForce(const std::optional<Store>& store,
                                                           const std::vector<OrderItem>& items,
                                                           const std::map<std::string, Product>& products);
[[nodiscard]] bool isFilledValue(const Json& value);
[[nodiscard]] int filledCount(const std::vector<CustomField>& fields, const Json& values);

// Built-in Algeria mode: no enabled countries, no country, or a city stored as
// a number.
[[nodiscard]] bool usesBuiltInGeography(const std::vector<QString>& enabledCountries, const QString& country,
                                        const QString& city);
[[nodiscard]] std::vector<QString> enabledCountriesOf(const std::optional<Store>& store);

}  // namespace selvo::ui
