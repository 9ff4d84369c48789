// The couriers' endpoints of the stand-in server, for every store:
// /stores/<id>/integrations/<courier>/... below the API, and Noest's own public
// API outside it (/api/public/...). Parcels go into the courier book, which
// answers in each courier's shape and takes the behaviours scripted by tests.
// Ecotrack's deleteMany unlinks the orders of the parcels it deleted, as the
// platform does.
#include "testing/courier_book.h"
#include "testing/stand_in/stand_in_demo_fees.h"
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <regex>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

struct CourierShape {
    std::string name;
    std::string referenceKey;  // the order id inside one parcel body
    std::string bulkKey;       // the list of parcels of a bulk body
    std::function<ordered_json(const std::string& tracking, const std::string& reference)> single;
    std::function<ordered_json(const std::string& tracking, const std::string& reference)> createdRow;
    bool wrapsBulkInData = true;
};

const std::vector<CourierShape>& courierShapes()
{
    static const std::vector<CourierShape> shapes = {
        {"ecotrack", "reference", "orders",
         [](const std::string& t, const std::string&) { return ordered_json{{"success", true}, {"tracking", t}}; },
         [](const std::string& t, const std::string& r) { return ordered_json{{"reference", r}, {"tracking", t}}; }},
        {"yalidine", "order_id", "parcels",
         [](const std::string& t, const std::string& r) {
             return ordered_json{{r, {{"success", true}, {"order_id", r}, {"tracking", t},
                                      {"label", "http://127.0.0.1/labels/" + t + ".pdf"}}}};
         },
         [](const std::string& t, const std::string& r) {
             return ordered_json{{"order_id", r}, {"tracking", t}, {"label", "http://127.0.0.1/labels/" + t + ".pdf"},
                                 {"import_id", 7}};
         }},
        {"zrexpress", "externalId", "parcels",
         [](const std::string& t, const std::string&) { return ordered_json{{"id", t}, {"trackingNumber", "T-" + t}}; },
         [](const std::string& t, const std::string& r) {
             return ordered_json{{"reference", r}, {"externalId", r}, {"parcelId", t}, {"trackingNumber", "T-" + t}};
         }},
        {"maystroDelivery", "externalId", "parcels",
         [](const std::string& t, const std::string&) { return ordered_json{{"id", t}, {"trackingNumber", "T-" + t}}; },
         [](const std::string& t, const std::string& r) {
             return ordered_json{{"externalId", r}, {"orderId", t}, {"trackingNumber", "T-" + t}};
         }},
        {"mdmExpress", "externalId", "parcels",
         [](const std::string& t, const std::string& r) { return ordered_json{{"trackingId", t}, {"orderId", r}}; },
         [](const std::string& t, const std::string& r) { return ordered_json{{"reference", r}, {"trackingId", t}}; }},
        {"procolis", "orderId", "",
         [](const std::string& t, const std::string&) { return ordered_json{{"Colis", {{{"Tracking", t}}}}}; },
         nullptr},
    };
    return shapes;
}

