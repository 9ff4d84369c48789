// The point of sale's rules without a screen: the catalogue filter and code
// lookup, the recent strip, the cart's subtotal, the checkout's order and its id.
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/counter/pos/pos_state.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>

namespace selvo::ui::pos {
namespace {

using nlohmann::ordered_json;

Product product(const std::string& id, const std::string& name, std::optional<std::string> sku, Number price,
                std::optional<std::string> category = std::nullopt)
{
    Product p;
    p.id = id;
    p.name = name;
    p.sku = std::move(sku);
    p.barcode = "BAR-" + id;
    p.price = price;
    if (category) {
        EmbaddedCategory c;
        c.name = *category;
        p.category = c;
    }
    return p;
}

std::vector<std::string> ids(const std::vector<Product>& products)
{
    std::vector<std::string> out;
    for (const Product& p : products)
        out.push_back(p.id);
    return out;
}

TEST(PosCatalogue, FiltersLocallyAndFindsByCode)
{
    const std::vector<Product> catalogue = {
        product("p1", "T-shirt Tee", "SH-40", 1500, "Hauts"), product("p2", "Mug", "TEE-MUG", 350.5),
        product("p3", "Casquette", std::nullopt, 900, "Hauts"), product("p4", "Sac", "SH-40", 2000)};
    struct Case {
        const char* query;
        const char* category;
        std::vector<std::string> shown;
    } cases[] = {{"tee", "", {"p1", "p2"}},  {"TEE", "", {"p1", "p2"}}, {"", "Hauts", {"p1", "p3"}},
                 {"tee", "Hauts", {"p1"}},   {"", "", {"p1", "p2", "p3", "p4"}},
                 {"quet", "", {"p3"}},       {"", "hauts", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(ids(filterProducts(catalogue, QString::fromUtf8(c.query), QString::fromUtf8(c.category))), c.shown)
            << c.query << "/" << c.category;

    EXPECT_EQ(findByCode(catalogue, QStringLiteral("SH-40"))->id, "p1");  // the first of two
    EXPECT_EQ(findByCode(catalogue, QStringLiteral("p3"))->id, "p3");     // an id works like a SKU
    EXPECT_FALSE(findByCode(catalogue, QStringLiteral("sh-40")));         // exact case
    EXPECT_FALSE(findByCode(catalogue, QStringLiteral("BAR-p2")));        // a barcode is no code
    EXPECT_FALSE(findByCode(catalogue, QString()));
}

TEST(PosCatalogue, TheRecentStripKeepsFiveAndTheirOrder)
{
    std::vector<Product> recent;
    for (const char* id : {"a", "b", "c", "d", "e"})
        rememberRecent(recent, product(id, id, std::nullopt, 1));
    EXPECT_EQ(ids(recent), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
    rememberRecent(recent, product("c", "c", std::nullopt, 1));
    EXPECT_EQ(ids(recent), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
    rememberRecent(recent, product("f", "f", std::nullopt, 1));
    EXPECT_EQ(ids(recent), (std::vector<std::string>{"f", "e", "d", "c", "b"}));
}

TEST(PosCart, SumsInCentimesAndShowsTwoOrNoDecimals)
{
    struct Case {
        std::vector<std::pair<Number, int>> lines;  // price, units
        std::string sent;
        const char* section;
        const char* bar;
    } cases[] = {{{{12.3, 3}, {4.1, 2}}, "45.1", "45DA", "45.10DA"},
                 {{{1500, 2}, {250.25, 1}}, "3250.25", "3250DA", "3250.25DA"},
                 {{{0.1, 3}}, "0.3", "0DA", "0.30DA"},
                 {{}, "0", "0DA", "0.00DA"},
                 // a price beyond what the figures hold, alone or summed, is held at the largest one
                 {{{1e17, 1}}, "40000000000000000", "40000000000000000DA", "40000000000000000.00DA"},
                 {{{3e16, 1}, {3e16, 1}}, "40000000000000000", "40000000000000000DA", "40000000000000000.00DA"}};
    for (const auto& c : cases) {
        PosCart cart;
        int n = 0;
        for (const auto& [price, units] : c.lines) {
            const Product p = product("p" + std::to_string(n++), "x", std::nullopt, price);
            for (int i = 0; i < units; ++i)
                cart.add(p);
        }
        EXPECT_EQ(amountOf(cart.subtotalCentimes()).toString(), c.sent);
        EXPECT_EQ(amountText(cart.subtotalCentimes(), 0, QStringLiteral("DA")), QString::fromUtf8(c.section));
        EXPECT_EQ(amountText(cart.subtotalCentimes(), 2, QStringLiteral("DA")), QString::fromUtf8(c.bar));
    }
    EXPECT_EQ(amountText(std::numeric_limits<std::int64_t>::min(), 2, QStringLiteral("DA")),
              QStringLiteral("-92233720368547758.08DA"));

    PosCart cart;
    const Product mug = product("m", "Mug", "MUG", 350.5);
    cart.add(mug);
    cart.add(mug);
    ASSERT_EQ(cart.size(), 1);
    EXPECT_EQ(cart.line("m")->quantity.toString(), "2");
    cart.remove("m");  // Undo takes the whole line
    EXPECT_TRUE(cart.isEmpty());
}

// A sale settled while the merchant went on scanning: only what was sold goes.
TEST(PosCart, ASettledSaleKeepsWhatWasAddedMeanwhile)
{
    using Units = std::vector<std::pair<std::string, int>>;  // product id, units, in cart order
    struct Case {
        Units sold;
        Units now;
        Units kept;
    } cases[] = {{{{"a", 2}, {"b", 1}}, {{"a", 2}, {"b", 1}}, {}},
                 {{{"a", 2}}, {{"a", 2}, {"c", 1}}, {{"c", 1}}},
                 {{{"a", 2}, {"b", 1}}, {{"a", 3}, {"b", 1}}, {{"a", 1}}},
                 {{{"a", 2}, {"b", 1}}, {{"b", 1}}, {}},
                 {{{"a", 2}}, {{"a", 1}}, {}},
                 {{{"a", 1}}, {}, {}}};
    for (const auto& c : cases) {
        auto cartOf = [](const Units& units) {
            PosCart cart;
            for (const auto& [id, count] : units)
                for (int i = 0; i < count; ++i)
                    cart.add(product(id, id, std::nullopt, 100));
            return cart;
        };
        PosCart cart = cartOf(c.now);
        const std::uint64_t before = cart.revision();
        cart.settle(cartOf(c.sold).lines());
        Units kept;
        for (const OrderItem& line : cart.lines())
            kept.emplace_back(line.productId, int(line.quantity.toInt64()));
        EXPECT_EQ(kept, c.kept);
        EXPECT_NE(cart.revision(), before);
    }
}

// A product changed in the store reaches its line: the name and the photo
// always; the price on a line the catalogue made, and on an edited one while
// its price is the product's own; the quantity and the choices stay.
TEST(PosCart, ALineFollowsItsProductAsTheStoreHoldsIt)
{
    struct Case {
        const char* what;
        std::function<void(OrderItem&)> edit;  // the card's edit; none: the line as the catalogue made it
        std::vector<Number> prices;            // the product's price in the store, change after change
        const char* price;                     // the line's price after them
    } cases[] = {
        {"made by the catalogue", nullptr, {1800, 1900.5}, "1900.5"},
        {"handed back by its card with nothing chosen", [](OrderItem& i) { i.price = 999; }, {1800}, "1800"},
        {"an offer chosen, at the product's price",
         [](OrderItem& i) {
             i.offerCode = "duo";
             i.offerName = "Duo";
         },
         {1800, 1900}, "1900"},
        {"add-ons chosen, at the product's price",
         [](OrderItem& i) { i.addons = OrderedMap<Number>{{"Gift wrap", Number(1)}}; }, {1800}, "1800"},
        {"a variant at a price of its own",
         [](OrderItem& i) {
             i.variantPath = "Rouge/L";
             i.price = 2000;
         },
         {1800, 1900}, "2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Product mug = product("m", "Mug", "MUG", 1500);
        mug.photoUrl = "a.png";
        PosCart cart;
        cart.add(mug);
        cart.add(mug);
        if (c.edit)
            cart.replace(cart.line("m")->copyWith(c.edit));
        const OrderItem edited = *cart.line("m");
        for (const Number& price : c.prices) {
            Product now = mug;
            now.name = "Grand mug";
            now.photoUrl = "b.png";
            now.price = price;
            const std::uint64_t before = cart.revision();
            const bool changed = cart.follow(now);
            EXPECT_EQ(cart.revision() != before, changed);  // a changed cart draws a new order id
        }
        const OrderItem& line = *cart.line("m");
        EXPECT_EQ(line.price.toString(), c.price);
        EXPECT_EQ(line.productName, "Grand mug");
        EXPECT_EQ(line.productPhotoUrl, std::optional<std::string>("b.png"));
        EXPECT_EQ(line.quantity.toString(), "2");
        EXPECT_EQ(line.offerCode, edited.offerCode);
        EXPECT_EQ(line.offerName, edited.offerName);
        EXPECT_EQ(line.variantPath, edited.variantPath);
        EXPECT_EQ(line.addons, edited.addons);
    }

    // The product as the line already has it: nothing changes.
    PosCart cart;
    const Product cap = product("c", "Cap", std::nullopt, 400);
    cart.add(cap);
    const std::uint64_t before = cart.revision();
    EXPECT_FALSE(cart.follow(cap));
    EXPECT_FALSE(cart.follow(product("x", "Other", std::nullopt, 1)));
    EXPECT_EQ(cart.revision(), before);
    // One more unit from an older copy (a recent strip's entry) keeps what the line followed.
    cart.follow(product("c", "Cap", std::nullopt, 450));
    cart.add(cap);
    EXPECT_EQ(cart.line("c")->price.toString(), "450");
    EXPECT_EQ(cart.line("c")->quantity.toString(), "2");
}

// A deleted product's line stays, marked, through settles and follows, until it is removed.
TEST(PosCart, ADeletedProductsLineStaysMarkedUntilRemoved)
{
    PosCart cart;
    for (const char* id : {"a", "b", "c"})
        cart.add(product(id, id, std::nullopt, 100));
    EXPECT_TRUE(cart.markDeleted("b"));
    EXPECT_FALSE(cart.markDeleted("b"));  // once
    EXPECT_FALSE(cart.markDeleted("z"));
    EXPECT_FALSE(cart.follow(product("b", "b again", std::nullopt, 300)));
    EXPECT_EQ(cart.line("b")->productName, "b");
    EXPECT_EQ(cart.line("b")->price.toString(), "100");

    PosCart sold;
    sold.add(product("a", "a", std::nullopt, 100));
    cart.settle(sold.lines());
    ASSERT_EQ(cart.size(), 2);
    EXPECT_TRUE(cart.isDeleted("b"));
    EXPECT_FALSE(cart.isDeleted("c"));
    EXPECT_TRUE(cart.follow(product("c", "c", std::nullopt, 150)));  // the marks stay beside their lines
    EXPECT_EQ(cart.line("c")->price.toString(), "150");
    ASSERT_EQ(cart.deletedLines().size(), 1u);
    EXPECT_EQ(cart.deletedLines()[0].productId, "b");

    cart.remove("b");
    EXPECT_TRUE(cart.deletedLines().empty());
    cart.add(product("b", "b", std::nullopt, 100));  // added again: a new line
    EXPECT_FALSE(cart.isDeleted("b"));
}

// The lines a refused order names by their product ("items.<index>.productId").
TEST(PosCheckout, ARefusalNamesItsLinesByTheirIndex)
{
    std::vector<OrderItem> sent(3);
    sent[0].productId = "a";
    sent[1].productId = "b";
    sent[2].productId = "c";
    const auto violation = [](std::optional<std::string> field) {
        return SelvoViolation{"The selected product does not exist", std::string("exists"), std::move(field)};
    };
    const SelvoValidationException refusal({violation("items.2.productId"), violation("items.0.productId"),
                                            violation("items.2.productId"), violation("items.3.productId"),
                                            violation("items.x.productId"), violation("items.1.price"),
                                            violation("storeId"), violation(std::nullopt)});
    EXPECT_EQ(refusedLineProducts(refusal, sent), (std::vector<std::string>{"c", "a"}));
}

TEST(PosCheckout, TheOrderCarriesEveryKeyAndKeepsItsIdUntilSomethingChanges)
{
    PosCart cart;
    const Product shirt = product("p1", "Shirt", "SH-40", 12.3);
    for (int i = 0; i < 3; ++i)
        cart.add(shirt);
    cart.add(product("p2", "Cap", std::nullopt, 4.1));
    cart.add(product("p2", "Cap", std::nullopt, 4.1));

    CheckoutId checkout;
    const PosCustomer nobody;
    const std::string first = checkout.idFor(cart.revision(), nobody);
    EXPECT_EQ(first.size(), 24u);
    EXPECT_EQ(checkout.idFor(cart.revision(), nobody), first);  // a failed checkout, repeated
    const OrderCreate order = posOrderCreate(cart.lines(), nobody, "s1", first);
    const ordered_json json = ordered_json::parse(Json(order.toJson()).dump());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "id", "customerName", "shippingNote", "customerPhone", "customerEmail", "customerNote",
                        "customerIp", "shippingAddress", "shippingCity", "shippingState", "shippingCountry",
                        "shippingType", "shippingMethodId", "trackingCode", "paymentMethodId", "items", "internalNote",
                        "tags", "subtotal", "shippingPrice", "total", "manualTotal", "discount", "coupon", "storeId",
                        "source", "status", "paymentStatus", "deliveryStatus", "customFields", "metadata", "references"}));
    EXPECT_TRUE(json["customerName"].is_null() && json["customerPhone"].is_null() && json["customerNote"].is_null());
    EXPECT_EQ(json["shippingType"], "store");
    EXPECT_EQ(json["status"], "draft");
    EXPECT_EQ(json["paymentStatus"], "unpaid");
    EXPECT_EQ(json["deliveryStatus"], "pending");
    EXPECT_EQ(json["subtotal"].dump(), "45.1");
    EXPECT_EQ(json["total"].dump(), "45.1");
    EXPECT_EQ(json["shippingPrice"], 0);
    EXPECT_EQ(json["discount"], 0);
    EXPECT_EQ(json["metadata"], ordered_json::object());
    ASSERT_EQ(json["items"].size(), 2u);
    EXPECT_TRUE(json["items"][0]["sku"].is_null());
    EXPECT_EQ(json["items"][0]["quantity"], 3);

    const PosCustomer salim{QStringLiteral("0550 00 00 00 "), QStringLiteral("Salim"), QString()};
    EXPECT_EQ(posOrderCreate(cart.lines(), salim, "s1", first).customerPhone, "0550 00 00 00 ");  // as typed
    const std::string edited = checkout.idFor(cart.revision(), salim);
    EXPECT_NE(edited, first);  // a customer edit
    cart.add(shirt);
    const std::string grown = checkout.idFor(cart.revision(), salim);
    EXPECT_NE(grown, edited);  // a cart edit
    checkout.settled();
    EXPECT_NE(checkout.idFor(cart.revision(), salim), grown);  // after a success
}

}  // namespace
}  // namespace selvo::ui::pos
