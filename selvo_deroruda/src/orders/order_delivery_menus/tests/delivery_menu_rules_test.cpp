#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_courier.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_return_risk.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/other_couriers.h"
#include "selvo/delivery/zimou/zimou_service.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menu_rules.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/tests/delivery_menus_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace selvo::ui::testing {

using namespace delivery_menus;

namespace {

std::vector<Order> plain(const OrderRefs& orders)
{
    std::vector<Order> out;
    for (const OrderRef& o : orders)
        out.push_back(*o);
    return out;
}

std::vector<std::string> namesOf(const std::vector<CourierMenuEntry>& entries)
{
    std::vector<std::string> out;
    for (const CourierMenuEntry& e : entries)
        out.push_back(e.objectName.toStdString());
    return out;
}

std::vector<std::string> idsOf(const OrderRefs& orders)
{
    std::vector<std::string> out;
    for (const OrderRef& o : orders)
        out.push_back(o->id);
    return out;
}

}  // namespace

TEST(DeliveryMenuRules, CourierLinkNeedsTheCourierAndANonEmptyId)
{
    struct Case {
        const char* name;
        ordered_json changes;
        LinkId courier;
        bool linked;
    } cases[] = {
        {"no delivery", {}, ecotrackTrackingId, false},
        {"ecotrack tracking", linked("ecotrack", {{"tracking", "E1"}}), ecotrackTrackingId, true},
        {"empty tracking", linked("ecotrack", {{"tracking", ""}}), ecotrackTrackingId, false},
        {"null tracking", linked("ecotrack", {{"tracking", nullptr}}), ecotrackTrackingId, false},
        {"no payload", {{"metadata", {{"delivery", {{"service", "ecotrack"}}}}}}, ecotrackTrackingId, false},
        {"sent to yalidine", linked("yalidine", {{"tracking", "Y1"}}), ecotrackTrackingId, false},
        {"zr parcel", linked("zrexpress", {{"parcelId", "Z1"}}), zrexpressParcelId, true},
        {"zr without parcel id", linked("zrexpress", {{"trackingNumber", "T1"}}), zrexpressParcelId, false},
        {"mdm tracking id", linked("mdmExpress", {{"trackingId", "M1"}}), mdmExpressTrackingId, true},
        {"maystro order id", linked("maystroDelivery", {{"orderId", "9"}}), maystroDeliveryOrderId, true},
        {"maystro under another key", linked("maystro", {{"orderId", "9"}}), maystroDeliveryOrderId, false},
        {"malformed delivery", {{"metadata", {{"delivery", "ecotrack"}}}}, ecotrackTrackingId, false},
        {"tracking of another type", linked("ecotrack", {{"tracking", 7}}), ecotrackTrackingId, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isLinkedBy(c.courier, *makeOrder("o1", c.changes)), c.linked) << c.name;
}

TEST(DeliveryMenuRules, SelectionResolutions)
{
    const OrderRef oldA = makeOrder("a");
    const OrderRef newA = makeOrder("a", linked("ecotrack", {{"tracking", "E1"}}));
    const OrderRef b = makeOrder("b");
    const OrderRef c = makeOrder("c");
    const OrderRefs selected = {oldA, b, c};

    // Without a list the selected copies stand; with one, the visible copy replaces.
    EXPECT_EQ(latestCopies(selected, std::nullopt), selected);
    EXPECT_EQ(latestCopies(selected, OrderRefs{newA, c}), (OrderRefs{newA, b, c}));
    EXPECT_EQ(idsOf(selectedOrdersWith(ecotrackTrackingId, selected, OrderRefs{newA})), std::vector<std::string>{"a"});
    EXPECT_EQ(idsOf(selectedOrdersWithout(ecotrackTrackingId, selected, OrderRefs{newA})),
              (std::vector<std::string>{"b", "c"}));
    // Visible-only keeps selection order and drops what the list does not show.
    EXPECT_EQ(visibleOnly(selected, OrderRefs{c, newA}), (OrderRefs{newA, c}));
    EXPECT_TRUE(visibleOnly(selected, std::nullopt).empty());
    // A list holding an id twice: the latest copy is the last, visible-only the first.
    const OrderRef otherA = makeOrder("a", {{"customerName", "Second"}});
    EXPECT_EQ(latestCopies({oldA}, OrderRefs{newA, otherA}).front(), otherA);
    EXPECT_EQ(visibleOnly({oldA}, OrderRefs{newA, otherA}).front(), newA);
}

TEST(DeliveryMenuRules, SendingLeavesOutOrdersOfAnotherCourier)
{
    const OrderRefs selected = {makeOrder("fresh"), makeOrder("yal", linked("yalidine", {{"tracking", "Y"}})),
                                makeOrder("eco", linked("ecotrack", {{"tracking", "E"}})),
                                makeOrder("ecoEmpty", linked("ecotrack", {{"tracking", ""}}))};
    const SendSelection split = ordersToSend("ecotrack", ecotrackTrackingId, selected, std::nullopt);
    EXPECT_EQ(idsOf(split.orders), (std::vector<std::string>{"fresh", "ecoEmpty"}));
    EXPECT_EQ(split.linkedElsewhere, 1u);
    // Every selected order linked to the courier: nothing to send, nothing left out.
    const SendSelection none = ordersToSend("ecotrack", ecotrackTrackingId, {selected[2]}, std::nullopt);
    EXPECT_TRUE(none.orders.empty());
    EXPECT_EQ(none.linkedElsewhere, 0u);
}

// A courier's sends follow its integration; its cancel of links shows only while
// a selected order (the list's copy when it shows one) is linked to it.
TEST(DeliveryMenuRules, SelectionEntriesFollowActiveIntegrationsAndLinks)
{
    const ordered_json zrMaystro = {{"yalidine", courier("yalidine")}, {"ecotrack", courier("ecotrack", {{"active", false}})},
                                    {"zrexpress", courier("zrexpress")}, {"maystroDelivery", courier("maystroDelivery")}};
    const ordered_json ecotrackMdm = {{"ecotrack", courier("ecotrack")}, {"mdmExpress", courier("mdmExpress")},
                                      {"zimou", courier("zimou")}};
    const OrderRef fresh = makeOrder("a");
    const OrderRef toZr = makeOrder("b", linked("zrexpress", {{"parcelId", "Z1"}}));
    const OrderRef toMaystro = makeOrder("c", linked("maystroDelivery", {{"orderId", "9"}}));
    const OrderRef toEcotrack = makeOrder("d", linked("ecotrack", {{"tracking", "E1"}}));
    const OrderRef toMdm = makeOrder("e", linked("mdmExpress", {{"trackingId", "M1"}}));
    struct Case {
        const char* name;
        ordered_json integrations;
        OrderRefs selected;
        std::optional<OrderRefs> visible;
        std::vector<std::string> entries;
    } cases[] = {
        {"none", ordered_json::object(), {toZr}, std::nullopt, {}},
        {"zr and maystro, nothing linked", zrMaystro, {fresh}, std::nullopt,
         {"sendToYalidine", "sendToZrexpress", "sendToMaystro"}},
        {"zr and maystro, one linked to each", zrMaystro, {fresh, toZr, toMaystro}, std::nullopt,
         {"sendToYalidine", "cancelLinkZrexpress", "sendToZrexpress", "cancelLinkMaystro", "sendToMaystro"}},
        {"zr and maystro, linked to zr only", zrMaystro, {toZr}, std::nullopt,
         {"sendToYalidine", "cancelLinkZrexpress", "sendToZrexpress", "sendToMaystro"}},
        {"linked to an ecotrack that is off", zrMaystro, {toEcotrack}, std::nullopt,
         {"sendToYalidine", "sendToZrexpress", "sendToMaystro"}},
        {"ecotrack, mdm and zimou, nothing linked", ecotrackMdm, {fresh}, std::nullopt,
         {"sendToEcotrack", "sendToZimou", "sendToMdmExpress"}},
        {"ecotrack, mdm and zimou, both linked", ecotrackMdm, {toEcotrack, toMdm}, std::nullopt,
         {"sendToEcotrack", "cancelLinkEcotrack", "sendToZimou", "sendToMdmExpress", "cancelLinkMdmExpress"}},
        // The list's copy counts: the link cancelled meanwhile leaves no cancel.
        {"the list's copy unlinked", ecotrackMdm, {toMdm}, OrderRefs{makeOrder("e")},
         {"sendToEcotrack", "sendToZimou", "sendToMdmExpress"}},
        {"the list's copy linked", ecotrackMdm, {makeOrder("d")}, OrderRefs{toEcotrack},
         {"sendToEcotrack", "cancelLinkEcotrack", "sendToZimou", "sendToMdmExpress"}},
    };
    const std::vector<CourierDescriptor> couriers = knownCouriers();
    for (const Case& c : cases) {
        const Store store = storeWith(c.integrations);
        EXPECT_EQ(namesOf(selectionEntries(nullptr, couriers, store, c.selected, c.visible)), c.entries) << c.name;
    }
}

TEST(DeliveryMenuRules, RowEntriesBySentState)
{
    const Store couriers = storeWith({{"noest", courier("noest")},
                                      {"zimou", courier("zimou", {{"silentMode", true}})},
                                      {"mdmExpress", courier("mdmExpress")},
                                      {"orderdz", courier("orderdz", {{"active", false}})}});
    const Store mdmOff = storeWith({{"mdmExpress", courier("mdmExpress", {{"active", false}})}});
    const Store none = storeWith(ordered_json::object());
    const std::vector<std::string> sends = {"rowSendNoest", "rowSendZimou", "rowSendMdmExpress"};
    struct Case {
        const char* name;
        ordered_json changes;
        const Store* store;
        std::vector<std::string> entries;
    } cases[] = {
        {"unsent", {}, &couriers, sends},
        {"unsent, no courier", {}, &none, {}},
        {"unsent, no store", {}, nullptr, {}},
        {"ecotrack data without the integration", linked("ecotrack", {{"tracking", "E"}}), &none,
         {"rowPrintEcotrack", "rowOpenEcotrack", "rowReturnRisk", "rowCancelEcotrack"}},
        {"yalidine and ecomanager",
         {{"metadata", {{"delivery", {{"service", "yalidine"}, {"payload", {{"tracking", "Y"}}}}}, {"ecomanager", {{"id", 4}}}}}},
         &none,
         {"rowPrintYalidine", "rowCancelYalidine", "rowOpenEcomanager", "rowCancelEcomanager"}},
        {"mdm sent, integration off", linked("mdmExpress", {{"trackingId", "M"}}), &mdmOff, {}},
        {"mdm sent", linked("mdmExpress", {{"trackingId", "M"}}), &couriers, {"rowCopyMdmTracking", "rowCancelMdmExpress"}},
        {"zr payload without parcel id", linked("zrexpress", {{"trackingNumber", "T"}}), &couriers, {}},
        {"noest", linked("noest", {{"tracking", "N"}}), &couriers, {"rowPrintNoest", "rowOpenNoest", "rowCancelNoest"}},
        {"procolis", linked("procolis", {{"tracking", "P"}}), &none, {"rowCancelProcolis"}},
        {"link cancelled", {{"metadata", {{"delivery", nullptr}}}}, &couriers, sends},
    };
    const std::vector<CourierDescriptor> registered = knownCouriers();
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(rowEntries(nullptr, registered, *makeOrder("o1", c.changes), c.store)), c.entries) << c.name;
}