std::string memberText(const ordered_json& object, const std::string& key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The scripted behaviour or the book's own; `make` builds the book's answer and
// creates the parcels when the behaviour allows it.
Answer courierAnswer(const std::string& courier, const std::string& operation,
                     const std::function<ordered_json(const CourierScript&)>& make)
{
    const CourierScript script = courierBook().nextScript(courier, operation).value_or(CourierScript{});
    ordered_json body;
    const bool succeeds = script.status >= 200 && script.status <= 299;
    if ((succeeds && script.create) || script.doneFirst)
        body = make(script);
    if (!succeeds)
        body = ordered_json();  // carried out in part, answered as the failure it is
    if (script.body)
        body = *script.body;
    Answer answer = Answer::json(script.status, body);
    answer.delay = script.delay;
    answer.dropConnection = script.dropConnection;
    return answer;
}

Answer courierSend(const CourierShape& shape, const std::string& storeId, const LoggedRequest& request)
{
    ordered_json body = request.json();
    if (body.is_array() && !body.empty())
        body = body[0];
    const std::string reference = memberText(body, shape.referenceKey);
    return courierAnswer(shape.name, "send", [&](const CourierScript&) {
        return shape.single(courierBook().create(shape.name, storeId, reference), reference);
    });
}

Answer courierSendMany(const CourierShape& shape, const std::string& storeId, const LoggedRequest& request)
{
    const ordered_json body = request.json();
    return courierAnswer(shape.name, "sendMany", [&](const CourierScript& script) {
        ordered_json created = ordered_json::array();
        if (body.is_object() && body.contains(shape.bulkKey) && body[shape.bulkKey].is_array())
            for (const auto& parcel : body[shape.bulkKey]) {
                const std::string reference = memberText(parcel, shape.referenceKey);
                const std::string tracking = courierBook().create(shape.name, storeId, reference);
                if (!script.omit.count(reference))
                    created.push_back(shape.createdRow(tracking, reference));
            }
        ordered_json data = {{"created", created}, {"failed", ordered_json::array()}, {"skipped", ordered_json::array()}};
        if (shape.name == "yalidine")
            return ordered_json{{"data", {{"created", created}, {"failed", ordered_json::array()}}}};
        return ordered_json{{"data", std::move(data)}};
    });
}

// Removes the Ecotrack link of the store's orders whose parcel is `tracking`, as the
// platform does when it deletes parcels for many orders (broadcast as updates).
void unlinkEcotrackOrders(StandInServer& server, const std::string& storeId, const std::string& tracking)
{
    const auto linkedHere = [&](const ordered_json& order) {
        if (memberText(order, "storeId") != storeId || !order.contains("metadata") || !order["metadata"].is_object() ||
            !order["metadata"].contains("delivery"))
            return false;
        const ordered_json& link = order["metadata"]["delivery"];
        return link.is_object() && memberText(link, "service") == "ecotrack" && link.contains("payload") &&
               link["payload"].is_object() && memberText(link["payload"], "tracking") == tracking;
    };
    for (const ordered_json& order : server.items("orders"))
        if (linkedHere(order))
            (void)server.writeStamped("orders", memberText(order, "id"), [&](ordered_json& stored) {
                if (!linkedHere(stored))
                    return false;
                stored["metadata"]["delivery"] = nullptr;
                return true;
            });
}

Answer courierOther(StandInServer& server, const CourierShape& shape, const std::string& storeId,
                    const std::string& tail, const LoggedRequest& request)
{
    const ordered_json body = request.json();
    if (request.method == "DELETE") {
        std::vector<std::string> trackings;
        if (tail.rfind("orders/", 0) == 0)
            trackings.push_back(tail.substr(7));
        else if (body.is_object() && body.contains("parcelIds") && body["parcelIds"].is_array())
            for (const auto& id : body["parcelIds"])
                if (id.is_string())
                    trackings.push_back(id.get<std::string>());
        return courierAnswer(shape.name, "delete", [&](const CourierScript&) {
            for (const auto& tracking : trackings)
                courierBook().cancel(shape.name, tracking);
            return ordered_json{{"success", true}};
        });
    }
    if (tail == "scoring") {
        return courierAnswer(shape.name, "scoring", [&](const CourierScript&) {
            ordered_json result = ordered_json::object();
            if (body.contains("phones") && body["phones"].is_array())
                for (const auto& phone : body["phones"])
                    if (phone.is_string())
                        if (auto score = courierBook().score(phone.get<std::string>()))
                            result[phone.get<std::string>()] = {{"delivered", score->first}, {"failed", score->second}};
            return ordered_json{{"result", result}};
        });
    }
    // Ecotrack's label documents: one address for the trackings, or one order's,
    // served by this server (/labels/...).
    const std::string host = request.header("Host");
    const std::string labels = "http://" + (host.empty() ? std::string("127.0.0.1") : host) + "/labels/";
    if (shape.name == "ecotrack" && tail == "labels")
        return courierAnswer(shape.name, "labels", [&](const CourierScript&) {
            return ordered_json{{"url", labels + "ecotrack-bulk.pdf"}};
        });
    if (shape.name == "ecotrack" && request.method == "GET" && tail.rfind("orders/", 0) == 0 &&
        tail.size() > 13 && tail.compare(tail.size() - 6, 6, "/label") == 0)
        return courierAnswer(shape.name, "label", [&](const CourierScript&) {
            return ordered_json{{"url", labels + tail.substr(7, tail.size() - 13) + ".pdf"}};
        });
    if (shape.name == "ecotrack" && tail == "orders/deleteMany")
        return courierAnswer(shape.name, "deleteMany", [&](const CourierScript& script) {
            ordered_json results = ordered_json::array();
            int succeeded = 0;
            for (const auto& t : body.value("trackings", ordered_json::array())) {
                if (script.doneFirst && int(results.size()) >= *script.doneFirst)
                    break;
                const bool ok = t.is_string();
                if (ok) {
                    courierBook().cancel(shape.name, t.get<std::string>());
                    unlinkEcotrackOrders(server, storeId, t.get<std::string>());
                }
                succeeded += ok ? 1 : 0;
                results.push_back({{"tracking", t}, {"success", ok}});
            }
            const int total = static_cast<int>(results.size());
            return ordered_json{{"results", results},
                                {"summary", {{"total", total}, {"succeeded", succeeded}, {"failed", total - succeeded}}}};
        });
    if (tail == "labels" || tail == "labelIndividual") {
        return courierAnswer(shape.name, tail, [&](const CourierScript&) {
            ordered_json files = ordered_json::array();
            for (const auto& t : body.value("trackingNumbers", ordered_json::array()))
                files.push_back({{"trackingNumber", t}, {"fileUrl", "http://127.0.0.1/labels/" + t.get<std::string>()}});
            if (tail == "labels")
                return ordered_json{{"fileUrl", "http://127.0.0.1/labels/all.pdf"}, {"failedTrackingNumbers", nullptr}};
            return ordered_json{{"parcelLabelFiles", files}, {"failedTrackingNumbers", ordered_json::array()}};
        });
    }
    // Demo figures of an Ecotrack account, and ZR Express's and Maystro's
    // webhook addresses on this server.
    if (shape.name == "ecotrack" && request.method == "GET" && tail == "finance")
        return courierAnswer(shape.name, tail, [](const CourierScript&) {
            return ordered_json{{"success", true},        {"amounts_encaissed", 184500}, {"fees_encaissed", 14200},
                                {"encaissed", 170300},    {"amounts_not_encaissed", 42600},
                                {"fees_not_encaissed", 3800}, {"not_encaissed", 38800},
                                {"amounts_payment_ready", 25000}, {"fees_payment_ready", 1900},
                                {"payment_ready", 23100}};
        });
    if (shape.name == "ecotrack" && request.method == "GET" && tail == "statistics")
        return courierAnswer(shape.name, tail, [](const CourierScript&) {
            return ordered_json{{"global", {{"total", 312}, {"livred", 236}, {"retours", 41}, {"enTraitement", 35}}},
                                {"today_act", {{"expedie", 18}, {"delivered", 14}}}};
        });
    if ((shape.name == "zrexpress" || shape.name == "maystroDelivery") && request.method == "GET" && tail == "webhookUrl")
        return courierAnswer(shape.name, tail, [&](const CourierScript&) {
            const std::string host = request.header("Host");
            return ordered_json{{"webhookUrl", "http://" + (host.empty() ? std::string("127.0.0.1") : host) +
                                                   request.path.substr(0, request.path.size() - tail.size()) + "webhook"}};
        });
    // The account's fees as rows (the shipping method form's copy), and a sync
    // that says what it did.
    if ((shape.name == "ecotrack" || shape.name == "procolis") && request.method == "GET" && tail == "fees")
        return courierAnswer(shape.name, tail, [](const CourierScript&) { return demoFeeRows(); });
    if (shape.name == "ecotrack" && request.method == "POST" && tail == "sync")
        return courierAnswer(shape.name, tail, [](const CourierScript&) {
            return ordered_json{{"success", true},       {"message", "Synchronisation terminée : 3 commandes mises à jour"},
                                {"syncId", "sync-demo"}, {"totalFetched", 5},
                                {"totalUpdated", 3},     {"totalSkipped", 2},
                                {"errors", ordered_json::array()}};
        });
    // Other account calls (orders pages) answer what a test scripted, else an
    // empty success.
    return courierAnswer(shape.name, tail, [](const CourierScript&) { return ordered_json{{"success", true}}; });
}

Answer noestAnswer(const std::string& operation, const LoggedRequest& request)
{
    const ordered_json body = request.json();
    if (!body.is_object() || memberText(body, "api_token").empty() || memberText(body, "user_guid").empty())
        return Answer::json(200, {{"success", false}, {"message", "Identifiants invalides"}});
    if (operation == "create")
        return courierAnswer("noest", "send", [&](const CourierScript&) {
            return ordered_json{{"success", true},
                                {"tracking", courierBook().create("noest", "", memberText(body, "reference"))}};
        });
    return courierAnswer("noest", "delete", [&](const CourierScript&) {
        return ordered_json{{"success", courierBook().cancel("noest", memberText(body, "tracking"))}};
    });
}

}  // namespace

