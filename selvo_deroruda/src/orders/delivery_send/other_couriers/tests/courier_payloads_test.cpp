// The pure parts: Zimou packages and marks, the Ecomanager payload and answers,
// the Noest request and station table, the failure sorter.
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_payload.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_request.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_stations.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_package.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"

#include "selvo/core/http_types.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/validation_exception.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;

Order orderOf(const ordered_json& changes)
{
    ordered_json order = {{"id", "o3201"}, {"storeId", "s1"}, {"total", 2400}, {"subtotal", 2400},
                          {"calculatedTotal", 2400}, {"createdAt", "2026-05-01T10:00:00.000Z"},
                          {"updatedAt", "2026-05-01T10:00:00.000Z"}, {"items", ordered_json::array()}, {"status", "accepted"},
                          {"deliveryStatus", "pending"}, {"paymentStatus", "unpaid"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        order[it.key()] = it.value();
    return parseModel<Order>(order.dump());
}

const ZimouTexts kZimouTexts{QStringLiteral("Customer"), QStringLiteral("Order from store")};

TEST(ZimouPackage, NamesSummariesAndQuantities)
{
    const struct {
        std::optional<std::string> name;
        const char *first, *last;
    } names[] = {{"Amina Ben Ali", "Amina", "Ali"}, {"Amina", "Amina", "Amina"}, {std::nullopt, "Customer", "Customer"},
                 {"", "", ""}, {"Amina  Ali", "Amina", "Ali"}, {"Amina ", "Amina", ""}};
    for (const auto& c : names) {
        const ZimouNames n = zimouNames(c.name, kZimouTexts.customer);
        EXPECT_EQ(n.first, c.first) << c.name.value_or("<none>");
        EXPECT_EQ(n.last, c.last) << c.name.value_or("<none>");
    }
    const Order order = orderOf({{"items",
                                  {{{"productId", "p1"}, {"productName", "Robe kabyle brodée main"}, {"variantPath", "M/Rouge"},
                                    {"offerName", "2+1"}, {"quantity", 6000.7}, {"price", 1}},
                                   {{"productId", "p2"}, {"productName", "Foulard"}, {"quantity", 7000}, {"price", 1}}}}});
    EXPECT_EQ(zimouObservation(order, kZimouTexts.orderFromStore), "Robe kabyle brodée m... M/Rouge (2+1), Foulard  ");
    EXPECT_EQ(zimouQuantity(order), 10000);
    EXPECT_EQ(zimouQuantity(orderOf({})), 1);
    const Order huge = orderOf({{"items",
                                 {{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 9223372036854775807LL}, {"price", 1}},
                                  {{"productId", "p2"}, {"productName", "Foulard"}, {"quantity", 2}, {"price", 1}}}}});
    EXPECT_EQ(zimouQuantity(huge), 10000);
    EXPECT_EQ(zimouObservation(orderOf({}), kZimouTexts.orderFromStore), "Order from store");
}

TEST(ZimouPackage, SendBodyKeepsKeyOrderAndNulls)
{
    const Order order = orderOf({{"customerName", "Amina Ali"}, {"customerPhone", "0555"}, {"total", 2499.9},
                                 {"shippingState", "07"}, {"shippingAddress", ""}});
    ZimouForm form = zimouInitialForm(order, kZimouTexts);
    EXPECT_EQ(form.wilayaId, 7);
    EXPECT_EQ(form.price, 2499);
    EXPECT_EQ(form.address, "unknown");
    form.weight = 0;
    form.length = 30;
    form.width = 0;
    form.height = 0;
    form.canBeOpened = true;
    form.freeDelivery = true;
    const OrderedJson body = *zimouSendBody(order, form, "Biskra", "Tolga");
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "name", "client_last_name", "client_first_name", "client_phone",
                                              "address", "order_id", "price", "free_delivery", "delivery_type", "wilaya",
                                              "commune", "can_be_opened", "client_phone2", "quantity_items",
                                              "observation", "weight", "volumetric"}));
    EXPECT_EQ(body["price"], "2499");
    EXPECT_EQ(body["free_delivery"], "1");
    EXPECT_EQ(body["can_be_opened"], true);
    EXPECT_TRUE(body["client_phone2"].is_null());
    EXPECT_TRUE(body["weight"].is_null());
    EXPECT_EQ(body["volumetric"], (OrderedJson{{"length", 30}, {"width", nullptr}, {"height", nullptr}}));
    form.length = 0;
    EXPECT_TRUE((*zimouSendBody(order, form, "Biskra", "Tolga"))["volumetric"].is_null());
    const struct {
        int type;
        const char* wire;
    } types[] = {{2, "Express"}, {3, "point relais"}, {11, "Flexible"}, {5, "Express"}};
    for (const auto& t : types)
        EXPECT_EQ(zimouDeliveryTypeWire(t.type), t.wire);
}