TEST(DeliveryMenuRules, LabelNumbersOncePerValue)
{
    const OrderRefs eco = {makeOrder("a", linked("ecotrack", {{"tracking", "E7"}})),
                           makeOrder("b", linked("ecotrack", {{"tracking", "E8"}})),
                           makeOrder("c", linked("ecotrack", {{"tracking", "E7"}}))};
    EXPECT_EQ(labelNumbers(plain(eco), ecotrackTrackingId), (std::vector<std::string>{"E7", "E8"}));
    ordered_json fallback = linked("zrexpress", {{"parcelId", "P1"}});
    fallback["trackingCode"] = "ZR-55";
    const OrderRefs zr = {makeOrder("a", fallback), makeOrder("b", linked("zrexpress", {{"parcelId", "P2"}})),
                          makeOrder("c", linked("zrexpress", {{"parcelId", "P3"}, {"trackingNumber", "T3"}}))};
    EXPECT_EQ(labelNumbers(plain(zr), zrexpressTrackingNumber), (std::vector<std::string>{"ZR-55", "T3"}));
}

TEST(DeliveryMenuRules, ReturnRiskFigures)
{
    struct Case {
        std::optional<EcotrackScore> score;
        std::int64_t total;
        int percentage;
        RiskLevel level;
    } cases[] = {
        {EcotrackScore{4, 4}, 8, 50, RiskLevel::high},   {EcotrackScore{6, 2}, 8, 25, RiskLevel::medium},
        {EcotrackScore{5, 2}, 7, 29, RiskLevel::medium}, {EcotrackScore{9, 1}, 10, 10, RiskLevel::low},
        {EcotrackScore{1, 1}, 2, 50, RiskLevel::high},   {EcotrackScore{7, 2}, 9, 22, RiskLevel::low},
        {EcotrackScore{2, 1}, 3, 33, RiskLevel::medium}, {EcotrackScore{1, 7}, 8, 88, RiskLevel::high},
        {std::nullopt, 0, 0, RiskLevel::low},            {EcotrackScore{0, 0}, 0, 0, RiskLevel::low},
        // counts of a courier's answer whose sum leaves 64 bits: the total stops at the end
        {EcotrackScore{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
         std::numeric_limits<std::int64_t>::max(), 50, RiskLevel::high},
    };
    for (const Case& c : cases) {
        const RiskFigures f = riskFigures(c.score);
        EXPECT_EQ(f.hasData, c.score.has_value());
        EXPECT_EQ(f.total, c.total);
        EXPECT_EQ(f.percentage, c.percentage) << c.total;
        EXPECT_EQ(f.level, c.level) << c.percentage;
    }
}

TEST(DeliveryMenuRules, ReturnRiskPhones)
{
    const OrderRef row = makeOrder("row", {{"customerPhone", "0777000000"}});
    const OrderRefs selected = {makeOrder("a", {{"customerPhone", "0550"}}), makeOrder("b", {{"customerPhone", ""}}),
                                makeOrder("c", {{"customerPhone", nullptr}}), makeOrder("d", {{"customerPhone", "0550"}}),
                                makeOrder("e", {{"customerPhone", "0661"}})};
    EXPECT_EQ(riskPhones(selected, *row), (std::vector<std::string>{"0550", "0661"}));
    EXPECT_EQ(riskPhones({}, *row), std::vector<std::string>{"0777000000"});
    EXPECT_TRUE(riskPhones({}, *makeOrder("x", {{"customerPhone", ""}})).empty());
}

TEST(DeliveryMenuRules, ZimouDirectSend)
{
    struct WilayaCase {
        ordered_json state;
        std::optional<int> wilaya;
    } wilayas[] = {{"5", 5}, {"31", 31}, {"58", 58}, {"59", std::nullopt}, {"0", std::nullopt},
                   {"Alger", std::nullopt}, {"", std::nullopt}, {nullptr, std::nullopt}};
    for (const WilayaCase& c : wilayas)
        EXPECT_EQ(zimouDirectWilaya(*makeOrder("o", {{"shippingState", c.state}})), c.wilaya) << c.state.dump();

    const ordered_json item = {{"productId", "p"}, {"productName", "Robe"}, {"quantity", 3}, {"price", 100}};
    ordered_json lines = ordered_json::array({item, item, item});
    lines[1]["productName"] = "Foulard";
    const Json one = zimouDirectBody(
        *makeOrder("o9", {{"customerName", "Yasmine"}, {"items", lines}, {"total", 2500.75}}), 5, "No name");
    EXPECT_EQ(one["client_first_name"], Json("Yasmine"));
    EXPECT_EQ(one["client_last_name"], Json("Yasmine"));
    EXPECT_EQ(one["destination_id"], Json(5));
    EXPECT_EQ(one["quantity"], Json(3));
    EXPECT_EQ(one["price"], Json(2500));
    EXPECT_EQ(one["product"], Json("Robe, Foulard, Robe"));
    EXPECT_EQ(one["name"], Json("o9"));

    const Json three = zimouDirectBody(*makeOrder("o", {{"customerName", "Amina Ben Ali"}}), 16, "No name");
    EXPECT_EQ(three["client_first_name"], Json("Amina"));
    EXPECT_EQ(three["client_last_name"], Json("Ali"));
    const Json nameless = zimouDirectBody(*makeOrder("o", {{"customerName", nullptr}, {"customerPhone", nullptr}}), 16,
                                          "Sans nom");
    EXPECT_EQ(nameless["client_first_name"], Json("Sans nom"));
    EXPECT_EQ(nameless["client_last_name"], Json(""));
    EXPECT_TRUE(nameless["client_phone"].isNull());
}

TEST(DeliveryMenuRules, AddressesAndAnswers)
{
    EXPECT_TRUE(isWebUrl(QUrl("https://eco.example/labels/1.pdf")));
    EXPECT_TRUE(isWebUrl(QUrl("http://127.0.0.1/labels/1")));
    for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "ftp://x.example/a", "labels/1.pdf", ""})
        EXPECT_FALSE(isWebUrl(QUrl(refused))) << refused;
    EXPECT_EQ(webAddress("https://eco.example/", "/validation/orders"), QUrl("https://eco.example/validation/orders"));
    EXPECT_TRUE(webAddress("file:///tmp", "/orders").isEmpty());

    EXPECT_EQ(ecotrackDeleteManyCounts(Json::parse(R"({"results":[]})")).succeeded, 0);
    const CourierUnlinkCounts counts = ecotrackDeleteManyCounts(Json::parse(R"({"summary":{"succeeded":3,"failed":1}})"));
    EXPECT_EQ(counts.succeeded, 3);
    EXPECT_EQ(counts.failed, 1);
    EXPECT_EQ(ecotrackDeleteManyCounts(Json::parse(R"({"summary":"done"})")).failed, 0);
}

TEST(DeliveryMenuRules, EcomanagerUnlinkPutsItsEntryFirst)
{
    const OrderRef order = makeOrder("o1", {{"metadata",
                                             {{"ecomanager", {{"id", 4}}},
                                              {"note", "keep"},
                                              {"history", {{{"code", "order.attach:ecomanager"}}}}}}});
    const OrderUpdate update = ecomanagerUnlinkUpdate(*order, "Ecomanager link cancelled successfully", "u1");
    ASSERT_TRUE(update.metadata);
    const JsonMap& m = *update.metadata;
    EXPECT_TRUE(m["ecomanager"].isNull());
    EXPECT_EQ(m["note"], Json("keep"));
    const Json history = m["history"];
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.at(0)["code"], Json("order.detach:ecomanager"));
    EXPECT_EQ(history.at(0)["userId"], Json("u1"));
    EXPECT_EQ(history.at(0)["status"], Json("accepted"));
    EXPECT_EQ(history.at(1)["code"], Json("order.attach:ecomanager"));
    EXPECT_EQ(update.storeId, std::optional<std::string>("s1"));
}

}  // namespace selvo::ui::testing
