#pragma once

#include "selvo/core/validation_exception.h"
#include "selvo/orders/order_create.h"
#include "selvo/orders/order_item.h"
#include "selvo/products/product.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace selvo::ui::pos {

// The catalogue products shown for a search text and a category name: the text
// in the name or the SKU, any case; a category by its exact name. Empty ones take all.
[[nodiscard]] std::vector<Product> filterProducts(const std::vector<Product>& products, const QString& query,
                                                  const QString& category);
// The first loaded product whose SKU or id is exactly `code` (a barcode is not a code).
[[nodiscard]] const Product* findByCode(const std::vector<Product>& products, const QString& code);
// The recent strip after adding `product`: a new one goes first (the oldest of five
// drops); one already there keeps its place.
void rememberRecent(std::vector<Product>& recent, const Product& product);
// The strip as its read answered, under what changed here since the read
// left: the products added meanwhile stay first, every entry is the newer of
// its copies (one read again meanwhile), and what went meanwhile stays gone.
[[nodiscard]] std::vector<Product> recentOver(std::vector<Product> read, const std::vector<Product>& shown,
                                              const std::set<std::string>& added, const std::set<std::string>& gone);

// An amount in centimes as text with 0 or 2 decimals, the currency symbol right after.
[[nodiscard]] QString amountText(std::int64_t centimes, int decimals, const QString& symbol);
// A price in centimes, rounded half away from zero.
[[nodiscard]] std::int64_t centimesOf(const Number& value);
// A line's price × quantity in centimes, rounded once. Both, like the cart's subtotal, are held
// within ±4×10^18 centimes: a price beyond it counts as the most.
[[nodiscard]] std::int64_t lineCentimes(const OrderItem& item);
// Centimes as the number sent: whole when it is, else with at most two decimals.
[[nodiscard]] Number amountOf(std::int64_t centimes);

// Σ price × quantity of the lines, summed in centimes (line discounts take no part).
[[nodiscard]] std::int64_t subtotalCentimes(const std::vector<OrderItem>& lines);

// Whether a line holds a choice made in its card: a variant, an offer, add-ons or a SKU.
[[nodiscard]] bool isEditedLine(const OrderItem& line);

// The cart: one line per product, in the order they were added. A line follows
// its product as the store holds it until the product is deleted; a deleted
// product's line stays, marked, until the merchant removes it.
class PosCart final {
public:
    [[nodiscard]] const std::vector<OrderItem>& lines() const { return m_lines; }
    [[nodiscard]] bool isEmpty() const { return m_lines.empty(); }
    [[nodiscard]] int size() const { return int(m_lines.size()); }
    [[nodiscard]] const OrderItem* line(const std::string& productId) const;
    // One more unit, or a new line made from the product. The line keeps the
    // product as it last followed it: the copy handed in may be older (a
    // recent strip's entry).
    void add(const Product& product);
    // The line handed back by its card (quantity, variant, offer or add-ons changed).
    void replace(const OrderItem& line);
    void remove(const std::string& productId);
    void clear();
    // The product as the store now holds it reaches its line: the name and the
    // photo always; the price on a line not edited in its card, and on an
    // edited one while its price is still the product's own. The quantity and
    // the choices stay. A deleted product's line stays as it is. False when
    // nothing changed.
    bool follow(const Product& product);
    // The product of a line was deleted from the store. False when there is no
    // such line or it was marked already.
    bool markDeleted(const std::string& productId);
    [[nodiscard]] bool isDeleted(const std::string& productId) const;
    // The lines whose product was deleted, in cart order.
    [[nodiscard]] std::vector<OrderItem> deletedLines() const;
    // After a checkout sold `sold`: what was added meanwhile stays (a line new
    // since, or the units beyond those sold), the rest goes.
    void settle(const std::vector<OrderItem>& sold);
    [[nodiscard]] std::int64_t subtotalCentimes() const { return pos::subtotalCentimes(m_lines); }
    // Raised by every change: a checkout's order id is kept only while it stays the same.
    [[nodiscard]] std::uint64_t revision() const { return m_revision; }

private:
    // What a line was made from, beside it (same index).
    struct Origin {
        Number productPrice;  // the product's price the line last took
        bool deleted = false;
    };
    void followLine(std::size_t index, const Product& product);

    std::vector<OrderItem> m_lines;
    std::vector<Origin> m_origins;
    std::uint64_t m_revision = 0;
};

// The three customer fields, sent as typed; empty ones as null.
struct PosCustomer {
    QString phone;
    QString name;
    QString note;
    bool operator==(const PosCustomer&) const = default;
};

// The id of the order a checkout sends. A failed or timed-out checkout keeps
// its id while nothing changed, so repeating it cannot make a second order;
// a success or any change of the cart or the customer draws a new one.
class CheckoutId final {
public:
    [[nodiscard]] std::string idFor(std::uint64_t cartRevision, const PosCustomer& customer);
    void settled() { m_id.reset(); }

private:
    std::optional<std::string> m_id;
    std::uint64_t m_revision = 0;
    PosCustomer m_customer;
};

// The order of a checkout: a store sale, draft, unpaid, pending, the cart's
// lines, subtotal and total equal, no shipping and no discount.
[[nodiscard]] OrderCreate posOrderCreate(const std::vector<OrderItem>& lines, const PosCustomer& customer, const std::string& storeId,
                                         const std::string& id);

// The products of the sent lines that a refusal names ("items.<index>.productId"),
// in the order named, each once.
[[nodiscard]] std::vector<std::string> refusedLineProducts(const SelvoValidationException& refusal,
                                                           const std::vector<OrderItem>& sent);

}  // namespace selvo::ui::pos