TEST(ZimouPackage, BulkPackageNeedsAKnownWilayaAndMarksMergeInPlace)
{
    const std::vector<ZimouState> states{{16, "Alger"}, {31, "Oran"}};
    for (const char* state : {"16", "016"}) {
        const auto package = buildZimouPackage(orderOf({{"shippingState", state}}), states, kZimouTexts);
        ASSERT_TRUE(package) << state;
        EXPECT_EQ((*package)["wilaya"]->get<std::string>(), "Alger");
        EXPECT_EQ((*package)["commune"]->get<std::string>(), "Alger");
        EXPECT_EQ((*package)["delivery_type"]->get<std::string>(), "2");
    }
    // No guessed wilaya: absent, a name, or one the courier did not list.
    for (const auto& state : {ordered_json(nullptr), ordered_json("Oran"), ordered_json("7")})
        EXPECT_FALSE(buildZimouPackage(orderOf({{"shippingState", state}}), states, kZimouTexts)) << state.dump();

    const Json metadata(OrderedJson{{"displayId", 12}, {"zimou", {{"status", "failed"}}}, {"note", "x"}});
    const QDateTime at(QDate(2026, 5, 1), QTime(10, 0, 0, 120));
    const OrderedJson merged = *zimouMarkedMetadata(metadata, zimouMark("TR-1", at));
    EXPECT_EQ(merged.begin().key(), "displayId");
    EXPECT_EQ(std::next(merged.begin()).key(), "zimou");
    EXPECT_EQ(merged["zimou"], (OrderedJson{{"status", "sent"}, {"tracking_id", "TR-1"}, {"tracking_code", "TR-1"},
                                            {"sent_at", "2026-05-01T10:00:00.120"}}));
    EXPECT_EQ(merged["note"], "x");
    EXPECT_EQ(zimouHeldBy(orderOf({{"metadata", merged}})), "TR-1");
    EXPECT_FALSE(zimouHeldBy(orderOf({{"metadata", *metadata}})));
    EXPECT_EQ(zimouTrackingOf(Json(OrderedJson{{"tracking_code", "C-9"}})), "C-9");
    EXPECT_EQ(zimouTrackingOf(Json(OrderedJson{{"id", 7}, {"tracking_code", "C-9"}})), "7");
}

// Zimou's ids and texts arrive as texts or numbers: read as they are (no
// trim), numbers as written, an empty text as none. The tracking takes the
// next key, the mark says "sent", the bulk rows match orders by the exact id
// and tell a failure's message, else its error, else the generic text.
TEST(ZimouPackage, IdsAndTextsOfTheAnswers)
{
    const struct {
        ordered_json value;
        std::optional<std::string> tracking;  // zimouTrackingOf {"tracking_id": value}
        std::string heldBy;                   // zimouHeldBy of a mark with that tracking
    } ids[] = {
        {"TR-1", "TR-1", "TR-1"},
        {" TR-1 ", " TR-1 ", " TR-1 "},
        {"", std::nullopt, "sent"},
        {42, "42", "42"},
        {4.5, "4.5", "4.5"},
        {true, std::nullopt, "sent"},
        {nullptr, std::nullopt, "sent"},
        {ordered_json::object(), std::nullopt, "sent"},
    };
    for (const auto& c : ids) {
        EXPECT_EQ(zimouTrackingOf(Json(OrderedJson{{"tracking_id", c.value}})), c.tracking) << c.value.dump();
        const ordered_json mark = {{"status", "sent"}, {"tracking_id", c.value}};
        EXPECT_EQ(zimouHeldBy(orderOf({{"metadata", {{"zimou", mark}}}})), c.heldBy) << c.value.dump();
    }
    // An empty tracking gives way to the next key.
    EXPECT_EQ(zimouTrackingOf(Json(OrderedJson{{"tracking_id", ""}, {"id", 7}})), "7");

    const struct {
        bool refused;  // the entry comes in "failed", else in "created"
        ordered_json entry;
        bool matched;  // it names the row of order "12"
        std::optional<std::string> failure;
    } rows[] = {
        {false, {{"order_id", "12"}}, true, std::nullopt},
        {false, {{"order_id", 12}}, true, std::nullopt},
        {false, {{"order_id", " 12"}}, false, std::nullopt},
        {false, {{"order_id", ""}}, false, std::nullopt},
        {true, {{"order_id", "12"}, {"message", "Bad phone"}, {"error", "E"}}, true, "Bad phone"},
        {true, {{"order_id", "12"}, {"message", 5}}, true, "5"},
        {true, {{"order_id", "12"}, {"error", "E"}}, true, "E"},
        {true, {{"order_id", "12"}, {"message", ""}, {"error", "E"}}, true, "E"},
        {true, {{"order_id", "12"}, {"message", ""}}, true, "failed"},
        {true, {{"order_id", "12"}, {"message", nullptr}}, true, "failed"},
    };
    const i18n::TranslationProvider provider;
    const i18n::Translations& texts = provider.current();
    for (const auto& c : rows) {
        std::vector<ZimouBulkRow> bulk{{.order = orderOf({{"id", "12"}})}};
        BulkHandoverResult result;
        (c.refused ? result.failed : result.created).push_back(Json(c.entry));
        const ZimouBulkCounts counts = applyZimouResult(bulk, result, 1);
        EXPECT_EQ(bulk[0].isSent, c.matched && !c.refused) << c.entry.dump();
        EXPECT_EQ(counts.created + counts.failed, c.matched ? 1 : 0) << c.entry.dump();
        const std::optional<QString> failure =
            !c.failure                 ? std::nullopt
            : *c.failure == "failed" ? std::optional(texts.ordersView().dialogs().bulk().sendFailed())
                                     : std::optional(QString::fromStdString(*c.failure));
        EXPECT_EQ(bulk[0].errorMessage ? std::optional(bulk[0].errorMessage->in(texts)) : std::nullopt, failure)
            << c.entry.dump();
    }
}