void installCouriersRoutes(StandInServer& server)
{
    // The label documents the couriers' answers point at: a one-page PDF.
    server.outsideRoute("GET", "/labels/[^/]+", [](const LoggedRequest&) -> std::optional<Answer> {
        Answer answer = Answer::json(200, ordered_json::object());
        answer.contentType = "application/pdf";
        answer.body = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                      "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                      "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 283 425]>>endobj\n"
                      "trailer<</Root 1 0 R>>\n%%EOF\n";
        return answer;
    });
    for (const auto& shape : courierShapes()) {
        const std::string pattern = "/stores/([^/]+)/integrations/" + shape.name + "/(.+)";
        for (const char* method : {"GET", "POST", "DELETE"}) {
            server.builtinRoute(method, pattern, [shape, host = &server](const LoggedRequest& request) -> std::optional<Answer> {
                std::smatch match;
                const std::string path = request.path.substr(std::string("/api/v1").size());
                static const std::regex pathPattern("/stores/([^/]+)/integrations/[^/]+/(.+)");
                if (!std::regex_match(path, match, pathPattern))
                    return std::nullopt;
                const std::string storeId = match[1].str();
                const std::string tail = match[2].str();
                if (request.method == "POST" && tail == "send")
                    return courierSend(shape, storeId, request);
                if (request.method == "POST" && tail == "sendMany" && shape.createdRow)
                    return courierSendMany(shape, storeId, request);
                return courierOther(*host, shape, storeId, tail, request);
            });
        }
    }
    // An Ecotrack-platform company's own fee list, for a store whose Ecotrack
    // address is this server (the demo's): GET <address>/api/v1/get/fees.
    server.builtinRoute("GET", "/get/fees", [](const LoggedRequest& request) -> std::optional<Answer> {
        const auto tokens = request.queryValues("api_token");
        if (tokens.empty() || tokens.front().empty())
            return Answer::json(401, {{"message", "Unauthenticated."}});
        return courierAnswer("ecotrack", "directFees", [](const CourierScript&) {
            ordered_json livraison = ordered_json::array();
            for (int wilaya = 1; wilaya <= 58; ++wilaya)
                livraison.push_back(
                    {{"wilaya_id", wilaya}, {"tarif_stopdesk", demoDeskFee(wilaya)}, {"tarif", demoHomeFee(wilaya)}});
            return ordered_json{{"livraison", livraison}};
        });
    });
    server.outsideRoute("POST", "/api/public/create/order",
                        [](const LoggedRequest& request) { return std::optional(noestAnswer("create", request)); });
    server.outsideRoute("POST", "/api/public/delete/order",
                        [](const LoggedRequest& request) { return std::optional(noestAnswer("delete", request)); });
    server.outsideRoute("GET", "/api/public/get/order/label", [](const LoggedRequest&) {
        return std::optional(Answer{200, "%PDF-1.4 label", "application/pdf"});
    });
}

}  // namespace selvo::testing