// The order's own commune among the courier's: its city as a position in the
// wilaya's list or as a name, only for the order's own wilaya, never a far name.
TEST(ZimouPackage, OrdersOwnCommuneAmongTheCouriers)
{
    const std::vector<ZimouCity> cities{{1601, "Alger Centre", 16, {}, {}}, {1602, "Bab El Oued", 16, {}, {}},
                                        {1605, "Bir Mourad Raïs", 16, {}, {}}};
    const struct {
        ordered_json state, city;
        std::int64_t wilaya;
        std::optional<std::int64_t> commune;
    } cases[] = {
        {"16", "3", 16, 1601},                 // third of Algiers' list: Alger Centre
        {"16", "4", 16, 1602},                 // Bab El Oued
        {"16", "bab el oued", 16, 1602},       // a name, case aside
        {"16", "Bir Mourad Rais", 16, 1605},   // accents aside
        {"16", "Bab El Ouad", 16, 1602},       // nearly the same spelling
        {"16", "Baraki", 16, std::nullopt},    // not listed by the courier
        {"16", "1", 16, std::nullopt},         // Ain Benian: not listed either
        {"16", "3", 7, std::nullopt},          // another wilaya than the order's
        {"16", nullptr, 16, std::nullopt},     // no city
        {"16", "0", 16, std::nullopt},         // no position 0
        {"16", "900", 16, std::nullopt},       // past the list
        {nullptr, "3", 16, std::nullopt},      // no wilaya on the order
    };
    for (const auto& c : cases)
        EXPECT_EQ(zimouCommuneOf(orderOf({{"shippingState", c.state}, {"shippingCity", c.city}}), c.wilaya, cities), c.commune)
            << c.state.dump() << " " << c.city.dump() << " " << c.wilaya;
}

TEST(EcomanagerPayload, DefaultPayloadFromTheOrder)
{
    const Order order = orderOf({{"customerPhone", "0555"}, {"shippingState", "9"}, {"shippingCity", "Ouled Yaich"},
                                 {"shippingPrice", 399.5}, {"discount", 150.5}, {"shippingType", "store"},
                                 {"customerNote", ""}, {"shippingNote", "Sonner"}, {"customerEmail", ""},
                                 {"metadata", {{"customerEmail", "a@b.dz"}, {"customerPhone2", 661}}},
                                 {"items", {{{"productId", "p1"}, {"quantity", 2}, {"price", 1999.5}, {"productName", "A"}},
                                            {{"productId", "p2"}, {"sku", ""}, {"quantity", 1}, {"price", 10}, {"productName", "B"}}}}});
    const OrderedJson p = *buildDefaultEcomanagerPayload(order);
    EXPECT_EQ(p["full_name"], "unknown");
    EXPECT_EQ(p["products"], (OrderedJson{{{"sku", "p1"}, {"quantity", 2}, {"price", 2000}},
                                          {{"sku", ""}, {"quantity", 1}, {"price", 10}}}));
    EXPECT_EQ(p["is_stopdesk"], true);
    EXPECT_EQ(p["telephone_2"], "661");
    EXPECT_EQ(p["note"], "Sonner");
    EXPECT_EQ(p["email"], "a@b.dz");
    EXPECT_EQ(p["wilaya"], "09");
    EXPECT_EQ(p["commune"], "Ouled Yaich");
    EXPECT_EQ(p["total_shipping"], 400);
    EXPECT_EQ(p["total_discount"], 151);
    const OrderedJson bare = *buildDefaultEcomanagerPayload(orderOf({{"customerName", ""}, {"discount", 0.0}}));
    EXPECT_EQ(bare["full_name"], "");
    for (const char* key : {"total_shipping", "total_discount", "wilaya", "note", "email", "address"})
        EXPECT_FALSE(bare.contains(key)) << key;
    const struct {
        const char *in, *out;
    } codes[] = {{"5", "05"}, {"16", "16"}, {"007", "07"}, {"123", "123"}, {"-3", "-3"}, {"Blida", "Blida"}};
    for (const auto& c : codes)
        EXPECT_EQ(ecomanagerCode(c.in), c.out) << c.in;
}

TEST(EcomanagerPayload, EditedOrderLinesAndKeyCleanUp)
{
    EcomanagerOrder edited{.fullName = "Amina", .telephone = "0555", .telephone2 = "", .wilaya = "16",
                           .sourceOrderId = "o1", .sourceOrderNumber = "o1"};
    const OrderedJson p = *edited.toPayload();
    EXPECT_EQ(p["products"], OrderedJson::array());
    EXPECT_EQ(p["total_shipping"], 0);
    EXPECT_EQ(p["total_discount"], 0);
    EXPECT_FALSE(p.contains("telephone_2"));
    EXPECT_EQ(p["wilaya"], "16");

    const Order order = orderOf({{"items", {{{"productId", "p9"}, {"quantity", 1}, {"price", 5}, {"productName", "A"}}}}});
    const auto lines = extractEcomanagerProducts(
        Json(OrderedJson{{"products", {{{"sku", 5}, {"quantity", " 3 "}, {"price", "1200.6"}}, 7,
                                       {{"sku", "x"}, {"quantity", "many"}}}}}),
        order);
    EXPECT_EQ(lines, (std::vector<EcomanagerOrderProduct>{{"5", 3, 1201}, {"x", 0, 0}}));
    for (const auto& none : {OrderedJson::object(), OrderedJson{{"products", OrderedJson::array()}},
                             OrderedJson{{"products", {1, 2}}}})
        EXPECT_EQ(extractEcomanagerProducts(Json(none), order), (std::vector<EcomanagerOrderProduct>{{"p9", 1, 5}}));

    const auto cleaned = mapEcomanagerValidationErrors(Json(OrderedJson{{"orders.0.payload.telephone", {"Bad"}},
                                                                         {"orders.12.payload.products.1.sku", {"S"}},
                                                                         {"payload.wilaya", "W"},
                                                                         {"orders.0.orderId", nullptr},
                                                                         {"full_name", {"N1", "N2"}}}));
    const LaravelValidationError::FieldErrors expected{{"telephone", {"Bad"}}, {"products.1.sku", {"S"}},
                                                       {"wilaya", {"W"}}, {"orderId", {}}, {"full_name", {"N1", "N2"}}};
    EXPECT_EQ(cleaned, expected);
    EXPECT_TRUE(mapEcomanagerValidationErrors(Json(OrderedJson::array())).empty());
    EXPECT_THROW((void)readEcomanagerResults(Json(OrderedJson{{"results", "x"}})), std::exception);
    EXPECT_TRUE(readEcomanagerResults(Json(OrderedJson::object())).successes.empty());
}

TEST(NoestParcel, RequestAndStations)
{
    const Order order = orderOf({{"shippingState", "16"}, {"shippingCity", "3"}, {"total", 2500},
                                 {"items", {{{"productId", "p1"}, {"productName", "Robe kabyle brodée"}, {"variantPath", "M"},
                                             {"quantity", 2}, {"price", 1}},
                                            {{"productId", "p2"}, {"productName", "Foulard"}, {"quantity", 1}, {"price", 1}}}}});
    const NoestOrderCreateRequest r = buildNoestRequest(order);
    EXPECT_EQ(r.client, "Unknown");
    EXPECT_EQ(r.phone, "");  // no phone: the form's required check refuses it
    EXPECT_EQ(r.adresse, "unknown");
    EXPECT_EQ(r.wilayaId, 16);
    EXPECT_FALSE(r.commune.empty());
    EXPECT_EQ(r.stationCode, "16A");
    EXPECT_EQ(r.produit, "Robe kabyle br... (M) x2, Foulard");
    EXPECT_EQ(r.montant, 2500.0);
    EXPECT_EQ(buildNoestRequest(orderOf({{"shippingState", "16"}, {"shippingCity", "999"}})).commune, "unknown");
    EXPECT_EQ(buildNoestRequest(orderOf({{"shippingState", "Alger"}})).wilayaId, 1);

    const NoestOrderCreateRequest moved = noestWithWilaya(r, 9);
    EXPECT_EQ(moved.commune, "");
    EXPECT_EQ(moved.stationCode, "9A");
    EXPECT_EQ(noestWithWilaya(r, 16), r);
    EXPECT_FALSE(noestWithStopDesk(r, 0).stationCode);
    EXPECT_EQ(noestWithStopDesk(r, 1).stationCode, "16A");

    const struct {
        int wilaya;
        std::vector<std::string> codes;
    } cases[] = {{16, {"16A", "16B", "16C", "16D", "16E", "16F", "16G"}},
                 {19, {"19A", "19B", "19C", "19RE"}},
                 {9, {"9A", "9B"}},
                 {50, {}},
                 {0, {}},
                 {59, {}}};
    for (const auto& c : cases) {
        std::vector<std::string> codes;
        for (const auto& s : getNoestStationsByState(c.wilaya))
            codes.push_back(s.code);
        EXPECT_EQ(codes, c.codes) << c.wilaya;
    }
    EXPECT_EQ(noestStations().size(), 78u);
    EXPECT_FALSE(defaultNoestStation(50));
}

TEST(SendFailure, SortedByKindInOrder)
{
    auto sort = [](auto error) { return sortSendFailure(std::make_exception_ptr(error)); };
    EXPECT_EQ(sort(SelvoValidationException({SelvoViolation{"Bad", std::nullopt, std::nullopt}})).messages,
              std::vector<std::string>{"Bad"});
    HttpResponse answer;
    answer.statusCode = 422;
    answer.body = R"({"message":"Invalid","errors":{"phone":["Bad phone"]}})";
    const SendFailure fields = sort(HttpException(HttpException::Kind::BadResponse, "HTTP 422", answer));
    ASSERT_EQ(fields.kind, SendFailureKind::fields);
    EXPECT_EQ(joinTexts(fields.fields->allMessages(), "\n"), "Invalid\nBad phone");
    answer.body = "<html>";
    EXPECT_EQ(sort(HttpException(HttpException::Kind::BadResponse, "HTTP 500", answer)).kind, SendFailureKind::http);
    const SendFailure created = sort(HandoverException(HandoverOutcome::sentNotRecorded, "o1", "sent, not recorded", "T1"));
    EXPECT_TRUE(created.created());
    EXPECT_EQ(created.tracking, "T1");
    EXPECT_FALSE(sort(HandoverException(HandoverOutcome::unknown, "o1", "unknown")).created());
    EXPECT_EQ(sort(DeliveryRefusal("Error!: no")).kind, SendFailureKind::other);

    // What a dialog may show: the server's, the transport's or the courier's words,
    // never a status line or the program's own English.
    answer.statusCode = 500;
    answer.body = "<html>";
    EXPECT_EQ(sort(HttpException(HttpException::Kind::BadResponse, "HTTP 500", answer)).message, std::nullopt);
    answer.body = R"({"message":"Service indisponible"})";
    const SendFailure said = sort(HttpException(HttpException::Kind::BadResponse, "HTTP 500", answer));
    ASSERT_TRUE(said.fields);
    EXPECT_EQ(joinTexts(said.fields->allMessages(), "\n"), "Service indisponible");
    EXPECT_EQ(sort(HttpException(HttpException::Kind::Transport, "Connexion refusée")).message, "Connexion refusée");
    EXPECT_EQ(sort(std::runtime_error("Ecomanager answer does not name the order")).message, std::nullopt);
    EXPECT_EQ(sort(DeliveryRefusal("Error!: no")).message, "Error!: no");
}

}  // namespace
}  // namespace selvo::ui
